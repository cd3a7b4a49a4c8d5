/*
 * Builds and runs the modal waiting panel. A factory makes the panel over a frame, keeps a weak
 * owner and the style, and lays out that style's parts once through buildStyle. startShow attaches
 * the panel and starts its motion; dismiss undoes this. isShowing_ makes a repeated show or
 * dismiss do nothing. savedScrollPrevent_ carries the navigation controller's scroll-prevent
 * switch from addSelfToSuper to restoreSwipeBack, so dismiss must follow the startShow that saved
 * it.
 */
#include "user/view/LoadingView.h"

#include <numbers>

#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"
#include "shell/base/BaseNavigationViewController.h"

namespace kelvo {

namespace {

// Origin of the spinner inside the waiting alert (style 0), in the alert's own coordinates.
constexpr CGFloat kAlertIndicatorX = 120;
constexpr CGFloat kAlertIndicatorY = 25;
// The arrow's origin is set relative to the centred panel picture's origin, so the two stay
// together on any screen size.
constexpr CGFloat kArrowOffsetX = 95;
constexpr CGFloat kArrowOffsetY = 20;
// Each round turns the picture by pi over 1 s, and 99 repeats give about 99 s of turning for one
// show.
constexpr double kRoundDuration = 1;
constexpr double kRoundRepeatCount = 99;

// Offset that centres `inner` in `outer`: outer 320, inner 40 gives 140.
CGFloat centred(CGFloat outer, CGFloat inner) { return (outer - inner) / 2; }

// The app's navigation controller of a view-controller owner; null for a
// view owner or another navigation controller.
std::shared_ptr<BaseNavigationViewController> appNavigationOf(const std::shared_ptr<LoadingViewDelegate>& owner) {
  // A null or expired owner casts to null too, so every caller can pass delegate_.lock()
  // unchecked.
  auto controller = std::dynamic_pointer_cast<UIViewController>(owner);
  if (!controller) return nullptr;
  return std::dynamic_pointer_cast<BaseNavigationViewController>(controller->navigationController());
}

}  // namespace

LoadingView::LoadingView() = default;
LoadingView::~LoadingView() = default;

void LoadingView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // The background takes `frame` as given, and make later resets it to the panel's bounds so it
  // covers the panel from (0,0).
  backgroundView_ = UIView::create(frame);
  backgroundView_->setBackgroundColor(UIColor::blackColor());
  backgroundView_->setAlpha(kBackgroundAlpha);
  // Hidden for every style; only style 1 unhides it in buildStyle.
  backgroundView_->setHidden(true);
  addSubview(backgroundView_);
  // The alert and the spinner are made for every style, even ones that never show them.
  alertWaiting_ = UIAlertView::create("", "", nullptr, std::nullopt);
  assView_ = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::WhiteLarge);
  // Interaction on and exclusive touch let the panel receive the touches that hitTest sends to it.
  setUserInteractionEnabled(true);
  setExclusiveTouch(true);
}

std::shared_ptr<LoadingView> LoadingView::loadingViewOnDelegate(const std::shared_ptr<LoadingViewDelegate>& delegate,
                                                                int style) {
  // The screen bounds are only the requested frame; make replaces them for a view owner.
  return make(UIScreen::mainScreen()->bounds(), delegate, style);
}

std::shared_ptr<LoadingView> LoadingView::loadingViewWithFrame(CGRect frame,
                                                               const std::shared_ptr<LoadingViewDelegate>& delegate,
                                                               int style) {
  return make(frame, delegate, style);
}

std::shared_ptr<LoadingView> LoadingView::make(CGRect frame, const std::shared_ptr<LoadingViewDelegate>& delegate,
                                               int style) {
  // A view owner always gets the screen less the bottom strip and the passed frame is ignored: a
  // 320×568 screen gives 0,0,320,518.
  if (std::dynamic_pointer_cast<UIView>(delegate)) {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    frame = CGRectMake(0, 0, screen.size.width, screen.size.height - kViewOwnerBottomStrip);
  }
  auto panel = UIView::make<LoadingView>(frame);
  panel->backgroundView_->setFrame(panel->bounds());
  // Held weakly, so the panel never keeps its owner alive; an expired owner makes addSelfToSuper,
  // restoreSwipeBack and itemSelectCallback do nothing.
  panel->delegate_ = delegate;
  panel->style_ = style;
  // style_ must be set first because buildStyle switches on it.
  panel->buildStyle();
  return panel;
}

