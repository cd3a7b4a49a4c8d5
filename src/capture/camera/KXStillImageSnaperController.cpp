/*
 * Runs the still-photo viewfinder screen. loadView builds the preview, the thirds grid, the focus
 * square, the tip and warning overlay, and the control bar. viewDidLoad connects a
 * KXCaptureDeviceManager, the button actions, a tap recognizer and the notifications, then starts
 * the session. Manager reports are moved onto the main thread and handled in propertyChanged,
 * which drives the flash button, the focus square and the snap button. A camera snap reaches
 * didSnap and an album pick reaches the picker callback; both push a KXImageCropController, whose
 * delegate callbacks pass the result to the container's camera delegate in deliver.
 */
#include "capture/camera/KXStillImageSnaperController.h"

#include <numbers>
#include <utility>

#include "analytics/KXUMSAgent.h"
#include "capture/camera/KXCameraController.h"
#include "capture/camera/KXCaptureDeviceManager.h"
#include "capture/camera/KXCaptureVideoPreviewView.h"
#include "capture/camera/KXStillImageFocusView.h"
#include "capture/motion/KXMotionManagerHelper.h"
#include "capture/photo/SlopeAngleImageVerifier.h"
#include "foundation/util/KXImageCompressor.h"
#include "kit/modal/KXLoadingView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/AVCaptureVideoPreviewLayer.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

constexpr CGFloat kControlBarHeight = 70;
constexpr CGFloat kButtonSide = 50;
constexpr double kWarningFadeSeconds = 0.1;
constexpr double kWarningShownSeconds = 1.0;
constexpr double kCaptureFlashSeconds = 0.25;
constexpr unsigned kAnimationCurveLinear = 3u << 16;

// The same id is sent as both the event name and its label.
void logEvent(const char* id) { KXUMSAgent::getInstance()->logEvent(id, id); }

std::shared_ptr<UIButton> makeButton(const char* image, CGRect frame) {
  auto button = UIButton::create(frame);
  button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
  return button;
}

// Picks the orientation stamped on the delivered image from the stored device orientation. For
// example, 4 gives Down, while 3 and any unlisted value give Up.
UIImageOrientation imageOrientationFor(int deviceOrientation) {
  switch (deviceOrientation) {
    case 1:
      return UIImageOrientation::Right;
    case 2:
      return UIImageOrientation::Left;
    case 4:
      return UIImageOrientation::Down;
    default:
      return UIImageOrientation::Up;
  }
}

}  // namespace

// Gives each action a selector-style name; the same member functions are bound to controls in
// viewDidLoad.
void KXStillImageSnaperController::registerActions() {
  using S = KXStillImageSnaperController;
  nameScreenActions("KXStillImageSnaperController", screenAction("snapStillImage:", &S::snapStillImage),
                    screenAction("changeFlashMode:", &S::changeFlashMode),
                    screenAction("openPhotoLibrary:", &S::openPhotoLibrary), screenAction("cancel:", &S::cancel),
                    screenAction("retry:", &S::retry), screenAction("focusAndExposeTap:", &S::focusAndExposeTap));
}

std::shared_ptr<KXStillImageSnaperController> KXStillImageSnaperController::create() {
  return std::make_shared<KXStillImageSnaperController>();
}

KXStillImageSnaperController::KXStillImageSnaperController() = default;

// Undoes every registration made in viewDidLoad and viewDidAppear. The blocks hold only weak
// pointers, but removing them stops further callbacks altogether.
KXStillImageSnaperController::~KXStillImageSnaperController() {
  if (viewFocus_) viewFocus_->stopTimer();
  auto center = NotificationCenter::defaultCenter();
  for (auto token : notificationTokens_) center->removeObserver(token);
  for (auto token : appTokens_) center->removeObserver(token);
  if (deviceManager_) {
    if (deviceObservation_) deviceManager_->removeObserver(deviceObservation_);
    if (sessionObservation_) deviceManager_->removeObserver(sessionObservation_);
  }
}

std::shared_ptr<KXCameraController> KXStillImageSnaperController::camera() const {
  // Null when this screen is not inside a KXCameraController; every caller below checks for that.
  return std::dynamic_pointer_cast<KXCameraController>(navigationController());
}

bool KXStillImageSnaperController::needLandscape() const {
  auto container = camera();
  return container && container->needLandscape();
}

