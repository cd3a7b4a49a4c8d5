// The viewfinder's live picture: a view whose backing layer is the camera's
// preview layer, so that a point tapped on it converts to the camera's own
// coordinates. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class AVCaptureSession;
class AVCaptureVideoPreviewLayer;

class KXCaptureVideoPreviewView : public UIView {
 public:
  static std::shared_ptr<KXCaptureVideoPreviewView> create(CGRect frame = CGRectZero) {
    return make<KXCaptureVideoPreviewView>(frame);
  }

  std::shared_ptr<AVCaptureVideoPreviewLayer> previewLayer() const;
  std::shared_ptr<AVCaptureSession> session() const;
  void setSession(std::shared_ptr<AVCaptureSession> session);

 protected:
  std::shared_ptr<CALayer> makeLayer() const override;
};

}  // namespace kelvo
