/*
 * Builds the crop screen in code and drives it through its view lifecycle. loadView creates the
 * crop view, two buttons and a clear hint view. viewDidLoad wires the buttons, may add the
 * first-use guide, and turns the buttons and hint for the snap orientation. viewWillAppear lays
 * them out, rebuilds the tip, and hides the status bar after remembering its state; viewDidAppear
 * animates the initial rotation. Confirm reads the crop on the main thread, cuts the pixels on a
 * global queue and hands the image to the delegate on the main queue.
 */
#include "capture/screen/KXImageCropController.h"

#include <numbers>
#include <optional>
#include <utility>

#include "account/manager/TipsEventManager.h"
#include "analytics/KXUMSAgent.h"
#include "capture/crop/KXImageCropView.h"
#include "capture/screen/KXImageCropUserGuideController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

constexpr CGFloat kButtonSize = 44;
constexpr CGFloat kHintSide = 320;
constexpr double kInitialRotationDuration = 0.3;

// An empty title, with background images looked up by name for the normal and the highlighted
// state.
std::shared_ptr<UIButton> makeButton(const char* image, const char* highlighted) {
  auto button = UIButton::create();
  button->setTitle("", UIControlStateNormal);
  button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
  button->setBackgroundImage(UIImage::imageNamed(highlighted), UIControlStateHighlighted);
  return button;
}

}  // namespace

// Names the two button actions under the screen's name, so the hooks can find them by selector.
void KXImageCropController::registerActions() {
  nameScreenActions("KXImageCropController",
                    screenAction("actionConfirmButton:", &KXImageCropController::actionConfirmButton),
                    screenAction("actionCancelButton:", &KXImageCropController::actionCancelButton));
}

std::shared_ptr<KXImageCropController> KXImageCropController::create() {
  return std::make_shared<KXImageCropController>();
}

std::shared_ptr<KXImageCropController> KXImageCropController::initWithNibName(std::string nibName) {
  (void)nibName;  // the screen builds its views in code
  auto controller = create();
  // orientationWhenSnap 0 falls into updateViewWithOrientation's default, so it is laid out as
  // portrait, the same as 1.
  controller->orientationWhenSnap_ = 0;
  return controller;
}

KXImageCropController::KXImageCropController() = default;

KXImageCropController::~KXImageCropController() = default;

void KXImageCropController::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  // Before loadView the crop view is null; viewWillAppear hands image_ over again in any case.
  if (cropView_) cropView_->setImage(image_);
}

std::shared_ptr<KXImageCropUserGuideController> KXImageCropController::userGuide() const {
  auto guide = userGuide_.lock();
  // A guide that has been taken out of this controller reads as null, even while it is still alive
  // elsewhere.
  return guide && guide->parentViewController().get() == this ? guide : nullptr;
}

void KXImageCropController::loadView() {
  auto root = UIView::create(UIScreen::mainScreen()->bounds());
  root->setBackgroundColor(UIColor::blackColor());
  root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cropView_ = KXImageCropView::create(root->bounds());
  root->addSubview(cropView_);
  buttonConfirm_ = makeButton("button_camera_crop_confirm", "button_camera_crop_confirm_down");
  root->addSubview(buttonConfirm_);
  buttonCancel_ = makeButton("button_camera_crop_cancel", "button_camera_crop_cancel_down");
  root->addSubview(buttonCancel_);
  // A 320-point square that neither draws nor takes touches; initializeTipsContent centres it and
  // fills it.
  viewHint_ = UIView::create(CGRectMake(0, 0, kHintSide, kHintSide));
  viewHint_->setBackgroundColor(std::nullopt);
  viewHint_->setUserInteractionEnabled(false);
  root->addSubview(viewHint_);
  setView(root);
}