void KXStillImageSnaperController::loadView() {
  // All frames are laid out from the screen bounds, not from a view that has been sized yet.
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  const CGFloat h = bounds.size.height;
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::blackColor());

  viewPreview_ = KXCaptureVideoPreviewView::create(bounds);
  root->addSubview(viewPreview_);
  viewGrid_ = UIView::create(bounds);
  viewGrid_->setBackgroundColor(std::nullopt);
  viewGrid_->setUserInteractionEnabled(false);
  // Two vertical and two horizontal hairlines split the area above the control bar into thirds.
  // For example, w=375 and h=667 put the verticals at x=125 and 250 and the horizontals at y=199
  // and 398.
  for (int i = 1; i <= 2; ++i) {
    auto vertical = UIView::create(CGRectMake(w * i / 3, 0, 1, h - kControlBarHeight));
    vertical->setBackgroundColor(UIColor::colorWithWhite(1, 0.4));
    viewGrid_->addSubview(vertical);
    auto horizontal = UIView::create(CGRectMake(0, (h - kControlBarHeight) * i / 3, w, 1));
    horizontal->setBackgroundColor(UIColor::colorWithWhite(1, 0.4));
    viewGrid_->addSubview(horizontal);
  }
  root->addSubview(viewGrid_);

  viewFocus_ = KXStillImageFocusView::create(
      CGRectMake(0, 0, KXStillImageFocusView::kSide, KXStillImageFocusView::kSide));
  // Invisible until the first focus report or failed snap sets its alpha.
  viewFocus_->setAlpha(0);
  root->addSubview(viewFocus_);

  // The tip in the middle of the viewfinder, and the focus warning in its
  // place while it shows.
  viewTips_ = UIView::create(CGRectMake((w - 220) / 2, (h - kControlBarHeight - 60) / 2, 220, 60));
  viewTips_->setBackgroundColor(std::nullopt);
  viewTips_->setUserInteractionEnabled(false);
  viewTipsContent_ = UIView::create(viewTips_->bounds());
  viewTipsContent_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  labelTips_ = UILabel::create(viewTipsContent_->bounds());
  labelTips_->setNumberOfLines(2);
  labelTips_->setTextAlignment(NSTextAlignment::Center);
  labelTips_->setTextColor(UIColor::whiteColor());
  labelTips_->setFont(UIFont::systemFontOfSize(14));
  labelTips_->setBackgroundColor(std::nullopt);
  viewTipsContent_->addSubview(labelTips_);
  viewTips_->addSubview(viewTipsContent_);
  // The warning takes the same frame as the tip so it can stand in for it, and it stays hidden
  // until showFocusFailed.
  viewWaringContent_ = UIView::create(viewTips_->bounds());
  viewWaringContent_->setBackgroundColor(UIColor::colorWithRed(0.7373, 0, 0, 0.7));
  labelWaring_ = UILabel::create(viewWaringContent_->bounds());
  labelWaring_->setText(kFocusFailedText);
  labelWaring_->setTextAlignment(NSTextAlignment::Center);
  labelWaring_->setTextColor(UIColor::whiteColor());
  labelWaring_->setBackgroundColor(std::nullopt);
  viewWaringContent_->addSubview(labelWaring_);
  viewWaringContent_->setHidden(true);
  viewTips_->addSubview(viewWaringContent_);
  root->addSubview(viewTips_);

  viewControlBar_ = UIView::create(CGRectMake(0, h - kControlBarHeight, w, kControlBarHeight));
  viewControlBar_->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
  // Icons alone: their pictures fill them, so a title would not fit beside
  // them. Their names stay readable to a screen reader (and a script).
  const CGFloat top = (kControlBarHeight - kButtonSide) / 2;
  buttonCancel_ = makeButton("button_camera_cancel", CGRectMake(20, top, kButtonSide, kButtonSide));
  buttonCancel_->setAccessibilityLabel("取消");
  buttonSnap_ = makeButton("button_camera_snap", CGRectMake((w - 60) / 2, 5, 60, 60));
  buttonSnap_->setAccessibilityLabel("拍照");
  buttonPhotoLibrary_ = makeButton("button_camera_album", CGRectMake(w - 20 - kButtonSide, top, kButtonSide, kButtonSide));
  buttonPhotoLibrary_->setAccessibilityLabel("相册");
  // Retry takes Cancel's frame and starts hidden.
  buttonRetry_ = makeButton("button_camera_retry", buttonCancel_->frame());
  buttonRetry_->setAccessibilityLabel("重拍");
  buttonRetry_->setHidden(true);
  for (const auto& b : {buttonCancel_, buttonSnap_, buttonPhotoLibrary_, buttonRetry_}) viewControlBar_->addSubview(b);
  root->addSubview(viewControlBar_);
  buttonFlash_ = makeButton("button_camera_flash_off", CGRectMake(w - 20 - 40, 20, 40, 40));
  buttonFlash_->setAccessibilityLabel("闪光灯");
  root->addSubview(buttonFlash_);

  // Made now, on the screen only while the phone must be turned.
  viewPleaseLandscape_ = UIView::create(bounds);
  viewPleaseLandscape_->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
  // Flexible width and height keep the dimming full-size when it is re-framed in addLandscapeHint.
  viewPleaseLandscape_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  viewPleaseLandscape_->setUserInteractionEnabled(false);
  auto landscapeLabel = UILabel::create(CGRectMake(0, (h - 40) / 2, w, 40));
  landscapeLabel->setText("请横屏拍摄");
  landscapeLabel->setTextAlignment(NSTextAlignment::Center);
  landscapeLabel->setTextColor(UIColor::whiteColor());
  landscapeLabel->setBackgroundColor(std::nullopt);
  viewPleaseLandscape_->addSubview(landscapeLabel);
  setView(root);
}

