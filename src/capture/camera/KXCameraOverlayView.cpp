/*
 * Attaches to a camera and decides from a stored flag whether the first-use guide appears. When
 * the flag is missing or true, the overlay covers the camera, adds the guide turned a quarter and
 * clears the flag. Otherwise it clears the camera's overlay. When the guide dismisses, the overlay
 * detaches itself.
 */
#include "capture/camera/KXCameraOverlayView.h"

#include <numbers>

#include "capture/camera/KXCameraController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {

void KXCameraOverlayView::addToCameraController(const std::shared_ptr<KXCameraController>& camera) {
  if (!camera) return;
  cameraController_ = camera;
  setFrame(UIScreen::mainScreen()->bounds());
  auto defaults = UserDefaults::standardUserDefaults();
  // A missing entry is a fresh installation: the guide is still to show.
  const bool first = defaults->objectForKey(kFirstTakePhotoKey).is_null() || defaults->boolForKey(kFirstTakePhotoKey);
  if (!first) {
    camera->setOverlayView(nullptr);
    return;
  }
  auto self = sharedFromThisAs<KXCameraOverlayView>();
  camera->setOverlayView(self);
  guide_ = KXCameraUserGuideView::view();
  guide_->setDelegate(std::static_pointer_cast<KXCameraUserGuideViewDelegate>(self));
  addSubview(guide_);
  guide_->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
  // Width and height swap: a 568x320 card turned a quarter covers a 320x568 screen.
  guide_->setBounds(CGRectMake(0, 0, bounds().size.height, bounds().size.width));
  guide_->setCenter(CGPointMake(CGRectGetMidX(bounds()), CGRectGetMidY(bounds())));
  // Storing 0 makes the entry present and false, so the next camera takes the early return above.
  defaults->setInteger(0, kFirstTakePhotoKey);
}

void KXCameraOverlayView::cameraUserGuideViewWillDismiss(KXCameraUserGuideView&) {
  // The camera holds the overlay, the overlay the guide that calls here.
  auto self = sharedFromThisAs<KXCameraOverlayView>();
  if (auto camera = cameraController_.lock()) {
    // The overlay detaches only while it is still the camera's overlay, so a newer one stays.
    if (camera->overlayView().get() == this) camera->setOverlayView(nullptr);
  }
  cameraController_.reset();
}

}  // namespace kelvo
