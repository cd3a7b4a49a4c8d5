/*
 * Wraps a capture device as a session input; a null device gets an AVErrorDeviceNotConnected error
 * instead of an input.
 */
#include "platform/media/AVCaptureDeviceInput.h"

#include "platform/media/AVCaptureDevice.h"

namespace kelvo {

Result<std::shared_ptr<AVCaptureDeviceInput>> AVCaptureDeviceInput::deviceInputWithDevice(
    std::shared_ptr<AVCaptureDevice> device) {
  if (!device) return makeError(AVFoundationErrorDomain, AVErrorDeviceNotConnected, "Cannot use the device.");
  return std::shared_ptr<AVCaptureDeviceInput>(new AVCaptureDeviceInput(std::move(device)));
}

}  // namespace kelvo