void KXStillImageSnaperController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = selfSnaper();
  std::weak_ptr<KXStillImageSnaperController> weak = self;

  // Created here and never replaced, so the later calls that dereference deviceManager_ depend on
  // viewDidLoad having run.
  deviceManager_ = KXCaptureDeviceManager::create();
  using Property = KXCaptureDeviceManager::Property;
  // The manager reports on whichever thread changed the value.
  deviceObservation_ = deviceManager_->addObserver([weak](Property property, bool value) {
    // The session property is left to sessionObservation_, which is added only after startRunning
    // completes; otherwise both observers would deliver it.
    if (property == Property::SessionRunningAndDeviceAuthorized) return;
    dispatchMainAsync([weak, property, value] {
      if (auto me = weak.lock()) me->propertyChanged(static_cast<int>(property), value);
    });
  });
  // Sets the first visibility of the flash button; later changes arrive as HasFlash in
  // propertyChanged.
  buttonFlash_->setHidden(!deviceManager_->hasFlash());

  viewPreview_->setSession(deviceManager_->session());
  viewPreview_->previewLayer()->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
  viewTipsContent_->layer()->setCornerRadius(10);
  viewWaringContent_->layer()->setCornerRadius(10);

  addScreenAction(*buttonSnap_, self, &KXStillImageSnaperController::snapStillImage, UIControlEventTouchUpInside);
  addScreenAction(*buttonFlash_, self, &KXStillImageSnaperController::changeFlashMode, UIControlEventTouchUpInside);
  addScreenAction(*buttonPhotoLibrary_, self, &KXStillImageSnaperController::openPhotoLibrary,
                  UIControlEventTouchUpInside);
  addScreenAction(*buttonCancel_, self, &KXStillImageSnaperController::cancel, UIControlEventTouchUpInside);
  addScreenAction(*buttonRetry_, self, &KXStillImageSnaperController::retry, UIControlEventTouchUpInside);
  auto tap = UITapGestureRecognizer::create();
  // Tapping the preview focuses and exposes at the tapped point.
  addScreenAction(*tap, self, &KXStillImageSnaperController::focusAndExposeTap);
  viewPreview_->addGestureRecognizer(tap);

  // Starts as orientation 3, before any orientation notification arrives: controls turned by +π/2,
  // no hint, and the snap button set from the session state.
  setDeviceOrientation(3);

  auto center = NotificationCenter::defaultCenter();
  notificationTokens_.push_back(
      center->addObserver(AVCaptureDeviceSubjectAreaDidChangeNotification, nullptr, [weak](const Notification&) {
        // Re-centres focus on the main thread, because the handler touches views.
        dispatchMainAsync([weak] {
          if (auto me = weak.lock()) me->autoFocus();
        });
      }));
  notificationTokens_.push_back(
      center->addObserver(KXNotificationDeviceOrientationUpdate, nullptr, [weak](const Notification& n) {
        auto me = weak.lock();
        // Notifications without an object that holds a numeric KXKeyDeviceOrientation entry are
        // ignored.
        if (!me || !n.userInfoPtr) return;
        const Value& info = *n.userInfoPtr;
        if (info.is_object() && info.contains(KXKeyDeviceOrientation) && info[KXKeyDeviceOrientation].is_number()) {
          me->setDeviceOrientation(info[KXKeyDeviceOrientation].get<int>());
        }
      }));
  notificationTokens_.push_back(center->addObserver(KXNotificationDeviceAfterMove, nullptr, [weak](const Notification&) {
    // Each move report refocuses at the centre, the same as a change of subject area.
    if (auto me = weak.lock()) me->autoFocus();
  }));

  // The session starts here, once, and is restarted only by the foreground notification.
  startDeviceManager();
}

