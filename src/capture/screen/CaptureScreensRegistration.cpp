/*
 * Registers the interface files of the crop guide and the two audio screens, and the crop screen's
 * named actions, at start-up.
 */
#include "capture/screen/CaptureScreensRegistration.h"

#include "capture/screen/KXImageCropController.h"
#include "capture/screen/KXImageCropUserGuideController.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "capture/voice/RecordAudioViewController.h"

namespace kelvo {

void registerCaptureScreens() {
  KXImageCropUserGuideController::registerNib();
  AudioPlayerViewController::registerNib();
  RecordAudioViewController::registerNib();
  KXImageCropController::registerActions();
}

}  // namespace kelvo
