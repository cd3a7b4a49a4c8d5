#include "capture/photo/PhotoManager.h"

#include <utility>

#include "analytics/KXUMSAgent.h"
#include "capture/camera/KXCameraOverlayView.h"
#include "capture/model/PhotoSource.h"
#include "capture/model/RicherPhotoSource.h"
#include "capture/photo/BlurredImageVerifier.h"
#include "foundation/util/KXImageCompressor.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

namespace {

constexpr std::int64_t kTakePhotoIndex = 0;
constexpr std::int64_t kAlbumIndex = 1;
constexpr std::int64_t kCancelIndex = 2;

void logEvent(const char* id) { KXUMSAgent::getInstance()->logEvent(id, id); }

}  // namespace

std::shared_ptr<PhotoManager> PhotoManager::initWithDelegate(const std::shared_ptr<PhotoManagerDelegate>& delegate,
                                                             const std::shared_ptr<UIViewController>& controller) {
  auto manager = std::make_shared<PhotoManager>();
  manager->delegate_ = delegate;
  manager->viewController_ = controller;
  manager->actionSheet_ = UIActionSheet::create("", manager, std::string(kCancelTitle), std::string(kTakePhotoTitle),
                                                {std::string(kAlbumTitle)});
  manager->imagePickerController_ = UIImagePickerController::create();
  manager->imagePickerController_->setPickerDelegate(manager);
  manager->blurredImageVerifier_ = std::make_shared<BlurredImageVerifier>();
  return manager;
}

PhotoManager::PhotoManager() = default;

PhotoManager::~PhotoManager() {
  if (loadingView_) loadingView_->dismiss();
}

void PhotoManager::show() {
  if (forQuestion_) {
    showCustomCamera();
    return;
  }
  auto controller = viewController();
  if (!controller) return;
  isStatusBarHidden_ = UIApplication::sharedApplication()->isStatusBarHidden();
  actionSheet_->showInView(controller->view());
}

void PhotoManager::dismiss() {
  imagePickerController_->setPickerDelegate(nullptr);
  viewController_.reset();
  actionSheet_->setDelegate(nullptr);
  actionSheet_->dismissWithClickedButtonIndex(kCancelIndex, false);
}

// ---- The sheet ----

void PhotoManager::actionSheetClickedButtonAtIndex(UIActionSheet&, std::int64_t buttonIndex) {
  imagePickerController_->setAllowsEditing(forUserHead_);
  resultPhoto_.reset();
  if (buttonIndex == kAlbumIndex) {
    auto controller = viewController();
    if (!controller) return;
    imagePickerController_->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
    controller->presentViewController(imagePickerController_, true);
  } else if (buttonIndex == kTakePhotoIndex) {
    if (forQuestionOrAnswer_) {
      showCustomCamera();
    } else {
      showSystemCamera();
    }
  } else if (auto d = delegate()) {
    d->photoManagerDidCancel(*this);
  }
}

void PhotoManager::cameraNotAvailable() {
  KXAlertView::initWithTitle(kNoCameraTitle, "", kNoCameraButton)->show();
  if (auto d = delegate()) d->photoManagerDidCancel(*this);
}

void PhotoManager::showSystemCamera() {
  auto controller = viewController();
  if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) {
    cameraNotAvailable();
    return;
  }
  if (!controller) return;
  imagePickerController_->setSourceType(UIImagePickerControllerSourceType::Camera);
  controller->presentViewController(imagePickerController_, true);
}

void PhotoManager::showCustomCamera() {
  // Every take delivers a photo of its own.
  resultPhoto_.reset();
  if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) {
    cameraNotAvailable();
    return;
  }
  auto controller = viewController();
  if (!controller) return;
  auto camera = KXCameraController::create();
  camera->setCameraDelegate(shared_from_this());
  camera->setIsDismissWithAnimation(isDismissWithAnimation_);
  camera->setNeedLandscape(needLandscape_);
  camera->setCameraTipsText(kCameraTipsText);
  if (forQuestion_) camera->setEditingTipsText(editingTipsText_);
  auto overlay = KXCameraOverlayView::create(camera->view()->bounds());
  overlay->addToCameraController(camera);
  controller->presentViewController(camera, true);
  customCameraController_ = camera;
}

// ---- The system picker ----

void PhotoManager::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                      const UIImagePickerMediaInfo& info) {
  if (forUserHead_) {
    auto photo = std::make_shared<PhotoSource>();
    photo->setImage(info.editedImage ? info.editedImage : info.originalImage);
    if (auto d = delegate()) d->photoManagerDidFinishedPickImage(*this, photo);
    picker.dismissViewControllerAnimated(true);
    return;
  }
  auto scaled = KXImageCompressor::compressImage(info.originalImage, CGSizeMake(kSheetMaxWidth, kSheetMaxHeight));
  if (!scaled) return;
  auto crop = KXImageCropController::create();
  crop->setDelegate(shared_from_this());
  crop->setForQuestionOrAnswer(forQuestionOrAnswer_);
  crop->setEditTipsText(editingTipsText_);
  crop->setImage(scaled);
  crop->setNeedHidingStatusBar(isStatusBarHidden_);
  originalNavigationBarStatus_ = picker.isNavigationBarHidden();
  picker.setNavigationBarHidden(true);
  picker.pushViewController(crop, true);
}