void KXStillImageSnaperController::propertyChanged(int property, bool value) {
  using Property = KXCaptureDeviceManager::Property;
  switch (static_cast<Property>(property)) {
    case Property::HasFlash:
      buttonFlash_->setHidden(!value);
      break;
    case Property::AdjustingFocus:
      // Focusing pulses the square; when adjusting ends, the square turns green and fades 0.7 s
      // later.
      viewFocus_->setState(value ? KXStillImageFocusView::Focusing : KXStillImageFocusView::Focused);
      break;
    case Property::SessionRunningAndDeviceAuthorized:
      viewPreview_->setNeedsDisplay();
      // The snap button follows the session: enabled only while it is running and authorised, and
      // never while isPortrait_ is set.
      enableSnapButton(value);
      break;
  }
}

void KXStillImageSnaperController::addSessionObservation() {
  // A second call while already observing returns early, so starting the session twice adds only
  // one observer.
  if (sessionObservation_ || !deviceManager_) return;
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  using Property = KXCaptureDeviceManager::Property;
  sessionObservation_ = deviceManager_->addObserver([weak](Property property, bool value) {
    if (property != Property::SessionRunningAndDeviceAuthorized) return;
    dispatchMainAsync([weak, property, value] {
      if (auto me = weak.lock()) me->propertyChanged(static_cast<int>(property), value);
    });
  });
  // The session may have started before the observation was in place.
  propertyChanged(static_cast<int>(Property::SessionRunningAndDeviceAuthorized),
                  deviceManager_->isSessionRunningAndDeviceAuthorized());
}

void KXStillImageSnaperController::removeSessionObservation() {
  if (!sessionObservation_ || !deviceManager_) return;
  // Reset to 0 so a later addSessionObservation, after the app returns to the foreground, can
  // observe again.
  deviceManager_->removeObserver(std::exchange(sessionObservation_, 0));
}

void KXStillImageSnaperController::startDeviceManager() {
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  // The block runs on the session queue; the observation is the screen's.
  deviceManager_->startRunning([weak] {
    dispatchMainAsync([weak] {
      if (auto me = weak.lock()) me->addSessionObservation();
    });
  });
}

void KXStillImageSnaperController::stopDeviceManager() {
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  // Once the session has stopped, the session observer is dropped on the main thread;
  // startDeviceManager adds it back.
  deviceManager_->stopRunning([weak] {
    dispatchMainAsync([weak] {
      if (auto me = weak.lock()) me->removeSessionObservation();
    });
  });
}

void KXStillImageSnaperController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto container = camera();
  // The label is only overwritten when the container gives non-empty text; otherwise it keeps
  // whatever it showed before.
  if (container && !container->cameraTipsText().empty()) labelTips_->setText(container->cameraTipsText());
  KXMotionManagerHelper::shareHelper()->startPostNotification();
  UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimation::None);
}

void KXStillImageSnaperController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Added at most once per appearance: viewWillDisappear empties appTokens_, so the next
  // appearance registers again.
  if (!appTokens_.empty()) return;
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  auto center = NotificationCenter::defaultCenter();
  appTokens_.push_back(center->addObserver(UIApplicationDidEnterBackgroundNotification, nullptr,
                                           [weak](const Notification&) {
                                             auto me = weak.lock();
                                             if (!me) return;
                                             KXMotionManagerHelper::shareHelper()->stopPostNotification();
                                             // Going to the background stops motion notifications
                                             // and the session; returning to the foreground
                                             // restarts both in the same order.
                                             me->stopDeviceManager();
                                           }));
  appTokens_.push_back(center->addObserver(UIApplicationWillEnterForegroundNotification, nullptr,
                                           [weak](const Notification&) {
                                             auto me = weak.lock();
                                             if (!me) return;
                                             KXMotionManagerHelper::shareHelper()->startPostNotification();
                                             me->startDeviceManager();
                                           }));
}

