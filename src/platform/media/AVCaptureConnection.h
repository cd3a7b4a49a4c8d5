// The link a capture session makes between a device input and an output (or
// a preview layer): it carries the orientation the pictures are taken in.
// Thread-safe.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace kelvo {

class AVCaptureDevice;

enum class AVCaptureVideoOrientation : int {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeRight = 3,
  LandscapeLeft = 4,
};

class AVCaptureConnection {
 public:
  AVCaptureConnection(std::shared_ptr<AVCaptureDevice> device, std::string mediaType)
      : device_(std::move(device)), mediaType_(std::move(mediaType)) {}

  const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }
  const std::string& mediaType() const { return mediaType_; }
  bool isActive() const { return device_ != nullptr; }
  bool isVideoOrientationSupported() const { return true; }
  AVCaptureVideoOrientation videoOrientation() const { return orientation_.load(); }
  void setVideoOrientation(AVCaptureVideoOrientation orientation) { orientation_.store(orientation); }

 private:
  const std::shared_ptr<AVCaptureDevice> device_;
  const std::string mediaType_;
  std::atomic<AVCaptureVideoOrientation> orientation_{AVCaptureVideoOrientation::Portrait};
};

}  // namespace kelvo
