// The one way a screen obtains a photo: for a photo search, a question or
// answer, a community post or the user's head picture. The screen makes a
// manager with itself as delegate and presenter, sets the flags and calls
// show; the manager opens the own camera, or a sheet leading to the system
// camera or the album, routes the photo through the crop screen, runs the
// blur check on photos from the own camera (asking whether to retake a
// blurred one) and hands the result back. Held by its screen (some keep one
// for every take, others make one per pick); main thread, except the blur
// scoring, which the verifier runs on a global queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "capture/camera/KXCameraController.h"
#include "capture/screen/KXImageCropController.h"
#include "platform/uikit/UIActionSheet.h"
#include "platform/uikit/UIImagePickerController.h"

namespace kelvo {

class BlurredImageVerifier;
class KXLoadingView;
class PhotoManager;
class PhotoSource;
class RicherPhotoSource;
class UIViewController;

// Held weakly. The manager prefers the richer callback whenever the delegate
// answers respondsToRicherPhotoSource (except for a head picture).
class PhotoManagerDelegate {
 public:
  virtual ~PhotoManagerDelegate() = default;
  virtual void photoManagerDidFinishedPickImage(PhotoManager& manager, const std::shared_ptr<PhotoSource>& photo) {
    (void)manager;
    (void)photo;
  }
  virtual bool respondsToRicherPhotoSource() const { return false; }
  virtual void photoManagerDidFinishedPickRicherPhotoSource(PhotoManager& manager,
                                                            const std::shared_ptr<RicherPhotoSource>& photo) {
    (void)manager;
    (void)photo;
  }
  // Nothing was chosen, or there is no camera.
  virtual void photoManagerDidCancel(PhotoManager& manager) { (void)manager; }
};

class PhotoManager : public std::enable_shared_from_this<PhotoManager>,
                     public KXCameraControllerDelegate,
                     public KXImageCropControllerDelegate,
                     public UIActionSheetDelegate,
                     public UIImagePickerControllerDelegate {
 public:
  static constexpr const char* kTakePhotoTitle = "拍照";
  static constexpr const char* kAlbumTitle = "从相册选取";
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kNoCameraTitle = "未找到照相设备。";
  static constexpr const char* kNoCameraButton = "确定";
  static constexpr const char* kWaitTitle = "请稍候……";
  static constexpr const char* kCameraTipsText = "请横屏拍摄题目\n文字与参考线平行";
  static constexpr const char* kBlurredTitle = "你的照片比较模糊，\n再拍一张更清晰的吧!";
  static constexpr const char* kRetakeButton = "重新拍照";
  static constexpr const char* kUploadButton = "继续上传";
  // Photos from the sheet are scaled to fit within this before cropping.
  static constexpr CGFloat kSheetMaxWidth = 1920;
  static constexpr CGFloat kSheetMaxHeight = 1080;

  // initWithDelegate:controller: - the sheet, the picker and the verifier.
  static std::shared_ptr<PhotoManager> initWithDelegate(const std::shared_ptr<PhotoManagerDelegate>& delegate,
                                                        const std::shared_ptr<UIViewController>& controller);
  PhotoManager();
  ~PhotoManager() override;

  std::shared_ptr<UIViewController> viewController() const { return viewController_.lock(); }
  std::shared_ptr<PhotoManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PhotoManagerDelegate>& delegate) { delegate_ = delegate; }
  const std::string& editingTipsText() const { return editingTipsText_; }
  void setEditingTipsText(std::string text) { editingTipsText_ = std::move(text); }
  bool needLandscape() const { return needLandscape_; }
  void setNeedLandscape(bool need) { needLandscape_ = need; }
  bool isDismissWithAnimation() const { return isDismissWithAnimation_; }
  void setIsDismissWithAnimation(bool animated) { isDismissWithAnimation_ = animated; }
  bool forQuestionOrAnswer() const { return forQuestionOrAnswer_; }
  void setForQuestionOrAnswer(bool on) { forQuestionOrAnswer_ = on; }
  bool forQuestion() const { return forQuestion_; }
  void setForQuestion(bool on) { forQuestion_ = on; }
  bool forUserHead() const { return forUserHead_; }
  void setForUserHead(bool on) { forUserHead_ = on; }
  bool isStatusBarHidden() const { return isStatusBarHidden_; }
  void setIsStatusBarHidden(bool hidden) { isStatusBarHidden_ = hidden; }
  bool originalNavigationBarStatus() const { return originalNavigationBarStatus_; }
  void setOriginalNavigationBarStatus(bool hidden) { originalNavigationBarStatus_ = hidden; }