void KXStillImageSnaperController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  auto center = NotificationCenter::defaultCenter();
  // Exchanging with an empty list leaves appTokens_ empty, which lets the guard in viewDidAppear
  // pass next time.
  for (auto token : std::exchange(appTokens_, {})) center->removeObserver(token);
  UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimation::None);
}

void KXStillImageSnaperController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  KXMotionManagerHelper::shareHelper()->stopPostNotification();
}

// ---- Orientation ----

void KXStillImageSnaperController::setDeviceOrientation(int orientation) {
  // Zero is treated as no reading. If the screen is already at 3 or 4 nothing changes; otherwise
  // it falls back to 3.
  if (orientation == 0) {
    if (deviceOrientation_ == 3 || deviceOrientation_ == 4) return;
    orientation = 3;
  }
  deviceOrientation_ = orientation;
  // True only when the container needs landscape and the orientation is 1 or 2. While it holds,
  // snapping and focusing are blocked.
  isPortrait_ = needLandscape() && (orientation == 1 || orientation == 2);
  // 4 turns the controls by −π/2 and 3 by +π/2, both clearing the hint; 1 and 2 stand the controls
  // upright and ask for the hint. Any other value is stored but changes nothing on screen.
  switch (orientation) {
    case 4:
      turnControls(-std::numbers::pi / 2);
      removeLandscapeHint();
      break;
    case 3:
      turnControls(std::numbers::pi / 2);
      removeLandscapeHint();
      break;
    case 1:
    case 2:
      turnControls(0);
      addLandscapeHint();
      break;
    default:
      break;
  }
  // Re-evaluated after each change; it still yields disabled while isPortrait_ is set or the
  // session is not ready.
  enableSnapButton(true);
}

void KXStillImageSnaperController::enableSnapButton(bool enabled) {
  // Without a running, authorised session there is nothing to snap.
  const bool ready = deviceManager_ && deviceManager_->isSessionRunningAndDeviceAuthorized();
  // All three must hold. For example, a running session with isPortrait_ true still leaves the
  // button disabled.
  buttonSnap_->setEnabled(enabled && ready && !isPortrait_);
}

void KXStillImageSnaperController::turnControls(double angle) {
  // Only the icons and the tip turn, each about its own centre, so the control bar stays where it
  // is.
  const CGAffineTransform turn = CGAffineTransformMakeRotation(angle);
  std::vector<std::shared_ptr<UIView>> views = {buttonCancel_, buttonSnap_, buttonFlash_, buttonPhotoLibrary_,
                                                viewTips_};
  UIView::animateWithDuration(kTurnSeconds, [views, turn] {
    for (const auto& v : views) v->setTransform(turn);
  });
}

void KXStillImageSnaperController::addLandscapeHint() {
  // Containers that do not need landscape get no hint, and the snap button is left untouched here.
  if (!needLandscape()) return;
  enableSnapButton(false);
  // Already on screen: nothing more to do. If the flag is set but the view has been taken off, it
  // is inserted again.
  if (hintShown_ && viewPleaseLandscape_->superview()) return;
  hintShown_ = true;
  viewPleaseLandscape_->setAlpha(0);
  viewPleaseLandscape_->setFrame(view()->bounds());
  // Inserted below the control bar, so the dimming covers the preview but not the buttons.
  view()->insertSubviewBelow(viewPleaseLandscape_, viewControlBar_);
  auto hint = viewPleaseLandscape_;
  auto tips = viewTipsContent_;
  auto flash = buttonFlash_;
  auto grid = viewGrid_;
  UIView::animateWithDuration(kHintFadeSeconds, [hint, tips, flash, grid] {
    hint->setAlpha(1);
    tips->setAlpha(0);
    flash->setAlpha(0);
    grid->setAlpha(0);
  });
}

void KXStillImageSnaperController::removeLandscapeHint() {
  if (!needLandscape()) return;
  enableSnapButton(true);
  if (!hintShown_) return;
  hintShown_ = false;
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  UIView::animateWithDuration(
      kHintFadeSeconds,
      [weak] {
        auto me = weak.lock();
        if (!me) return;
        me->viewPleaseLandscape_->setAlpha(0);
        me->viewTipsContent_->setAlpha(1);
        me->viewGrid_->setAlpha(1);
        me->buttonFlash_->setAlpha(1);
      },
      [weak](bool) {
        auto me = weak.lock();
        if (me && !me->hintShown_ && (me->deviceOrientation_ == 3 || me->deviceOrientation_ == 4)) {
          me->viewPleaseLandscape_->removeFromSuperview();
        }
      });
}

