/*
 * Builds the own camera as a navigation stack rooted in a freshly made viewfinder and hides its
 * bar once the view loads. It keeps at most one overlay, above all other content, and passes the
 * orientation query on to the viewfinder.
 */
#include "capture/camera/KXCameraController.h"

#include "capture/camera/KXStillImageSnaperController.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<KXCameraController> KXCameraController::create() {
  auto camera = std::make_shared<KXCameraController>();
  // The viewfinder is made first, because it must exist to serve as the stack's root.
  camera->snaper_ = KXStillImageSnaperController::create();
  camera->initWithRootViewController(camera->snaper_);
  return camera;
}

KXCameraController::KXCameraController() = default;

KXCameraController::~KXCameraController() = default;

void KXCameraController::viewDidLoad() {
  UINavigationController::viewDidLoad();
  setNavigationBarHidden(true);
}

void KXCameraController::setOverlayView(std::shared_ptr<UIView> overlay) {
  // The old overlay leaves the view before the new one is stored, so two overlays never stand at
  // once.
  if (overlayView_) overlayView_->removeFromSuperview();
  overlayView_ = std::move(overlay);
  if (!overlayView_) return;
  view()->addSubview(overlayView_);
  view()->bringSubviewToFront(overlayView_);
}

// 0 when no viewfinder is held.
int KXCameraController::deviceOrientation() const { return snaper_ ? snaper_->deviceOrientation() : 0; }

}  // namespace kelvo
