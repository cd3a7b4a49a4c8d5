#include "capture/photo/PhotoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "account/config/BlurVerifyConfig.h"
#include "account/manager/DailyMarkManager.h"
#include "account/manager/TipsEventManager.h"
#include "analytics/KXUMSAgent.h"
#include "capture/camera/KXCameraController.h"
#include "capture/camera/KXCameraOverlayView.h"
#include "capture/camera/KXCaptureDeviceManager.h"
#include "capture/camera/KXStillImageSnaperController.h"
#include "capture/crop/KXImageCropView.h"
#include "capture/model/PhotoSource.h"
#include "capture/model/RicherPhotoSource.h"
#include "capture/motion/KXMotionManagerHelper.h"
#include "capture/photo/BlurredImageVerifier.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/screen/KXImageCropController.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXLoadingViewManager.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/CMMotionManager.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImagePickerController.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseViewController.h"
#include "support/CameraHomeFixture.h"
#include "support/TestSandbox.h"
#include "support/SettleEventStore.h"
#include "support/CloseAlerts.h"

namespace kelvo {
namespace {

constexpr const char* kEditTips = "一次只裁剪一道题，\n才可以搜到答案哦~";

// What the manager told its screen, in order.
class Screen : public PhotoManagerDelegate {
 public:
  explicit Screen(bool richer = true) : richer_(richer) {}
  bool respondsToRicherPhotoSource() const override { return richer_; }
  void photoManagerDidFinishedPickImage(PhotoManager&, const std::shared_ptr<PhotoSource>& photo) override {
    calls.push_back("plain");
    plain.push_back(photo);
  }
  void photoManagerDidFinishedPickRicherPhotoSource(PhotoManager&,
                                                    const std::shared_ptr<RicherPhotoSource>& photo) override {
    calls.push_back("richer");
    richer.push_back(photo);
  }
  void photoManagerDidCancel(PhotoManager&) override { calls.push_back("cancel"); }

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<PhotoSource>> plain;
  std::vector<std::shared_ptr<RicherPhotoSource>> richer;

 private:
  bool richer_;
};

std::shared_ptr<BlurVerifyConfig> blurConfig(bool on, std::int64_t threshold, std::int64_t maxFailed) {
  auto config = std::make_shared<BlurVerifyConfig>();
  config->blurVerifySwitch = on;
  config->blurThreshold = threshold;
  config->blurMaxFailedTime = maxFailed;
  return config;
}

CMDeviceMotion held(CMAcceleration gravity) { return {gravity, {0, 0, 0}}; }
const CMAcceleration kUpright{0, -1, 0};
const CMAcceleration kLandscapeLeft{-1, 0, 0};

class PhotoManagerTest : public testing::CameraHomeFixture {
 protected:
  void SetUp() override {
    ::setenv("TZ", "Asia/Shanghai", 1);
    CameraHomeFixture::SetUp();
    DailyMarkManager::sharedManager()->initData();
  }

  // The manager as the home page sets it up.
  std::shared_ptr<PhotoManager> homeManager(const std::shared_ptr<Screen>& screen) {
    auto manager = PhotoManager::initWithDelegate(screen, home_);
    manager->setForQuestionOrAnswer(true);
    manager->setForQuestion(true);
    manager->setIsDismissWithAnimation(false);
    manager->setNeedLandscape(true);
    manager->setEditingTipsText(kEditTips);
    return manager;
  }

  static void settle(double seconds = 0.5) {
    RunLoop::main().advance(seconds);
    RunLoop::main().runUntil([] { return false; }, 0.05);
  }
  // The camera the manager presented, with its session running.
  std::shared_ptr<KXCameraController> openCamera(PhotoManager& manager) {
    manager.show();
    settle();
    auto camera = manager.customCameraController();
    EXPECT_TRUE(camera);
    if (!camera) return nullptr;
    camera->stillImageSnaperController()->deviceManager()->waitForSessionQueue();
    EXPECT_TRUE(waitFor([&] {
      return camera->stillImageSnaperController()->deviceManager()->isSessionRunningAndDeviceAuthorized();
    }));
    return camera;
  }

  static std::shared_ptr<KXImageCropController> cropScreen(const std::shared_ptr<KXCameraController>& camera) {
    return std::dynamic_pointer_cast<KXImageCropController>(camera->topViewController());
  }