// ---- Focus ----

void KXStillImageSnaperController::focusAndExposeTap(UIGestureRecognizer& recognizer) {
  logEvent(kTapFocusEventId);
  focusAtPoint(recognizer.locationInView(viewPreview_));
}

void KXStillImageSnaperController::focusAtPoint(CGPoint point) {
  // The tapped point, in the camera's own coordinates: the preview fills
  // the screen with part of the picture cut off, so only the layer knows
  // where the point falls in the picture.
  focusAtDevicePoint(point, viewPreview_->previewLayer()->captureDevicePointOfInterestForPoint(point));
}

void KXStillImageSnaperController::autoFocus() {
  // Autofocus aims at the middle of the preview; (0.5, 0.5) is the middle of the capture device's
  // 0-to-1 point space.
  const CGRect b = viewPreview_->bounds();
  focusAtDevicePoint(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), CGPointMake(0.5, 0.5));
}

void KXStillImageSnaperController::focusAtDevicePoint(CGPoint viewPoint, CGPoint devicePoint) {
  // Focus requests, tapped or automatic, are dropped while the screen is marked portrait.
  if (isPortrait_) return;
  // Only the square's position is set here; its colour and pulse follow the AdjustingFocus
  // reports.
  viewFocus_->setCenter(viewPreview_->convertPointToView(viewPoint, view()));
  deviceManager_->focus(AVCaptureFocusMode::AutoFocus, AVCaptureExposureMode::AutoExpose, devicePoint, true);
}

void KXStillImageSnaperController::showFocusFailed() {
  // In order: the warning fades in over 0.1 s in place of the tip, stays for 1 s, then fades out
  // over 0.1 s while the tip returns. Finally it is hidden again.
  viewWaringContent_->setAlpha(0);
  viewWaringContent_->setHidden(false);
  viewFocus_->setState(KXStillImageFocusView::Failed);
  // Shown at full alpha even if the square had faded out after an earlier focus.
  viewFocus_->setAlpha(1);
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  UIView::animateWithDuration(
      kWarningFadeSeconds,
      [weak] {
        if (auto me = weak.lock()) {
          me->viewTipsContent_->setAlpha(0);
          me->viewWaringContent_->setAlpha(1);
        }
      },
      [weak](bool) {
        UIView::animateWithDuration(
            kWarningFadeSeconds, kWarningShownSeconds, kAnimationCurveLinear,
            [weak] {
              auto me = weak.lock();
              if (!me) return;
              me->viewWaringContent_->setAlpha(0);
              // In portrait the tip stays hidden, as addLandscapeHint left it.
              if (!me->isPortrait_) me->viewTipsContent_->setAlpha(1);
            },
            [weak](bool) {
              auto me = weak.lock();
              if (!me) return;
              me->viewWaringContent_->setHidden(true);
              me->viewTips_->setHidden(false);
            });
      });
}

// ---- Flash, snap ----

void KXStillImageSnaperController::changeFlashMode(UIControl&) {
  // The icon is set for the mode the switch leads to. When the current mode is 1, the off picture
  // is shown; otherwise the on picture is shown and the event is logged.
  if (deviceManager_->torchModeForCurrentDevice() == 1) {
    buttonFlash_->setImage(UIImage::imageNamed("button_camera_flash_off"), UIControlStateNormal);
  } else {
    logEvent(kTorchEventId);
    buttonFlash_->setImage(UIImage::imageNamed("button_camera_flash_on"), UIControlStateNormal);
  }
  deviceManager_->switchTorchModeForCurrentDevice();
}

void KXStillImageSnaperController::showLoading() {
  // Dismisses any loading view already showing first, so at most one is on screen.
  hideLoading();
  loadingView_ = KXLoadingView::initWithTitle(KXLoadingView::kDefaultTitle);
  loadingView_->show();
}

void KXStillImageSnaperController::hideLoading() {
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
}

