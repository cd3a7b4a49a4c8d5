// The own camera's viewfinder: the live picture with a grid, a tip, a focus
// square and the controls (snap, flash, album, cancel). It follows how the
// phone is held (from the motion helper), asks for landscape shooting when
// its camera requires it, refocuses after the phone comes to rest, and after
// a snap or an album pick hands the photo, turned to level its text, to the
// crop screen; the cropped result goes to the camera's delegate. Root of a
// KXCameraController; main thread. Camera work runs on the device manager's
// queue and comes back here through the main queue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "capture/screen/KXImageCropController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImagePickerController.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXCameraController;
class KXCaptureDeviceManager;
class KXCaptureVideoPreviewView;
class KXLoadingView;
class KXStillImageFocusView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UILabel;
class UIView;

class KXStillImageSnaperController : public BaseViewController,
                                     public KXImageCropControllerDelegate,
                                     public UIImagePickerControllerDelegate {
 public:
  static constexpr const char* kTorchEventId = "5301";
  static constexpr const char* kAlbumEventId = "5302";
  static constexpr const char* kTapFocusEventId = "5303";
  static constexpr const char* kFocusFailedText = "正在对焦，请稍后再拍";
  static constexpr double kTurnSeconds = 0.25;
  static constexpr double kHintFadeSeconds = 0.3;
  // The album photo is scaled to fit within this before cropping.
  static constexpr CGFloat kAlbumMaxWidth = 1280;
  static constexpr CGFloat kAlbumMaxHeight = 720;

  static std::shared_ptr<KXStillImageSnaperController> create();
  KXStillImageSnaperController();
  ~KXStillImageSnaperController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // 1 portrait, 2 upside down, 3 landscape-left, 4 landscape-right; 0 (lying
  // flat) keeps a landscape orientation and turns any other into 3.
  void setDeviceOrientation(int orientation);
  int deviceOrientation() const { return deviceOrientation_; }
  // Landscape is required and the phone is upright: snapping and focusing
  // are off.
  bool isPortrait() const { return isPortrait_; }
  const std::shared_ptr<UIImage>& stillImage() const { return stillImage_; }
  UIImageOrientation stillImageOrientation() const { return stillImageOrientation_; }
  bool isFromCamera() const { return isFromCamera_; }
  const std::shared_ptr<KXCaptureDeviceManager>& deviceManager() const { return deviceManager_; }

  // Actions, named for the hooks by registerActions.
  static void registerActions();
  void snapStillImage(UIControl& sender);
  void changeFlashMode(UIControl& sender);
  void openPhotoLibrary(UIControl& sender);
  void cancel(UIControl& sender);
  void retry(UIControl& sender);
  void focusAndExposeTap(UIGestureRecognizer& recognizer);
  // Focuses at `point` of the preview view (ignored while isPortrait).
  void focusAtPoint(CGPoint point);

  // The crop screen.
  void imageCropController(KXImageCropController& controller, const std::shared_ptr<UIImage>& image,
                           CGRect cropRect) override;
  void imageCropControllerDidCancel(KXImageCropController& controller) override;
  void imageCropControllerWillCropImage(KXImageCropController& controller) override;
  void imageCropControllerDidCropImage(KXImageCropController& controller) override;
  // The album picker.
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

  // Views.
  const std::shared_ptr<KXCaptureVideoPreviewView>& viewPreview() const { return viewPreview_; }
  const std::shared_ptr<UIView>& viewGrid() const { return viewGrid_; }
  const std::shared_ptr<UIView>& viewControlBar() const { return viewControlBar_; }
  const std::shared_ptr<UIView>& viewTips() const { return viewTips_; }
  const std::shared_ptr<UIView>& viewTipsContent() const { return viewTipsContent_; }
  const std::shared_ptr<UILabel>& labelTips() const { return labelTips_; }
  const std::shared_ptr<UIView>& viewWaringContent() const { return viewWaringContent_; }
  const std::shared_ptr<UILabel>& labelWaring() const { return labelWaring_; }
  const std::shared_ptr<UIView>& viewPleaseLandscape() const { return viewPleaseLandscape_; }
  const std::shared_ptr<KXStillImageFocusView>& viewFocus() const { return viewFocus_; }
  const std::shared_ptr<UIButton>& buttonSnap() const { return buttonSnap_; }
  const std::shared_ptr<UIButton>& buttonFlash() const { return buttonFlash_; }
  const std::shared_ptr<UIButton>& buttonPhotoLibrary() const { return buttonPhotoLibrary_; }
  const std::shared_ptr<UIButton>& buttonCancel() const { return buttonCancel_; }
  const std::shared_ptr<UIButton>& buttonRetry() const { return buttonRetry_; }
  // The wait indicator while a still is taken or an album photo measured.
  const std::shared_ptr<KXLoadingView>& loadingView() const { return loadingView_; }

 private:
  std::shared_ptr<KXStillImageSnaperController> selfSnaper() {
    return sharedFromThisAs<KXStillImageSnaperController>();
  }
  std::shared_ptr<KXCameraController> camera() const;
  bool needLandscape() const;
  // Every enabling of the snap button goes through here.
  void enableSnapButton(bool enabled);
  void addLandscapeHint();
  void removeLandscapeHint();
  void turnControls(double angle);
  void autoFocus();
  void focusAtDevicePoint(CGPoint viewPoint, CGPoint devicePoint);
  void showFocusFailed();
  void didSnap(std::optional<Bytes> jpeg);
  void endSnapFailed();
  void pushCropScreen(const std::shared_ptr<UIImage>& image, double rotation, int orientationWhenSnap);
  void deliver(KXImageCropController& controller, const std::shared_ptr<UIImage>& image, CGRect cropRect);
  void backToViewfinder(KXImageCropController& controller);
  void stopDeviceManager();
  void startDeviceManager();
  void addSessionObservation();
  void removeSessionObservation();
  void propertyChanged(int property, bool value);
  void showLoading();
  void hideLoading();

  std::shared_ptr<KXCaptureDeviceManager> deviceManager_;
  int deviceOrientation_ = 0;
  bool isPortrait_ = false;
  std::shared_ptr<UIImage> stillImage_;
  UIImageOrientation stillImageOrientation_ = UIImageOrientation::Up;
  bool isFromCamera_ = false;
  bool hintShown_ = false;

  std::shared_ptr<KXCaptureVideoPreviewView> viewPreview_;
  std::shared_ptr<UIView> viewGrid_;
  std::shared_ptr<UIView> viewControlBar_;
  std::shared_ptr<UIView> viewTips_;
  std::shared_ptr<UIView> viewTipsContent_;
  std::shared_ptr<UILabel> labelTips_;
  std::shared_ptr<UIView> viewWaringContent_;
  std::shared_ptr<UILabel> labelWaring_;
  std::shared_ptr<UIView> viewPleaseLandscape_;
  std::shared_ptr<KXStillImageFocusView> viewFocus_;
  std::shared_ptr<UIButton> buttonSnap_;
  std::shared_ptr<UIButton> buttonFlash_;
  std::shared_ptr<UIButton> buttonPhotoLibrary_;
  std::shared_ptr<UIButton> buttonCancel_;
  std::shared_ptr<UIButton> buttonRetry_;
  std::shared_ptr<KXLoadingView> loadingView_;
  std::shared_ptr<UIImagePickerController> albumPicker_;

  // Observations: the manager's flash and focus values (for the screen's
  // life) and its session value (while the session runs).
  std::uint64_t deviceObservation_ = 0;
  std::uint64_t sessionObservation_ = 0;
  std::vector<ObserverToken> notificationTokens_;
  std::vector<ObserverToken> appTokens_;
};

}  // namespace kelvo
