// A capture device as a session's input.
#pragma once

#include <memory>

#include "platform/foundation/Result.h"

namespace kelvo {

class AVCaptureDevice;

class AVCaptureDeviceInput {
 public:
  // deviceInputWithDevice:error: - an error for a missing device.
  static Result<std::shared_ptr<AVCaptureDeviceInput>> deviceInputWithDevice(std::shared_ptr<AVCaptureDevice> device);

  const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }

 private:
  explicit AVCaptureDeviceInput(std::shared_ptr<AVCaptureDevice> device) : device_(std::move(device)) {}
  const std::shared_ptr<AVCaptureDevice> device_;
};

}  // namespace kelvo