void KXStillImageSnaperController::snapStillImage(UIControl&) {
  // Stays disabled through the capture. After a failure, endSnapFailed re-enables it; after a
  // success, it waits for retry.
  buttonSnap_->setEnabled(false);
  // Orientation reports are paused during capture. endSnapFailed restarts them, and on success
  // viewWillAppear does when this screen shows again.
  KXMotionManagerHelper::shareHelper()->stopPostNotification();
  showLoading();
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  // The preview layer's current video orientation is handed to the capture.
  const AVCaptureVideoOrientation orientation = viewPreview_->previewLayer()->videoOrientation();
  // The result is false when the manager refuses to start a capture. Otherwise the completion
  // later brings JPEG bytes, or nullopt.
  const bool taking = deviceManager_->snapStillImage(orientation, [weak](std::optional<Bytes> jpeg) {
    if (auto me = weak.lock()) me->didSnap(std::move(jpeg));
  });
  if (!taking) {
    // A refused snap takes the same path as a failed one: the loading view closes and the red
    // warning shows.
    endSnapFailed();
    return;
  }
  // The shutter: the picture blinks.
  auto preview = viewPreview_;
  // Set to 0 at once and animated back to 1 over 0.25 s.
  preview->setAlpha(0);
  UIView::animateWithDuration(kCaptureFlashSeconds, [preview] { preview->setAlpha(1); });
}

void KXStillImageSnaperController::endSnapFailed() {
  hideLoading();
  showFocusFailed();
  enableSnapButton(true);
  KXMotionManagerHelper::shareHelper()->startPostNotification();
}

void KXStillImageSnaperController::didSnap(std::optional<Bytes> jpeg) {
  std::shared_ptr<UIImage> image = jpeg ? UIImage::imageWithData(*jpeg) : nullptr;
  if (!image) {
    // No sample, or bytes that are no picture: the user sees the snap fail,
    // as when the camera refuses, and can snap again at once.
    endSnapFailed();
    return;
  }
  stillImage_ = image;
  // Saved at snap time, because deliver applies it to the cropped image later.
  stillImageOrientation_ = imageOrientationFor(deviceOrientation_);
  isFromCamera_ = true;
  // The slope check is told Down only for orientation 4 and Up otherwise; its result becomes the
  // crop screen's starting rotation.
  const double rotation = SlopeAngleImageVerifier::verifySlopeAngleOfImage(
      stillImage_, deviceOrientation_ == 4 ? UIImageOrientation::Down : UIImageOrientation::Up);
  hideLoading();
  // The loading view is closed before the push, so it does not sit over the crop screen.
  pushCropScreen(stillImage_, rotation, deviceOrientation_);
  deviceManager_->closeTorch();
}

void KXStillImageSnaperController::pushCropScreen(const std::shared_ptr<UIImage>& image, double rotation,
                                                  int orientationWhenSnap) {
  auto crop = KXImageCropController::create();
  crop->setInitialRotation(rotation);
  crop->setForQuestionOrAnswer(true);
  // This screen receives the crop callbacks below.
  crop->setDelegate(std::static_pointer_cast<KXImageCropControllerDelegate>(selfSnaper()));
  crop->setImage(image);
  crop->setOrientationWhenSnap(orientationWhenSnap);
  // Without a container, the picture stays in stillImage_ but no crop screen is shown.
  if (auto container = camera()) {
    crop->setEditTipsText(container->editingTipsText());
    container->pushViewController(crop, false);
  }
}

// ---- Crop screen ----

void KXStillImageSnaperController::imageCropControllerWillCropImage(KXImageCropController&) {
  auto container = camera();
  if (!container) return;
  // Tells the camera delegate that editing has begun; nothing is sent when there is no container
  // or delegate.
  if (auto d = container->cameraDelegate()) d->cameraControllerWillEditMedia(*container);
}

void KXStillImageSnaperController::imageCropControllerDidCropImage(KXImageCropController&) {}

void KXStillImageSnaperController::imageCropController(KXImageCropController& controller,
                                                       const std::shared_ptr<UIImage>& image, CGRect cropRect) {
  deliver(controller, image, cropRect);
}