void KXImageCropController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = selfCrop();
  for (const auto& button : {buttonConfirm_, buttonCancel_}) {
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::grayColor(), UIControlStateHighlighted);
  }
  addScreenAction(*buttonConfirm_, self, &KXImageCropController::actionConfirmButton, UIControlEventTouchUpInside);
  addScreenAction(*buttonCancel_, self, &KXImageCropController::actionCancelButton, UIControlEventTouchUpInside);
  // The guide is added before the orientation turn, which touches only the hint and the buttons,
  // not the guide card.
  showUserGuideIfNeeded();
  updateViewWithOrientation();
}

void KXImageCropController::showUserGuideIfNeeded() {
  // Shown only for question or answer use, and only until tip event 18 is saved, which happens
  // right after showing, so it appears once.
  if (!forQuestionOrAnswer_) return;
  auto tips = TipsEventManager::sharedManager();
  if (tips->existsTipsEvent(kGuideTipsEvent)) return;
  auto guide = KXImageCropUserGuideController::create();
  addChildViewController(guide);
  const auto& root = view();
  const auto& card = guide->view();
  root->addSubview(card);
  // A landscape card over the portrait screen: turned a quarter, its long
  // side along the screen's height.
  card->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
  // Width and height swap: a 320 × 568 root gives a 568 × 320 card, which covers the screen after
  // the quarter turn.
  card->setBounds(CGRectMake(0, 0, root->bounds().size.height, root->bounds().size.width));
  card->setCenter(CGPointMake(CGRectGetMidX(root->bounds()), CGRectGetMidY(root->bounds())));
  root->bringSubviewToFront(card);
  // Held weakly; the child list keeps the guide alive.
  userGuide_ = guide;
  tips->saveTipsEvent(kGuideTipsEvent);
}

void KXImageCropController::updateViewWithOrientation() {
  // 3 turns by +π/2 and 4 by −π/2; any other value resets the transform to none.
  switch (orientationWhenSnap_) {
    case 3:
      makeViewsRotation(std::numbers::pi / 2);
      break;
    case 4:
      makeViewsRotation(-std::numbers::pi / 2);
      break;
    default:
      makeViewsRotation(0);
      break;
  }
}

void KXImageCropController::makeViewsRotation(double angle) {
  const CGAffineTransform turn = CGAffineTransformMakeRotation(angle);
  // Cast so that all three fit in one initializer list of UIView pointers.
  for (const auto& v : {viewHint_, std::static_pointer_cast<UIView>(buttonConfirm_),
                        std::static_pointer_cast<UIView>(buttonCancel_)}) {
    v->setTransform(turn);
  }
}

void KXImageCropController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  const CGSize size = view()->bounds().size;
  const CGFloat w = size.width;
  const CGFloat h = size.height;
  // Bounds and centre, not the frame: after a landscape snap the buttons are
  // already turned, and a turned view's frame does not set its size.
  const auto place = [](const std::shared_ptr<UIButton>& button, CGFloat left, CGFloat top) {
    button->setBounds(CGRectMake(0, 0, kButtonSize, kButtonSize));
    button->setCenter(CGPointMake(left + kButtonSize / 2, top + kButtonSize / 2));
  };
  // Each button is 44 points square, 40 points in from its side and 10 above the bottom edge. With
  // w = 320 the confirm button spans 236..280, centred at 258.
  place(buttonConfirm_, w - 84, h - 54);
  place(buttonCancel_, 40, h - 54);
  initializeTipsContent();
  // The crop view stops 20 points short of the bottom.
  cropView_->setFrame(CGRectMake(0, 0, w, h - 20));
  cropView_->setImage(image_);

  auto application = UIApplication::sharedApplication();
  // Only the first appearance records the status bar state; a later one would record the hidden
  // state this method sets.
  if (needHidingStatusBar_ == 0) setNeedHidingStatusBar(application->isStatusBarHidden());
  application->setStatusBarHidden(true, UIStatusBarAnimation::None);
}