  // Snaps and waits for the crop screen.
  std::shared_ptr<KXImageCropController> snap(const std::shared_ptr<KXCameraController>& camera) {
    auto snaper = camera->stillImageSnaperController();
    EXPECT_TRUE(snaper->buttonSnap()->isEnabled());
    UIEventSimulator::tapView(snaper->buttonSnap());
    EXPECT_TRUE(waitFor([&] { return cropScreen(camera) != nullptr; }));
    settle();
    return cropScreen(camera);
  }

  static std::shared_ptr<KXAlertView> keyAlert() { return KXAlertViewManager::shareManager()->keyAlertView(); }
  // The blur step's events logged from the `from`th event on.
  static std::vector<std::string> blurEvents(std::size_t from = 0) {
    std::vector<std::string> ids;
    const auto& events = KXUMSAgent::getInstance()->events();
    for (std::size_t i = from; i < events.size(); ++i) {
      const auto& e = events[i];
      if (e.eventId.rfind("470", 0) == 0) ids.push_back(e.eventId + "/" + e.label);
    }
    return ids;
  }
};

TEST_F(PhotoManagerTest, TheMainRoadFromTheHomeCameraToACroppedLevelledPhoto) {
  // Held upright, then turned to landscape-left.
  CMMotionManager::setRecordedSamples({held(kUpright), held(kUpright), held(kLandscapeLeft)});
  auto screen = std::make_shared<Screen>();
  auto manager = homeManager(screen);
  manager->setBlurredImageVerifierForTesting(std::make_shared<BlurredImageVerifier>(blurConfig(true, 0, 5)));
  auto camera = openCamera(*manager);
  ASSERT_TRUE(camera);
  auto snaper = camera->stillImageSnaperController();
  EXPECT_EQ(home_->presentedViewController(), camera);
  EXPECT_TRUE(camera->isNavigationBarHidden());

  // A fresh installation: the guide lies over the viewfinder, and is not
  // shown again even though its movie never played.
  auto overlay = std::dynamic_pointer_cast<KXCameraOverlayView>(camera->overlayView());
  ASSERT_TRUE(overlay);
  ASSERT_TRUE(overlay->userGuideView());
  EXPECT_EQ(overlay->userGuideView()->superview(), overlay);
  EXPECT_EQ(overlay->superview(), camera->view());
  EXPECT_EQ(UserDefaults::standardUserDefaults()->objectForKey(KXCameraOverlayView::kFirstTakePhotoKey), Value(0));
  EXPECT_EQ(snaper->labelTips()->text(), PhotoManager::kCameraTipsText);

  // Upright: the hint shows and snapping is off.
  ASSERT_TRUE(waitFor([&] { return snaper->deviceOrientation() == 1; }));
  EXPECT_TRUE(snaper->isPortrait());
  EXPECT_EQ(snaper->viewPleaseLandscape()->superview(), snaper->view());
  EXPECT_DOUBLE_EQ(snaper->viewPleaseLandscape()->alpha(), 1);
  EXPECT_FALSE(snaper->buttonSnap()->isEnabled());

  // Landscape-left: the controls turn a quarter and snapping is back.
  ASSERT_TRUE(waitFor([&] { return snaper->deviceOrientation() == 3; }));
  settle(KXStillImageSnaperController::kHintFadeSeconds);
  EXPECT_FALSE(snaper->isPortrait());
  EXPECT_TRUE(snaper->buttonSnap()->isEnabled());
  EXPECT_NEAR(std::atan2(snaper->buttonSnap()->transform().b, snaper->buttonSnap()->transform().a),
              std::numbers::pi / 2, 1e-9);
  EXPECT_EQ(snaper->viewPleaseLandscape()->superview(), nullptr);

  // Touching the guide plays its movie; the guide goes when the movie ends.
  UIEventSimulator::tapView(overlay->userGuideView());
  ASSERT_TRUE(overlay->userGuideView()->moviePlayer());
  settle(1);
  EXPECT_EQ(camera->overlayView(), overlay);
  ASSERT_TRUE(waitFor([&] { return camera->overlayView() == nullptr; }));
  EXPECT_EQ(overlay->superview(), nullptr);

  auto crop = snap(camera);
  ASSERT_TRUE(crop);
  EXPECT_TRUE(snaper->isFromCamera());
  EXPECT_EQ(crop->editTipsText(), kEditTips);
  EXPECT_EQ(crop->orientationWhenSnap(), 3);
  // The page leans 7° clockwise: the crop screen opens turned back by it.
  EXPECT_NEAR(crop->initialRotation(), -7 * std::numbers::pi / 180, std::numbers::pi / 180);
  // The landscape page shows as the phone was held: turned a quarter on
  // the upright screen.
  const CGSize photoSize = crop->image()->size();
  EXPECT_EQ(photoSize, CGSizeMake(400, 600));
  EXPECT_EQ(crop->image()->imageOrientation(), UIImageOrientation::Right);

  // The crop screen's buttons can be touched although they stand turned.
  ASSERT_TRUE(UIEventSimulator::tapView(crop->buttonConfirm()));
  ASSERT_TRUE(waitFor([&] { return !screen->calls.empty(); }));
  settle();
  ASSERT_EQ(screen->calls, std::vector<std::string>{"richer"});
  const auto& result = screen->richer[0];
  ASSERT_TRUE(result->photoSource());
  ASSERT_TRUE(result->photoSource()->image());
  EXPECT_TRUE(result->isFromCamera());
  EXPECT_EQ(result->cropRect(), crop->cropView()->cropRect());
  EXPECT_EQ(result->photoSource()->blurredType(), 1);
  EXPECT_GT(result->photoSource()->blurredScore(), 0);
  EXPECT_EQ(blurEvents(), std::vector<std::string>{"4703/4703"});
  EXPECT_FALSE(home_->presentedViewController());
  EXPECT_FALSE(KXLoadingViewManager::shareManager()->keyLoadingView());

  // The second camera comes without the guide.
  auto again = openCamera(*manager);
  ASSERT_TRUE(again);
  EXPECT_NE(again, camera);
  EXPECT_FALSE(again->overlayView());
}

TEST_F(PhotoManagerTest, TheBlurSettingsDecideTypeScoreEventAndWhereTheCameraStands) {
  // Not the first photo of the installation: no guide over the camera.
  UserDefaults::standardUserDefaults()->setInteger(0, KXCameraOverlayView::kFirstTakePhotoKey);
  CMMotionManager::setRecordedSamples({held(kLandscapeLeft)});
  struct Row {
    const char* name;
    std::shared_ptr<BlurVerifyConfig> config;
    std::int64_t failuresToday;
    int alertButton;  // -1: no alert expected
    bool delivered;
    std::int64_t type;
    bool scored;
    std::vector<std::string> events;
  };
  const std::vector<Row> rows = {
      {"check off", blurConfig(false, 101, 5), 0, -1, true, 0, false, {}},
      {"clear", blurConfig(true, 0, 5), 0, -1, true, 1, true, {"4703/4703"}},
      {"blurred, then upload", blurConfig(true, 101, 5), 0, 1, true, 3, true, {"4702/4702"}},
      {"blurred, then retake", blurConfig(true, 101, 5), 0, 0, false, 0, true, {"4701/4701"}},
      {"today's limit reached", blurConfig(true, 101, 2), 2, -1, true, 4, true, {"4704/4704"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t eventsBefore = KXUMSAgent::getInstance()->events().size();
    DailyMarkManager::sharedManager()->setDailyBlurVerifyFailedTimes(row.failuresToday);
    auto screen = std::make_shared<Screen>();
    auto manager = homeManager(screen);
    manager->setBlurredImageVerifierForTesting(std::make_shared<BlurredImageVerifier>(row.config));
    auto camera = openCamera(*manager);
    ASSERT_TRUE(camera);
    ASSERT_TRUE(waitFor([&] { return camera->stillImageSnaperController()->buttonSnap()->isEnabled(); }));
    auto crop = snap(camera);
    ASSERT_TRUE(crop);
    UIEventSimulator::tapView(crop->buttonConfirm());
    if (row.alertButton >= 0) {
      ASSERT_TRUE(waitFor([] { return keyAlert() != nullptr; }));
      EXPECT_EQ(keyAlert()->titleLabel()->text(), PhotoManager::kBlurredTitle);
      // The question stands alone: the crop's waiting view is gone.
      EXPECT_FALSE(KXLoadingViewManager::shareManager()->keyLoadingView());
      EXPECT_EQ(UIScreenProbe::findViewWithText(PhotoManager::kWaitTitle), nullptr);
      ASSERT_EQ(keyAlert()->buttonsAry().size(), 2U);
      EXPECT_EQ(keyAlert()->buttonsAry()[0]->titleForState(UIControlStateNormal), std::string(PhotoManager::kRetakeButton));
      UIEventSimulator::tapView(keyAlert()->buttonsAry()[static_cast<std::size_t>(row.alertButton)]);
    }
    waitFor([&] { return !screen->calls.empty() || cropScreen(camera) == nullptr; });
    settle();
    EXPECT_EQ(blurEvents(eventsBefore), row.events);
    if (row.delivered) {
      ASSERT_EQ(screen->calls, std::vector<std::string>{"richer"});
      const auto& photo = screen->richer[0]->photoSource();
      EXPECT_EQ(photo->blurredType(), row.type);
      EXPECT_EQ(photo->blurredScore() > 0, row.scored);
      EXPECT_FALSE(home_->presentedViewController());
    } else {
      // Back at a live viewfinder, ready for another snap.
      EXPECT_TRUE(screen->calls.empty());
      EXPECT_EQ(home_->presentedViewController(), camera);
      EXPECT_EQ(camera->topViewController(), camera->stillImageSnaperController());
      EXPECT_TRUE(camera->stillImageSnaperController()->buttonSnap()->isEnabled());
      EXPECT_FALSE(camera->stillImageSnaperController()->stillImage());
      home_->dismissViewControllerAnimated(false);
      settle();
    }
    EXPECT_FALSE(KXLoadingViewManager::shareManager()->keyLoadingView());
  }
}

TEST_F(PhotoManagerTest, EveryTakeWithTheSameManagerIsANewPhoto) {
  // Not the first photo of the installation: no guide over the camera.
  UserDefaults::standardUserDefaults()->setInteger(0, KXCameraOverlayView::kFirstTakePhotoKey);
  CMMotionManager::setRecordedSamples({held(kLandscapeLeft)});
  auto screen = std::make_shared<Screen>(false);
  auto manager = homeManager(screen);
  manager->setBlurredImageVerifierForTesting(std::make_shared<BlurredImageVerifier>(blurConfig(false, 0, 5)));
  for (int take = 0; take < 2; ++take) {
    auto camera = openCamera(*manager);
    ASSERT_TRUE(camera);
    ASSERT_TRUE(waitFor([&] { return camera->stillImageSnaperController()->buttonSnap()->isEnabled(); }));
    auto crop = snap(camera);
    ASSERT_TRUE(crop);
    UIEventSimulator::tapView(crop->buttonConfirm());
    ASSERT_TRUE(waitFor([&] { return screen->plain.size() == static_cast<std::size_t>(take + 1); }));
    settle();
  }
  // Only the plain callback: the cropped picture, unchecked.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"plain", "plain"}));
  EXPECT_NE(screen->plain[0], screen->plain[1]);
  EXPECT_EQ(screen->plain[1]->blurredType(), 0);
  EXPECT_EQ(screen->plain[1]->blurredScore(), 0);
  ASSERT_TRUE(screen->plain[1]->image());
}

// ---- The sheet ----

std::string writePicture(const std::string& name, std::size_t width, std::size_t height) {
  auto jpeg = ImageCodec::encodeJpeg(*CGImage::create(width, height, Bytes(width * height * 4, 0xd0)), 0.5, 1);
  EXPECT_TRUE(jpeg.ok());
  const std::string path = testing::sandboxRoot() + "/" + name;
  EXPECT_TRUE(Files::writeAtomically(path, *jpeg).ok());
  return path;
}

TEST_F(PhotoManagerTest, AnAlbumPhotoFromTheSheetIsScaledThenCropped) {
  struct Row {
    const char* name;
    std::size_t width, height;
    CGSize atCrop;
  };
  const Row rows[] = {
      {"large landscape", 3264, 2448, {1440, 1080}},
      {"large portrait", 2448, 3264, {810, 1080}},
      {"small: never enlarged", 800, 600, {800, 600}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UIImagePickerController::setImageFile(writePicture(std::string(row.name) + ".jpg", row.width, row.height));
    auto screen = std::make_shared<Screen>();
    auto manager = PhotoManager::initWithDelegate(screen, home_);
    manager->show();
    settle();
    ASSERT_TRUE(manager->actionSheet()->isVisible());
    EXPECT_EQ(manager->actionSheet()->buttonTitleAtIndex(0), PhotoManager::kTakePhotoTitle);
    EXPECT_EQ(manager->actionSheet()->buttonTitleAtIndex(1), PhotoManager::kAlbumTitle);
    EXPECT_EQ(manager->actionSheet()->buttonTitleAtIndex(2), PhotoManager::kCancelTitle);
    manager->actionSheet()->tapButtonAtIndex(1);
    settle();
    auto picker = manager->imagePickerController();
    ASSERT_EQ(home_->presentedViewController(), picker);
    EXPECT_EQ(picker->sourceType(), UIImagePickerControllerSourceType::PhotoLibrary);
    ASSERT_TRUE(picker->pick());
    settle();
    auto crop = std::dynamic_pointer_cast<KXImageCropController>(picker->topViewController());
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->image()->size(), row.atCrop);
    EXPECT_TRUE(picker->isNavigationBarHidden());
    UIEventSimulator::tapView(crop->buttonConfirm());
    ASSERT_TRUE(waitFor([&] { return !screen->calls.empty(); }));
    settle();
    ASSERT_EQ(screen->calls, std::vector<std::string>{"richer"});
    EXPECT_FALSE(screen->richer[0]->isFromCamera());
    EXPECT_EQ(screen->richer[0]->photoSource()->blurredType(), 0);
    EXPECT_FALSE(home_->presentedViewController());
    EXPECT_FALSE(picker->isNavigationBarHidden());
  }
}

TEST_F(PhotoManagerTest, AHeadPictureComesThroughThePlainCallbackAsTheEditorsSquare) {
  UIImagePickerController::setImageFile(writePicture("head.jpg", 400, 300));
  auto screen = std::make_shared<Screen>(true);
  auto manager = PhotoManager::initWithDelegate(screen, home_);
  manager->setForUserHead(true);
  manager->show();
  settle();
  manager->actionSheet()->tapButtonAtIndex(1);
  settle();
  auto picker = manager->imagePickerController();
  EXPECT_TRUE(picker->allowsEditing());
  ASSERT_TRUE(picker->pick());
  settle();
  ASSERT_EQ(screen->calls, std::vector<std::string>{"plain"});
  EXPECT_EQ(screen->plain[0]->image()->size(), CGSizeMake(300, 300));
  EXPECT_EQ(screen->plain[0]->blurredType(), 0);
  EXPECT_FALSE(home_->presentedViewController());
}

TEST_F(PhotoManagerTest, NothingChosenIsOneCancel) {
  struct Row {
    const char* name;
    bool cameraAvailable;
    bool forQuestion;
    std::int64_t sheetButton;  // for the sheet rows
    bool noCameraAlert;
  };
  const Row rows[] = {
      {"no camera, own camera", false, true, -1, true},
      {"no camera, sheet's take photo", false, false, 0, true},
      {"the sheet's cancel", true, false, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, row.cameraAvailable);
    auto screen = std::make_shared<Screen>();
    auto manager = PhotoManager::initWithDelegate(screen, home_);
    manager->setForQuestion(row.forQuestion);
    manager->show();
    if (row.sheetButton >= 0) manager->actionSheet()->tapButtonAtIndex(row.sheetButton);
    settle();
    EXPECT_EQ(screen->calls, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(home_->presentedViewController());
    if (row.noCameraAlert) {
      ASSERT_TRUE(keyAlert());
      EXPECT_EQ(keyAlert()->titleLabel()->text(), PhotoManager::kNoCameraTitle);
      ASSERT_EQ(keyAlert()->buttonsAry().size(), 1U);
      keyAlert()->dismissWithButtonIndex(0);
      settle();
    }
    EXPECT_FALSE(keyAlert());
  }
}

TEST_F(PhotoManagerTest, DismissByTheOwnerClosesTheSheetWithoutACallback) {
  auto screen = std::make_shared<Screen>();
  auto manager = PhotoManager::initWithDelegate(screen, home_);
  manager->show();
  ASSERT_TRUE(manager->actionSheet()->isVisible());
  manager->dismiss();
  settle();
  EXPECT_FALSE(manager->actionSheet()->isVisible());
  EXPECT_FALSE(manager->viewController());
  EXPECT_TRUE(screen->calls.empty());
}

}  // namespace
}  // namespace kelvo