void LoadingView::buildStyle() {
  const CGSize size = bounds().size;
  switch (style_) {
    // The spinner goes into the alert, not the panel, so style 0 never adds the panel to a
    // superview.
    case kStyleAlert: {
      CGRect frame = assView_->frame();
      frame.origin = CGPointMake(kAlertIndicatorX, kAlertIndicatorY);
      assView_->setFrame(frame);
      alertWaiting_->addSubview(assView_);
      break;
    }
    // The spinner gets kItemTag, but startShow and dismiss use assView_ directly for this style.
    case kStyleDimmedSpinner: {
      backgroundView_->setHidden(false);
      CGRect frame = assView_->frame();
      frame.origin = CGPointMake(centred(size.width, frame.size.width), centred(size.height, frame.size.height));
      assView_->setFrame(frame);
      assView_->setTag(kItemTag);
      addSubview(assView_);
      break;
    }
    // Only the arrow is tagged. startShow finds it by kItemTag to turn it, and the untagged panel
    // picture stays still.
    case kStyleTurningPicture: {
      auto panel = UIImageView::createWithImage(UIImage::imageNamed(kPanelPicture));
      CGRect frame = panel->frame();
      frame.origin = CGPointMake(centred(size.width, frame.size.width), centred(size.height, frame.size.height));
      panel->setFrame(frame);
      addSubview(panel);
      auto arrow = UIImageView::createWithImage(UIImage::imageNamed(kArrowPicture));
      CGRect arrowFrame = arrow->frame();
      arrowFrame.origin = CGPointMake(frame.origin.x + kArrowOffsetX, frame.origin.y + kArrowOffsetY);
      arrow->setFrame(arrowFrame);
      arrow->setTag(kItemTag);
      addSubview(arrow);
      break;
    }
    // An unknown style builds nothing, and startShow and dismiss then only flip isShowing_.
    default:
      break;
  }
}

void LoadingView::addSelfToSuper() {
  // A controller owner puts the panel on its root view; an owner that is neither a controller nor
  // a view leaves the panel unattached.
  auto owner = delegate_.lock();
  if (auto controller = std::dynamic_pointer_cast<UIViewController>(owner)) {
    controller->view()->addSubview(self());
    if (auto navigation = appNavigationOf(owner)) {
      // The earlier value is saved before forcing the switch on, so restoreSwipeBack can put back
      // what the screen had rather than false.
      savedScrollPrevent_ = navigation->viewcontrollerScrollPreventTrigger();
      navigation->setViewcontrollerScrollPreventTrigger(true);
    }
  } else if (auto view = std::dynamic_pointer_cast<UIView>(owner)) {
    view->addSubview(self());
  }
}

void LoadingView::restoreSwipeBack() {
  // Only a controller inside the app's navigation controller ever had the switch saved, so only
  // that case writes it back.
  if (auto navigation = appNavigationOf(delegate_.lock())) {
    navigation->setViewcontrollerScrollPreventTrigger(savedScrollPrevent_);
  }
}

void LoadingView::startShow() {
  // A second show while showing would add the panel and save the switch again, overwriting the
  // saved value with true.
  if (isShowing_) return;
  isShowing_ = true;
  switch (style_) {
    case kStyleTurningPicture: {
      addSelfToSuper();
      // The cast gives null when no tagged image view is found; the panel then shows without
      // turning.
      auto picture = std::dynamic_pointer_cast<UIImageView>(viewWithTag(kItemTag));
      if (!picture) break;
      UIView::beginAnimations(kRoundAnimation);
      UIView::setAnimationDuration(kRoundDuration);
      UIView::setAnimationRepeatCount(kRoundRepeatCount);
      // Rotation is added to the current transform, so the turning starts from wherever the arrow
      // already points.
      picture->setTransform(CGAffineTransformRotate(picture->transform(), std::numbers::pi));
      UIView::commitAnimations();
      break;
    }
    case kStyleDimmedSpinner:
      addSelfToSuper();
      assView_->startAnimating();
      break;
    case kStyleAlert:
      // Style 0 leaves the swipe-back switch untouched; dismiss likewise does not restore it.
      assView_->startAnimating();
      alertWaiting_->show();
      break;
    default:
      break;
  }
}

void LoadingView::dismiss() {
  if (!isShowing_) return;
  isShowing_ = false;
  switch (style_) {
    case kStyleTurningPicture:
      // The switch is restored before the panel leaves its superview.
      restoreSwipeBack();
      // viewWithTag may answer the panel itself if it carries the tag, and removing the panel that
      // way is left to removeFromSuperview below.
      if (auto picture = viewWithTag(kItemTag); picture && picture.get() != this) {
        // The picture is dropped for good: its turning ends with it.
        picture->layer()->removeAllAnimations();
        picture->removeFromSuperview();
      }
      removeFromSuperview();
      break;
    case kStyleDimmedSpinner:
      restoreSwipeBack();
      assView_->stopAnimating();
      removeFromSuperview();
      break;
    case kStyleAlert:
      assView_->stopAnimating();
      // Closes the alert through button 0, animated.
      alertWaiting_->dismissWithClickedButtonIndex(0, true);
      break;
    default:
      break;
  }
}

void LoadingView::itemSelectCallback(std::int64_t tag) {
  // Nothing happens once the owner is gone.
  if (auto d = delegate_.lock()) d->loadingViewDidSelectedAtIndex(*this, tag);
}

std::shared_ptr<UIView> LoadingView::hitTest(CGPoint point, UIEvent* event) {
  // Any point the base test finds inside the frame answers the panel itself, not a subview, so no
  // control underneath or inside receives it.
  if (!UIView::hitTest(point, event)) return nullptr;
  return self();
}

// These are empty and do not call the base, so touches stop at the panel and are not passed along
// the responder chain.
void LoadingView::touchesBegan(const UITouchSet&, UIEvent*) {}
void LoadingView::touchesMoved(const UITouchSet&, UIEvent*) {}
void LoadingView::touchesEnded(const UITouchSet&, UIEvent*) {}
void LoadingView::touchesCancelled(const UITouchSet&, UIEvent*) {}

}  // namespace kelvo