void KXImageCropController::initializeTipsContent() {
  const CGRect root = view()->bounds();
  viewHint_->setBounds(CGRectMake(0, 0, kHintSide, kHintSide));
  viewHint_->setCenter(CGPointMake(CGRectGetMidX(root), CGRectGetMidY(root)));
  viewHint_->setHidden(true);
  // The subview list is copied first, because removing a view changes the live list.
  for (const auto& old : std::vector(viewHint_->subviews())) old->removeFromSuperview();
  labelHint_.reset();
  // With no tip text the hint stays hidden and labelHint stays null.
  if (editTipsText_.empty()) return;

  // A 200 × 45 box near the bottom of the square (y 255..300) holds the icon and the two-line
  // label.
  auto box = UIView::create(CGRectMake(60, 255, 200, 45));
  box->setBackgroundColor(UIColor::colorWithWhite(41.0 / 255, 0.6));
  box->layer()->setCornerRadius(10);
  viewHint_->addSubview(box);
  auto icon = UIImageView::createWithImage(UIImage::imageNamed("image_camera_tips_icon"));
  icon->setFrame(CGRectMake(10, 6, 32, 32));
  box->addSubview(icon);
  labelHint_ = UILabel::create(CGRectMake(52, 0, 138, 45));
  labelHint_->setText(editTipsText_);
  labelHint_->setTextColor(UIColor::whiteColor());
  labelHint_->setFont(UIFont::systemFontOfSize(13));
  labelHint_->setTextAlignment(NSTextAlignment::Center);
  labelHint_->setNumberOfLines(2);
  labelHint_->setBackgroundColor(std::nullopt);
  box->addSubview(labelHint_);
  viewHint_->setHidden(false);
}

void KXImageCropController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  std::weak_ptr<KXImageCropController> weak = selfCrop();
  UIView::animateWithDuration(kInitialRotationDuration, [weak] {
    // Run inside the animation block, so the crop view's turn animates over 0.3 s; nothing happens
    // if the screen has already gone.
    if (auto me = weak.lock()) me->cropView_->rotateImage(me->initialRotation_);
  });
}

void KXImageCropController::restoreStatusBar() {
  // With the state never recorded (0), the bar is shown.
  UIApplication::sharedApplication()->setStatusBarHidden(isNeedHidingStatusBar(), UIStatusBarAnimation::None);
}

void KXImageCropController::actionConfirmButton(UIControl& sender) {
  (void)sender;
  // cropping_ is set only once prepareCrop yields work; when it yields none, the buttons stay
  // live.
  if (cropping_) return;
  // The views are read here, on the main thread; only the pixel work goes
  // to the global queue.
  auto work = cropView_->prepareCrop();
  if (!work) return;
  cropping_ = true;
  const CGRect rect = cropView_->cropRect();
  // The status bar is restored and the delegate warned before the pixel work starts.
  restoreStatusBar();
  if (auto d = delegate_.lock()) d->imageCropControllerWillCropImage(*this);
  std::weak_ptr<KXImageCropController> weak = selfCrop();
  // The controller is captured weakly, so the job does not keep the screen alive. The result is
  // dropped when the screen is gone or the cut fails. In that case the delegate hears nothing and
  // cropping_ stays set.
  dispatchGlobalAsync([weak, work = *std::move(work), rect] {
    auto image = KXImageCropView::cropPixels(work);
    dispatchMainAsync([weak, image = std::move(image), rect] {
      auto me = weak.lock();
      if (!me || !image) return;
      if (auto d = me->delegate_.lock()) d->imageCropController(*me, image, rect);
    });
  });
}

void KXImageCropController::actionCancelButton(UIControl& sender) {
  (void)sender;
  if (cropping_) return;
  // The event id serves as both the event name and its label.
  KXUMSAgent::getInstance()->logEvent(kCancelEventId, kCancelEventId);
  restoreStatusBar();
  if (auto d = delegate_.lock()) d->imageCropControllerDidCancel(*this);
}

}  // namespace kelvo
