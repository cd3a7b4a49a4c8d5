// What the photo manager lays over every own camera it opens: on the first
// camera of an installation, the first-use guide; otherwise nothing (the
// overlay takes itself off at once). The guide is shown once even if its
// movie is never played: the first-use flag is cleared as it shows. Main
// thread.
#pragma once

#include <memory>

#include "capture/camera/KXCameraUserGuideView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class KXCameraController;

class KXCameraOverlayView : public UIView, public KXCameraUserGuideViewDelegate {
 public:
  // The user default that is true (or missing) until the guide has shown.
  static constexpr const char* kFirstTakePhotoKey = "isfirst_take_photo_preference";

  static std::shared_ptr<KXCameraOverlayView> create(CGRect frame = CGRectZero) {
    return make<KXCameraOverlayView>(frame);
  }

  void addToCameraController(const std::shared_ptr<KXCameraController>& camera);
  void cameraUserGuideViewWillDismiss(KXCameraUserGuideView& guide) override;

  std::shared_ptr<KXCameraController> cameraController() const { return cameraController_.lock(); }
  // The guide once shown (it plays the movie); null when none was shown.
  const std::shared_ptr<KXCameraUserGuideView>& userGuideView() const { return guide_; }

 private:
  std::weak_ptr<KXCameraController> cameraController_;
  std::shared_ptr<KXCameraUserGuideView> guide_;
};

}  // namespace kelvo