  const std::shared_ptr<UIActionSheet>& actionSheet() const { return actionSheet_; }
  const std::shared_ptr<UIImagePickerController>& imagePickerController() const { return imagePickerController_; }
  const std::shared_ptr<BlurredImageVerifier>& blurredImageVerifier() const { return blurredImageVerifier_; }
  // The verifier judges with the settings it was made with.
  void setBlurredImageVerifierForTesting(std::shared_ptr<BlurredImageVerifier> verifier) {
    blurredImageVerifier_ = std::move(verifier);
  }
  const std::shared_ptr<PhotoSource>& resultPhoto() const { return resultPhoto_; }
  const std::shared_ptr<KXLoadingView>& loadingView() const { return loadingView_; }
  // The own camera this manager presented; null when none.
  std::shared_ptr<KXCameraController> customCameraController() const { return customCameraController_.lock(); }

  // forQuestion: the own camera; otherwise the sheet.
  void show();
  // The owner goes away: no callback follows.
  void dismiss();

  // The sheet.
  void actionSheetClickedButtonAtIndex(UIActionSheet& sheet, std::int64_t buttonIndex) override;
  // The system picker.
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
  // The crop screen (album and system camera).
  void imageCropController(KXImageCropController& controller, const std::shared_ptr<UIImage>& image,
                           CGRect cropRect) override;
  void imageCropControllerDidCancel(KXImageCropController& controller) override;
  void imageCropControllerWillCropImage(KXImageCropController& controller) override;
  void imageCropControllerDidCropImage(KXImageCropController& controller) override;
  // The own camera.
  void cameraControllerDidFinishPickingMediaWithInfo(KXCameraController& camera,
                                                     const KXCameraMediaInfo& info) override;
  void cameraControllerDidCancel(KXCameraController& camera) override;
  bool respondsToShouldPickingUsingBlock() const override { return true; }
  void cameraControllerShouldPickingMediaWithInfoUsingBlock(KXCameraController& camera, const KXCameraMediaInfo& info,
                                                            Decision decision) override;
  void cameraControllerWillEditMedia(KXCameraController& camera) override;
  void cameraControllerDidEditMedia(KXCameraController& camera) override;

 private:
  void showCustomCamera();
  void showSystemCamera();
  void cameraNotAvailable();
  void deliver(const std::shared_ptr<PhotoSource>& photo, CGRect cropRect, bool isFromCamera);
  void showLoading();
  void hideLoading();

  std::weak_ptr<UIViewController> viewController_;
  std::weak_ptr<PhotoManagerDelegate> delegate_;
  std::shared_ptr<UIActionSheet> actionSheet_;
  std::shared_ptr<UIImagePickerController> imagePickerController_;
  std::string editingTipsText_;
  bool needLandscape_ = false;
  bool isDismissWithAnimation_ = true;
  bool forQuestionOrAnswer_ = false;
  bool forQuestion_ = false;
  bool forUserHead_ = false;
  bool isStatusBarHidden_ = false;
  bool originalNavigationBarStatus_ = false;
  std::shared_ptr<KXLoadingView> loadingView_;
  std::shared_ptr<BlurredImageVerifier> blurredImageVerifier_;
  std::shared_ptr<PhotoSource> resultPhoto_;
  std::weak_ptr<KXCameraController> customCameraController_;
};

}  // namespace kelvo
