/*
 * Start-up step for the own camera: names the viewfinder's and the first-use guide's screen
 * actions for the hooks.
 */
#include "capture/camera/CameraRegistration.h"

#include "capture/camera/KXCameraUserGuideView.h"
#include "capture/camera/KXStillImageSnaperController.h"

namespace kelvo {

void registerCamera() {
  KXStillImageSnaperController::registerActions();
  KXCameraUserGuideView::registerActions();
}

}  // namespace kelvo