void KXStillImageSnaperController::deliver(KXImageCropController& controller, const std::shared_ptr<UIImage>& image,
                                           CGRect cropRect) {
  auto container = camera();
  if (!container || !image) return;
  KXCameraMediaInfo info;
  // The cropped image is rebuilt with the orientation saved at snap or pick time, so the delivered
  // image carries that orientation.
  info.editedImage = UIImage::imageWithCGImage(image->CGImage(), image->scale(), stillImageOrientation_);
  info.cropRect = cropRect;
  info.isFromCamera = isFromCamera_;
  auto delegate = container->cameraDelegate();
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  std::weak_ptr<KXImageCropController> weakCrop = std::static_pointer_cast<KXImageCropController>(controller.shared_from_this());
  // Shared by all three delegate paths. It reports that editing has ended, then either returns to
  // the viewfinder on reject, or on accept stops the session, hands over the info and dismisses
  // the container.
  auto finish = [weak, weakCrop, info](bool accept, bool animated) {
    auto me = weak.lock();
    auto container = me ? me->camera() : nullptr;
    if (!container) return;
    if (auto d = container->cameraDelegate()) d->cameraControllerDidEditMedia(*container);
    if (!accept) {
      if (auto crop = weakCrop.lock()) me->backToViewfinder(*crop);
      return;
    }
    me->stopDeviceManager();
    if (auto d = container->cameraDelegate()) d->cameraControllerDidFinishPickingMediaWithInfo(*container, info);
    container->dismissViewControllerAnimated(animated);
  };
  // Order of preference: the block-based delegate call, then the boolean one, else accept with
  // animation.
  if (delegate && delegate->respondsToShouldPickingUsingBlock()) {
    // Only the block path follows the container's animation setting; the other two always dismiss
    // animated.
    const bool animated = container->isDismissWithAnimation();
    delegate->cameraControllerShouldPickingMediaWithInfoUsingBlock(
        *container, info, [finish, animated](bool accept) { finish(accept, animated); });
  } else if (delegate && delegate->respondsToShouldPicking()) {
    finish(delegate->cameraControllerShouldPickingMediaWithInfo(*container, info), true);
  } else {
    finish(true, true);
  }
}

void KXStillImageSnaperController::imageCropControllerDidCancel(KXImageCropController& controller) {
  backToViewfinder(controller);
}

void KXStillImageSnaperController::backToViewfinder(KXImageCropController& controller) {
  // Clears the saved picture and restores the snap and cancel buttons, then pops back to this
  // screen without animation.
  retry(*buttonRetry_);
  if (auto navigation = controller.navigationController()) navigation->popToRootViewControllerAnimated(false);
}

void KXStillImageSnaperController::retry(UIControl&) {
  // Drops the picture so a new snap or pick starts from nothing.
  stillImage_.reset();
  buttonSnap_->setHidden(false);
  enableSnapButton(true);
  buttonCancel_->setHidden(false);
}

void KXStillImageSnaperController::cancel(UIControl&) {
  // The session stops before the delegate hears of the cancel and the container is dismissed.
  stopDeviceManager();
  auto container = camera();
  if (!container) return;
  if (auto d = container->cameraDelegate()) d->cameraControllerDidCancel(*container);
  container->dismissViewControllerAnimated(true);
}

// ---- Album ----

void KXStillImageSnaperController::openPhotoLibrary(UIControl&) {
  logEvent(kAlbumEventId);
  // Kept in albumPicker_ until the pick or cancel callback clears it.
  albumPicker_ = UIImagePickerController::create();
  albumPicker_->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  albumPicker_->setAllowsEditing(false);
  albumPicker_->setPickerDelegate(std::static_pointer_cast<UIImagePickerControllerDelegate>(selfSnaper()));
  presentViewController(albumPicker_, true);
}

void KXStillImageSnaperController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& info) {
  // Scaled to fit within kAlbumMaxWidth by kAlbumMaxHeight. If that gives null, the pick is
  // dropped and the picker stays open.
  auto scaled = KXImageCompressor::compressImage(info.originalImage, CGSizeMake(kAlbumMaxWidth, kAlbumMaxHeight));
  if (!scaled) return;
  // Album pictures keep their own orientation for deliver, not one derived from the device.
  stillImageOrientation_ = scaled->imageOrientation();
  // Orientation 1 is recorded for the pick. When the container needs landscape, this marks the
  // screen portrait and shows the landscape hint.
  setDeviceOrientation(1);
  isFromCamera_ = false;
  // Shown and hidden around a slope check that runs synchronously on this thread.
  showLoading();
  const double rotation = SlopeAngleImageVerifier::verifySlopeAngleOfImage(scaled, scaled->imageOrientation());
  hideLoading();
  std::weak_ptr<KXStillImageSnaperController> weak = selfSnaper();
  // The crop screen is pushed only once the picker has gone, with orientation 1 and the rotation
  // computed above.
  picker.dismissViewControllerAnimated(false, [weak, scaled, rotation] {
    auto me = weak.lock();
    if (!me) return;
    me->albumPicker_.reset();
    me->stillImage_ = scaled;
    me->pushCropScreen(scaled, rotation, 1);
  });
}

void KXStillImageSnaperController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  // The reference is dropped at once, while the picker's dismissal may still be animating.
  picker.dismissViewControllerAnimated(true);
  albumPicker_.reset();
}

}  // namespace kelvo
