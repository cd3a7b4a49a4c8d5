// The own camera as a modal screen: a navigation stack without a visible
// bar whose root is the viewfinder (KXStillImageSnaperController). Every
// snap goes through the crop screen; the cropped result goes to the
// delegate, which may send the user back to the viewfinder. Presented by the
// photo manager, which sets the fields below before showing it. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UINavigationController.h"

namespace kelvo {

class KXCameraController;
class KXStillImageSnaperController;
class UIImage;
class UIView;

// What the camera hands its delegate.
inline constexpr const char* KXCameraControllerEditedImageInfoKey = "KXCameraControllerEditedImageInfoKey";
inline constexpr const char* KXCameraControllerCropRectInfoKey = "KXCameraControllerCropRectInfoKey";
inline constexpr const char* KXCameraControllerIsFromCameraKey = "KXCameraControllerIsFromCameraKey";

struct KXCameraMediaInfo {
  // The cropped picture, tagged with the orientation it was taken in.
  std::shared_ptr<UIImage> editedImage;
  // The crop screen's rectangle.
  CGRect cropRect;
  // True for a snap, false for a photo picked from the album.
  bool isFromCamera = false;
};

// Held weakly. The questions are optional: the camera asks the callback
// form when the delegate answers respondsToShouldPickingUsingBlock, else the
// boolean form when it answers respondsToShouldPicking, else it hands the
// photo over without asking.
class KXCameraControllerDelegate {
 public:
  using Decision = std::function<void(bool accept)>;
  virtual ~KXCameraControllerDelegate() = default;
  virtual void cameraControllerDidFinishPickingMediaWithInfo(KXCameraController& camera,
                                                             const KXCameraMediaInfo& info) = 0;
  virtual void cameraControllerDidCancel(KXCameraController& camera) = 0;
  virtual bool respondsToShouldPicking() const { return false; }
  virtual bool cameraControllerShouldPickingMediaWithInfo(KXCameraController& camera, const KXCameraMediaInfo& info) {
    (void)camera;
    (void)info;
    return true;
  }
  // `decision` may be called later (once), on the main thread.
  virtual bool respondsToShouldPickingUsingBlock() const { return false; }
  virtual void cameraControllerShouldPickingMediaWithInfoUsingBlock(KXCameraController& camera,
                                                                    const KXCameraMediaInfo& info, Decision decision) {
    (void)camera;
    (void)info;
    decision(true);
  }
  virtual void cameraControllerWillEditMedia(KXCameraController& camera) { (void)camera; }
  virtual void cameraControllerDidEditMedia(KXCameraController& camera) { (void)camera; }
};

class KXCameraController : public UINavigationController {
 public:
  // The viewfinder as root; a root given by the caller is ignored.
  static std::shared_ptr<KXCameraController> create();
  ~KXCameraController() override;

  std::shared_ptr<KXCameraControllerDelegate> cameraDelegate() const { return cameraDelegate_.lock(); }
  void setCameraDelegate(const std::shared_ptr<KXCameraControllerDelegate>& delegate) { cameraDelegate_ = delegate; }
  bool needLandscape() const { return needLandscape_; }
  void setNeedLandscape(bool need) { needLandscape_ = need; }
  bool isDismissWithAnimation() const { return isDismissWithAnimation_; }
  void setIsDismissWithAnimation(bool animated) { isDismissWithAnimation_ = animated; }
  const std::string& editingTipsText() const { return editingTipsText_; }
  void setEditingTipsText(std::string text) { editingTipsText_ = std::move(text); }
  const std::string& cameraTipsText() const { return cameraTipsText_; }
  void setCameraTipsText(std::string text) { cameraTipsText_ = std::move(text); }
  // Laid over the whole camera, on top; setting another (or null) takes the
  // previous one off the screen.
  const std::shared_ptr<UIView>& overlayView() const { return overlayView_; }
  void setOverlayView(std::shared_ptr<UIView> overlay);
  // The viewfinder's current device orientation (0..4).
  int deviceOrientation() const;
  const std::shared_ptr<KXStillImageSnaperController>& stillImageSnaperController() const { return snaper_; }

  void viewDidLoad() override;

  KXCameraController();

 private:
  std::weak_ptr<KXCameraControllerDelegate> cameraDelegate_;
  bool needLandscape_ = false;
  bool isDismissWithAnimation_ = false;
  std::string editingTipsText_;
  std::string cameraTipsText_;
  std::shared_ptr<UIView> overlayView_;
  std::shared_ptr<KXStillImageSnaperController> snaper_;
};

}  // namespace kelvo
