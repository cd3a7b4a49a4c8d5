// The layer that would show the camera's live picture. Nothing is drawn; it
// keeps its session, gravity and orientation so that points on it convert to
// the camera's own coordinates: (0, 0) the top left and (1, 1) the bottom
// right of the picture with the camera held landscape, home button on the
// right. Main thread only, like every layer.
#pragma once

#include <memory>
#include <string>

#include "platform/media/AVCaptureConnection.h"
#include "platform/uikit/CALayer.h"

namespace kelvo {

class AVCaptureSession;

inline constexpr const char* AVLayerVideoGravityResize = "AVLayerVideoGravityResize";
inline constexpr const char* AVLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* AVLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";

class AVCaptureVideoPreviewLayer : public CALayer {
 public:
  static std::shared_ptr<AVCaptureVideoPreviewLayer> layerWithSession(std::shared_ptr<AVCaptureSession> session);

  const std::shared_ptr<AVCaptureSession>& session() const { return session_; }
  void setSession(std::shared_ptr<AVCaptureSession> session) { session_ = std::move(session); }
  const std::string& videoGravity() const { return videoGravity_; }
  void setVideoGravity(std::string gravity) { videoGravity_ = std::move(gravity); }
  // The orientation the picture is shown in (portrait by default).
  AVCaptureVideoOrientation videoOrientation() const { return orientation_; }
  void setVideoOrientation(AVCaptureVideoOrientation orientation) { orientation_ = orientation; }

  // A point in the layer's coordinates to the camera's (each 0..1 inside the
  // picture), for the session preset's proportions and the gravity.
  CGPoint captureDevicePointOfInterestForPoint(CGPoint point) const;

 private:
  std::shared_ptr<AVCaptureSession> session_;
  std::string videoGravity_ = AVLayerVideoGravityResizeAspect;
  AVCaptureVideoOrientation orientation_ = AVCaptureVideoOrientation::Portrait;
};

}  // namespace kelvo
