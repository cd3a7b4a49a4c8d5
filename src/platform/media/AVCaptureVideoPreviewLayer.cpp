#include "platform/media/AVCaptureVideoPreviewLayer.h"

#include <algorithm>

#include "platform/media/AVCaptureSession.h"

namespace kelvo {

std::shared_ptr<AVCaptureVideoPreviewLayer> AVCaptureVideoPreviewLayer::layerWithSession(
    std::shared_ptr<AVCaptureSession> session) {
  auto layer = std::make_shared<AVCaptureVideoPreviewLayer>();
  layer->setSession(std::move(session));
  layer->setVideoGravity(AVLayerVideoGravityResizeAspect);
  return layer;
}

CGPoint AVCaptureVideoPreviewLayer::captureDevicePointOfInterestForPoint(CGPoint point) const {
  const CGRect area = bounds();
  if (area.size.width <= 0 || area.size.height <= 0) return {0.5, 0.5};
  auto dims = AVCaptureSession::dimensionsOfPreset(session_ ? session_->sessionPreset() : AVCaptureSessionPresetHigh);
  if (dims.width <= 0) dims = {4, 3};
  const bool upright = orientation_ == AVCaptureVideoOrientation::Portrait ||
                       orientation_ == AVCaptureVideoOrientation::PortraitUpsideDown;
  // The picture's size as shown, before scaling.
  const double shownWidth = upright ? dims.height : dims.width;
  const double shownHeight = upright ? dims.width : dims.height;
  double scaleX = area.size.width / shownWidth;
  double scaleY = area.size.height / shownHeight;
  if (videoGravity_ == AVLayerVideoGravityResizeAspectFill) {
    scaleX = scaleY = std::max(scaleX, scaleY);
  } else if (videoGravity_ == AVLayerVideoGravityResizeAspect) {
    scaleX = scaleY = std::min(scaleX, scaleY);
  }
  const double width = shownWidth * scaleX;
  const double height = shownHeight * scaleY;
  // Where the point falls in the picture as shown, 0..1.
  const double u = (point.x - area.origin.x + (width - area.size.width) / 2) / width;
  const double v = (point.y - area.origin.y + (height - area.size.height) / 2) / height;
  switch (orientation_) {
    case AVCaptureVideoOrientation::Portrait:
      return {v, 1 - u};
    case AVCaptureVideoOrientation::PortraitUpsideDown:
      return {1 - v, u};
    case AVCaptureVideoOrientation::LandscapeRight:
      return {u, v};
    case AVCaptureVideoOrientation::LandscapeLeft:
      return {1 - u, 1 - v};
  }
  return {u, v};
}

}  // namespace kelvo
