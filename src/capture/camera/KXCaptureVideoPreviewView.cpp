/*
 * A view backed by a capture preview layer. makeLayer supplies the layer without a session, and
 * session and setSession read and write the session on that layer, so the preview shows whichever
 * session was set last.
 */
#include "capture/camera/KXCaptureVideoPreviewView.h"

#include "platform/media/AVCaptureSession.h"
#include "platform/media/AVCaptureVideoPreviewLayer.h"

namespace kelvo {

std::shared_ptr<CALayer> KXCaptureVideoPreviewView::makeLayer() const {
  return AVCaptureVideoPreviewLayer::layerWithSession(nullptr);
}

std::shared_ptr<AVCaptureVideoPreviewLayer> KXCaptureVideoPreviewView::previewLayer() const {
  return std::static_pointer_cast<AVCaptureVideoPreviewLayer>(layer());
}

std::shared_ptr<AVCaptureSession> KXCaptureVideoPreviewView::session() const { return previewLayer()->session(); }

void KXCaptureVideoPreviewView::setSession(std::shared_ptr<AVCaptureSession> session) {
  previewLayer()->setSession(std::move(session));
}

}  // namespace kelvo
