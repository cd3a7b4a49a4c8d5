/*
 * Builds the loading view, handles its cancel tap, and carries out the screen steps the modal
 * stack asks for. initWithFrame always sizes the view to the main screen, makes its own
 * alert-level window and centres the box with the spinner; initWithTitle then adds the label.
 * show, dismiss and isVisible all go through the shared KXLoadingViewManager, whose stack calls
 * back into hideBehind, showOnTop, closeOnTop and leaveHidden. makeDismiss lets the window go, and
 * makeShow returns early without it, so a view closed as the visible one never shows again.
 */
#include "kit/modal/KXLoadingView.h"

#include <utility>

#include "kit/modal/KXLoadingViewManager.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kBoxWidth = 160;
constexpr CGFloat kBoxHeight = 120;

}  // namespace

std::shared_ptr<KXLoadingView> KXLoadingView::initWithTitle(const std::string& title) {
  auto view = create();
  // The label spans the box's full 160-point width from y 90 to 110 of the 120-point box.
  view->titleLabel_ = UILabel::create(CGRectMake(0, 90, kBoxWidth, 20));
  view->titleLabel_->setFont(UIFont::systemFontOfSize(14));
  view->titleLabel_->setTextColor(UIColor::whiteColor());
  view->titleLabel_->setTextAlignment(NSTextAlignment::Center);
  view->titleLabel_->setBackgroundColor(UIColor::clearColor());
  // This runs only once the label exists, because setLoadingTitle does nothing while titleLabel_
  // is null; an empty title here therefore shows kDefaultTitle.
  view->setLoadingTitle(title);
  view->contentView_->addSubview(view->titleLabel_);
  return view;
}

std::shared_ptr<KXLoadingView> KXLoadingView::create(CGRect frame) { return make<KXLoadingView>(frame); }

KXLoadingView::~KXLoadingView() = default;

void KXLoadingView::registerActions() {
  nameScreenActions("KXLoadingView", screenAction("handleCancel:", &KXLoadingView::handleCancel));
}

void KXLoadingView::initWithFrame(CGRect /*frame*/) {
  // The frame argument is ignored. The view, and its window, both take the main screen's bounds.
  // The view is not put into the window here; makeShow does that.
  const CGRect screen = UIScreen::mainScreen()->bounds();
  UIView::initWithFrame(screen);
  setBackgroundColor(UIColor::colorWithWhite(0, 0.1));

  window_ = UIWindow::create(screen);
  window_->setWindowLevel(UIWindowLevelAlert);

  contentView_ = UIView::create(CGRectMake(0, 0, kBoxWidth, kBoxHeight));
  contentView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
  contentView_->layer()->setCornerRadius(10);
  assView_ = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::WhiteLarge);
  assView_->setFrame(CGRectMake(0, 0, kBoxWidth, 100));
  contentView_->addSubview(assView_);
  // For a 375 by 667 screen the box is centred at (187.5, 333.5), so its origin is (107.5, 273.5).
  contentView_->setCenter(CGPointMake(screen.size.width / 2, screen.size.height / 2));
  addSubview(contentView_);

  cancelTap_ = UITapGestureRecognizer::create();
  cancelTap_->setNumberOfTapsRequired(1);
  cancelTap_->setNumberOfTouchesRequired(1);
  // The tap is wired at once but left disabled until enableCancel(true, ...), so by default taps
  // on the dimmed area do nothing.
  addScreenAction(*cancelTap_, sharedFromThisAs<KXLoadingView>(), &KXLoadingView::handleCancel);
  cancelTap_->setEnabled(false);
  addGestureRecognizer(cancelTap_);
}

void KXLoadingView::setLoadingTitle(const std::string& title) {
  if (titleLabel_) titleLabel_->setText(title.empty() ? kDefaultTitle : title);
}

void KXLoadingView::show() { KXLoadingViewManager::shareManager()->showLoadingView(sharedFromThisAs<KXLoadingView>()); }

void KXLoadingView::dismiss() {
  KXLoadingViewManager::shareManager()->dismissLoadingView(sharedFromThisAs<KXLoadingView>());
}

bool KXLoadingView::isVisible() const {
  return KXLoadingViewManager::shareManager()->containsLoadingView(
      std::static_pointer_cast<const KXLoadingView>(self()));
}

void KXLoadingView::enableCancel(bool enable, CancelBlock block) {
  cancelTap_->setEnabled(enable);
  // Turning cancel off drops the stored block, so a later enable must pass a block again.
  didCancelBlock_ = enable ? std::move(block) : nullptr;
}

void KXLoadingView::handleCancel(UITapGestureRecognizer& /*recognizer*/) {
  // This holds the view through the block and dismiss, since dismiss can take away the stack's
  // hold on it.
  auto self = sharedFromThisAs<KXLoadingView>();
  if (didCancelBlock_) {
    // The block is copied before it runs, so it keeps running even if it calls enableCancel and
    // replaces or clears didCancelBlock_.
    auto block = didCancelBlock_;
    block();
  }
  // The view closes whether or not a block was set.
  dismiss();
}

void KXLoadingView::makeShow() {
  // After makeDismiss window_ is null, so a closed view returns here.
  if (!window_) return;
  // A view coming back on top after hideBehind is still inside its window, so it only needs the
  // window made visible again.
  if (superview() != window_) window_->addSubview(self());
  window_->makeKeyAndVisible();
  assView_->startAnimating();
}

void KXLoadingView::makeDismiss() {
  if (window_) {
    window_->setHidden(true);
    // This must run before window_ is reset, because leaveHidden compares the superview with
    // window_.
    leaveHidden();
    window_ = nullptr;
  }
  assView_->stopAnimating();
}

void KXLoadingView::hideBehind() {
  // Only the window hides; the view stays inside it, so showOnTop can bring it back.
  if (window_) window_->setHidden(true);
}

void KXLoadingView::leaveHidden() {
  // Taking the view out of its window ends the window's hold on the view.
  if (window_ && superview() == window_) removeFromSuperview();
}

}  // namespace kelvo
