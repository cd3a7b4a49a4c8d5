#include "capture/screen/CaptureScreensRegistration.h"

#include "capture/screen/KXImageCropUserGuideController.h"

namespace kelvo {

void registerCaptureScreens() { KXImageCropUserGuideController::registerNib(); }

}  // namespace kelvo