void PhotoManager::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
  if (auto d = delegate()) d->photoManagerDidCancel(*this);
}

// ---- The crop screen (sheet paths) ----

void PhotoManager::showLoading() {
  hideLoading();
  loadingView_ = KXLoadingView::initWithTitle(kWaitTitle);
  loadingView_->show();
}

void PhotoManager::hideLoading() {
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
}

void PhotoManager::imageCropControllerWillCropImage(KXImageCropController&) { showLoading(); }

void PhotoManager::imageCropControllerDidCropImage(KXImageCropController&) {}

void PhotoManager::imageCropController(KXImageCropController& controller, const std::shared_ptr<UIImage>& image,
                                       CGRect cropRect) {
  hideLoading();
  imagePickerController_->setNavigationBarHidden(originalNavigationBarStatus_);
  resultPhoto_ = std::make_shared<PhotoSource>();
  resultPhoto_->setImage(image);
  auto self = shared_from_this();
  controller.setDelegate(nullptr);
  deliver(resultPhoto_, cropRect, false);
  std::weak_ptr<PhotoManager> weak = self;
  imagePickerController_->dismissViewControllerAnimated(isDismissWithAnimation_, [weak] {
    auto me = weak.lock();
    if (!me) return;
    auto camera = me->customCameraController();
    if (camera && camera->presentingViewController()) camera->dismissViewControllerAnimated(me->isDismissWithAnimation_);
  });
}

void PhotoManager::imageCropControllerDidCancel(KXImageCropController& controller) {
  if (auto navigation = controller.navigationController()) navigation->popViewControllerAnimated(true);
  imagePickerController_->setNavigationBarHidden(originalNavigationBarStatus_);
}

void PhotoManager::deliver(const std::shared_ptr<PhotoSource>& photo, CGRect cropRect, bool isFromCamera) {
  auto d = delegate();
  if (!d) return;
  if (d->respondsToRicherPhotoSource()) {
    d->photoManagerDidFinishedPickRicherPhotoSource(*this,
                                                    std::make_shared<RicherPhotoSource>(photo, cropRect, isFromCamera));
  } else {
    d->photoManagerDidFinishedPickImage(*this, photo);
  }
}

// ---- The own camera ----

void PhotoManager::cameraControllerWillEditMedia(KXCameraController&) { showLoading(); }

void PhotoManager::cameraControllerDidEditMedia(KXCameraController&) { hideLoading(); }

void PhotoManager::cameraControllerShouldPickingMediaWithInfoUsingBlock(KXCameraController& camera,
                                                                        const KXCameraMediaInfo& info,
                                                                        Decision decision) {
  std::weak_ptr<PhotoManager> weak = shared_from_this();
  const int orientation = camera.deviceOrientation();
  blurredImageVerifier_->verifyBlurredImageAsync(
      info.editedImage, [weak, decision, orientation](std::int64_t verdict, std::int64_t score) {
        auto me = weak.lock();
        if (!me) return;
        auto keep = [&](std::int64_t type) {
          me->resultPhoto_ = std::make_shared<PhotoSource>();
          me->resultPhoto_->setBlurredScore(score);
          me->resultPhoto_->setBlurredType(type);
        };
        switch (verdict) {
          case BlurredImageVerifier::kVerdictClear:
            keep(1);
            logEvent("4703");
            decision(true);
            break;
          case BlurredImageVerifier::kVerdictNotJudged:
            keep(4);
            logEvent("4704");
            decision(true);
            break;
          case BlurredImageVerifier::kVerdictBlurred: {
            // The crop's waiting view would otherwise sit under the question
            // until the user answers it.
            me->hideLoading();
            auto alert = KXAlertView::initWithTitle(
                kBlurredTitle, "", kRetakeButton, kUploadButton, [weak, decision, score](std::int64_t index) {
                  auto me = weak.lock();
                  if (!me) return;
                  if (index == 1) {
                    me->resultPhoto_ = std::make_shared<PhotoSource>();
                    me->resultPhoto_->setBlurredScore(score);
                    me->resultPhoto_->setBlurredType(3);
                    logEvent("4702");
                    decision(true);
                  } else {
                    logEvent("4701");
                    decision(false);
                  }
                });
            alert->show();
            alert->setOrientation(orientation == 0 ? 3 : orientation);
            break;
          }
          default:
            // Check off: the hand-over makes a plain photo (score 0, type 0).
            decision(true);
            break;
        }
      });
}

void PhotoManager::cameraControllerDidFinishPickingMediaWithInfo(KXCameraController&, const KXCameraMediaInfo& info) {
  if (!resultPhoto_) resultPhoto_ = std::make_shared<PhotoSource>();
  resultPhoto_->setImage(info.editedImage);
  auto self = shared_from_this();
  deliver(resultPhoto_, info.cropRect, info.isFromCamera);
}

void PhotoManager::cameraControllerDidCancel(KXCameraController&) {
  if (auto d = delegate()) d->photoManagerDidCancel(*this);
}

}  // namespace kelvo
