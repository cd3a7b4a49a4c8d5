/*
 * Exercises the still-image viewfinder by presenting a camera controller on the home-screen
 * fixture and driving it with a scripted capture device, recorded motion samples, simulated taps
 * and a manually advanced run loop. open() builds the camera, hands it the shared Taker as
 * delegate, presents it and waits until the permission answer and the session queue's work have
 * landed; only then are the snap button, focus view and device state meaningful. Each test then
 * checks one path: permission refused, tap-to-focus, refusal while focusing, failed or undecodable
 * captures, orientation tagging, crop cancel, album picks, the torch, backgrounding and cancel.
 */
#include "capture/camera/KXStillImageSnaperController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/manager/TipsEventManager.h"
#include "analytics/KXUMSAgent.h"
#include "capture/camera/KXCameraController.h"
#include "capture/camera/KXCaptureDeviceManager.h"
#include "capture/camera/KXCaptureVideoPreviewView.h"
#include "capture/camera/KXStillImageFocusView.h"
#include "capture/motion/KXMotionManagerHelper.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/screen/KXImageCropController.h"
#include "kit/modal/KXLoadingViewManager.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/CMMotionManager.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImagePickerController.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseViewController.h"
#include "support/CameraHomeFixture.h"
#include "support/TestSandbox.h"
#include "support/SettleEventStore.h"
#include "support/CloseAlerts.h"

namespace kelvo {
namespace {

// Takes every photo without asking.
class Taker : public KXCameraControllerDelegate {
 public:
  // Keeps every media info the camera delivers, in order, so a test can read the edited image's
  // orientation tag and the isFromCamera flag once the crop is confirmed.
  void cameraControllerDidFinishPickingMediaWithInfo(KXCameraController&, const KXCameraMediaInfo& info) override {
    taken.push_back(info);
  }
  // Counted rather than flagged, so the cancel test can check the delegate is told exactly once.
  void cameraControllerDidCancel(KXCameraController&) override { ++cancels; }
  std::vector<KXCameraMediaInfo> taken;
  int cancels = 0;
};

// Builds a motion sample from gravity alone, the second part all zeros; in these tests gravity
// along negative x reads as orientation 3 and positive x as 4.
CMDeviceMotion held(CMAcceleration gravity) { return {gravity, {0, 0, 0}}; }

class ViewfinderTest : public testing::CameraHomeFixture {
 protected:
  void SetUp() override {
    CameraHomeFixture::SetUp();
    // Every test starts with the phone held landscape-left unless it records other samples before
    // calling open().
    CMMotionManager::setRecordedSamples({held({-1, 0, 0})});
  }
  // The camera goes before its window.
  void dropScreens() override { camera_.reset(); }

  // A camera presented on the home screen, its permission answered.
  std::shared_ptr<KXStillImageSnaperController> open(bool needLandscape = false) {
    // A new camera each call; the orientation test calls open() once per row, and each call
    // replaces camera_.
    camera_ = KXCameraController::create();
    // Whatever taker_ holds at this moment receives the results, so a test that swaps taker_ must
    // do it before open().
    camera_->setCameraDelegate(taker_);
    camera_->setNeedLandscape(needLandscape);
    home_->presentViewController(camera_, false);
    auto snaper = camera_->stillImageSnaperController();
    // The session queue is drained both before and after the permission wait, so work queued in
    // answer to the permission also finishes before the test looks.
    snaper->deviceManager()->waitForSessionQueue();
    waitFor([] {
      return AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo) != AVAuthorizationStatus::NotDetermined;
    });
    snaper->deviceManager()->waitForSessionQueue();
    // Gives the presentation and its first layout time to settle on the manual clock.
    RunLoop::main().advance(0.4);
    // The predicate never holds, so this simply spins the main loop for the full 0.05 seconds.
    RunLoop::main().runUntil([] { return false; }, 0.05);
    return snaper;
  }

  std::shared_ptr<KXImageCropController> cropScreen() const {
    // Null while the viewfinder itself is on top, which the tests read as no crop screen shown.
    return std::dynamic_pointer_cast<KXImageCropController>(camera_->topViewController());
  }

  std::shared_ptr<Taker> taker_ = std::make_shared<Taker>();
  std::shared_ptr<KXCameraController> camera_;
};

TEST_F(ViewfinderTest, WithoutPermissionTheAlertShowsAndSnappingStaysOff) {
  // The scripted device refuses access, so the permission alert must appear.
  AVCaptureDevice::setAccessScript(AVAccessScript::Refuse);
  auto snaper = open();
  ASSERT_TRUE(waitFor([] { return !UIAlertView::visibleAlertViews().empty(); }));
  EXPECT_EQ(UIAlertView::visibleAlertViews()[0]->title(), KXCaptureDeviceManager::kPermissionAlertTitle);
  // Landscape-left, which would allow snapping.
  ASSERT_TRUE(waitFor([&] { return snaper->deviceOrientation() == 3; }));
  // Without permission the snap button stays off even though the orientation alone would allow it.
  EXPECT_FALSE(snaper->buttonSnap()->isEnabled());
}

TEST_F(ViewfinderTest, ATapFocusesAndExposesWhereItLandsAndTheIndicatorFollows) {
  auto snaper = open();
  // The snap button turning on is the tests' sign that permission, session and orientation are all
  // ready.
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  const CGPoint corner = CGPointMake(12, 12);
  // The tap must be followed by a session-queue drain, because the device is configured there.
  UIEventSimulator::tapAtPoint(snaper->viewPreview(), corner);
  snaper->deviceManager()->waitForSessionQueue();
  EXPECT_EQ(snaper->viewFocus()->center(), corner);
  // The preview stands upright, so the screen's top left is the picture's
  // bottom left in the camera's own axes (landscape, home button right).
  const CGPoint focus = device_->focusPointOfInterest();
  EXPECT_LT(focus.x, 0.1);
  EXPECT_GT(focus.y, 0.9);
  EXPECT_EQ(device_->exposurePointOfInterest(), focus);
  // AutoFocus with subject-area monitoring on is what lets changeSubjectArea() below trigger the
  // refocus at the centre.
  EXPECT_EQ(device_->focusMode(), AVCaptureFocusMode::AutoFocus);
  EXPECT_TRUE(device_->isSubjectAreaChangeMonitoringEnabled());
  EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, KXStillImageSnaperController::kTapFocusEventId);

  // A change of scene focuses at the centre again.
  device_->changeSubjectArea();
  waitFor([&] { return device_->focusPointOfInterest() == CGPointMake(0.5, 0.5); });
  // The refocus is applied on the session queue, so it is drained before the point is checked.
  snaper->deviceManager()->waitForSessionQueue();
  EXPECT_EQ(device_->focusPointOfInterest(), CGPointMake(0.5, 0.5));
}

TEST_F(ViewfinderTest, ASnapWhileFocusingIsRefusedWithTheRedIndicatorAndWarning) {
  auto snaper = open();
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  // Focusing now takes 2 seconds, so the snap tap below lands while the device is still adjusting.
  device_->setFocusingTime(2);
  UIEventSimulator::tapAtPoint(snaper->viewPreview(), CGPointMake(160, 200));
  snaper->deviceManager()->waitForSessionQueue();
  ASSERT_TRUE(waitFor([&] { return snaper->deviceManager()->isAdjustingFocus(); }));
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonSnap()));
  // A refused snap shows no loading view and leaves the button enabled, so the user can try again
  // at once.
  EXPECT_EQ(snaper->viewFocus()->state(), KXStillImageFocusView::Failed);
  EXPECT_FALSE(snaper->viewWaringContent()->isHidden());
  EXPECT_FALSE(KXLoadingViewManager::shareManager()->keyLoadingView());
  EXPECT_TRUE(snaper->buttonSnap()->isEnabled());
  RunLoop::main().advance(0.05);
  // The warning is fully shown after 0.05 seconds and hidden after a further 1.2.
  EXPECT_DOUBLE_EQ(snaper->viewWaringContent()->alpha(), 1);
  RunLoop::main().advance(1.2);
  EXPECT_TRUE(snaper->viewWaringContent()->isHidden());
  EXPECT_FALSE(cropScreen());
}

TEST_F(ViewfinderTest, AFailedCaptureGivesTheViewfinderBack) {
  auto snaper = open();
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  // The scripted device now reports every capture as failed.
  device_->setFailsCapture(true);
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonSnap()));
  // While a capture is outstanding the button is off and the loading view is up; both must be
  // undone when the failure returns.
  EXPECT_FALSE(snaper->buttonSnap()->isEnabled());
  EXPECT_TRUE(KXLoadingViewManager::shareManager()->keyLoadingView());
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  EXPECT_FALSE(snaper->loadingView());
  EXPECT_FALSE(cropScreen());
  // Motion notifications run again.
  EXPECT_TRUE(KXMotionManagerHelper::shareHelper()->motionManager());
}

TEST_F(ViewfinderTest, AnUndecodablePictureShowsTheFailureAndSnappingWorksAgain) {
  // A JPEG cut short: it starts like one, and no decoder makes a picture of
  // it.
  const auto whole = Files::read(testing::fixturePath("quality/photo-1920x1080.jpg"));
  ASSERT_TRUE(whole.ok());
  const std::string cut = Sandbox::tmpPath() + "/cut.jpg";
  // Keeps only the first 300 bytes of a real JPEG fixture.
  ASSERT_TRUE(Files::writeAtomically(cut, Bytes(whole->begin(), whole->begin() + 300)).ok());
  auto snaper = open();
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  device_->setImageFile(cut);
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonSnap()));
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  EXPECT_EQ(snaper->viewFocus()->state(), KXStillImageFocusView::Failed);
  EXPECT_FALSE(snaper->viewWaringContent()->isHidden());
  EXPECT_FALSE(snaper->loadingView());
  EXPECT_FALSE(cropScreen());

  device_->setImageFile(testing::fixturePath("quality/page-plus7.png"));
  // Longer than the 1.25 seconds the warning took to hide in the earlier test, so the second snap
  // starts from a quiet viewfinder.
  RunLoop::main().advance(1.5);
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonSnap()));
  EXPECT_TRUE(waitFor([&] { return cropScreen() != nullptr; }));
}

TEST_F(ViewfinderTest, HowThePhoneIsHeldTurnsTheControlsAndTagsThePhoto) {
  struct Row {
    const char* name;
    CMAcceleration gravity;
    int orientation;
    UIImageOrientation tagged;
  };
  // Each row maps a held gravity to the controller's orientation number and the tag on the
  // delivered image; for instance gravity (1, 0, 0) gives orientation 4 and an image tagged Down.
  const Row rows[] = {
      {"landscape-left", {-1, 0, 0}, 3, UIImageOrientation::Up},
      {"landscape-right", {1, 0, 0}, 4, UIImageOrientation::Down},
      {"upright, landscape not required", {0, -1, 0}, 1, UIImageOrientation::Right},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CMMotionManager::setRecordedSamples({held(row.gravity)});
    // A fresh Taker per row, so taken[0] is always this row's photo.
    taker_ = std::make_shared<Taker>();
    auto snaper = open();
    ASSERT_TRUE(waitFor([&] { return snaper->deviceOrientation() == row.orientation; }));
    ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
    ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonSnap()));
    ASSERT_TRUE(waitFor([&] { return cropScreen() != nullptr; }));
    // The crop screen is handed the orientation that held at the moment of the snap.
    EXPECT_EQ(cropScreen()->orientationWhenSnap(), row.orientation);
    RunLoop::main().advance(0.5);
    ASSERT_TRUE(UIEventSimulator::tapView(cropScreen()->buttonConfirm()));
    ASSERT_TRUE(waitFor([&] { return !taker_->taken.empty(); }));
    EXPECT_EQ(taker_->taken[0].editedImage->imageOrientation(), row.tagged);
    EXPECT_TRUE(taker_->taken[0].isFromCamera);
    // Dismissing the camera leaves the home screen clear for the next row's presentation.
    home_->dismissViewControllerAnimated(false);
    RunLoop::main().advance(0.5);
  }
}

TEST_F(ViewfinderTest, ThePhoneLyingFlatKeepsALandscapeAndTurnsOthersToLandscapeLeft) {
  auto snaper = open();
  struct Row {
    int from;
    int after;
  };
  // Setting 0 (lying flat) keeps a landscape 3 or 4 as it was and turns 1 or 2 into 3.
  const Row rows[] = {{4, 4}, {3, 3}, {1, 3}, {2, 3}};
  for (const Row& row : rows) {
    snaper->setDeviceOrientation(row.from);
    snaper->setDeviceOrientation(0);
    EXPECT_EQ(snaper->deviceOrientation(), row.after) << "from " << row.from;
  }
}

TEST_F(ViewfinderTest, CancellingTheCropReturnsToALiveViewfinder) {
  // Landscape is required here, unlike the default open().
  auto snaper = open(true);
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonSnap()));
  ASSERT_TRUE(waitFor([&] { return cropScreen() != nullptr; }));
  RunLoop::main().advance(0.5);
  ASSERT_TRUE(UIEventSimulator::tapView(cropScreen()->buttonCancel()));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(camera_->topViewController(), snaper);
  // Cancelling the crop drops the snapped picture and leaves snapping enabled.
  EXPECT_FALSE(snaper->stillImage());
  EXPECT_TRUE(snaper->buttonSnap()->isEnabled());
  EXPECT_TRUE(taker_->taken.empty());
  EXPECT_TRUE(KXMotionManagerHelper::shareHelper()->motionManager());
}

TEST_F(ViewfinderTest, AnAlbumPhotoInsideTheCameraIsNotFromTheCamera) {
  auto snaper = open(true);
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonPhotoLibrary()));
  RunLoop::main().advance(0.5);
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(snaper->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_FALSE(picker->allowsEditing());
  // The picker hands back a photo as if the user chose one.
  ASSERT_TRUE(picker->pick());
  ASSERT_TRUE(waitFor([&] { return cropScreen() != nullptr; }));
  // An album photo reaches the crop screen with orientation 1.
  EXPECT_EQ(cropScreen()->orientationWhenSnap(), 1);
  // Asked to hold the phone sideways again.
  EXPECT_EQ(snaper->deviceOrientation(), 1);
  EXPECT_TRUE(snaper->isPortrait());
  RunLoop::main().advance(0.5);
  ASSERT_TRUE(UIEventSimulator::tapView(cropScreen()->buttonConfirm()));
  ASSERT_TRUE(waitFor([&] { return !taker_->taken.empty(); }));
  EXPECT_FALSE(taker_->taken[0].isFromCamera);
  RunLoop::main().advance(0.5);
  EXPECT_FALSE(home_->presentedViewController());
}

TEST_F(ViewfinderTest, TheFlashButtonSwitchesTheTorchAndLogsOnlySwitchingOn) {
  auto snaper = open();
  ASSERT_TRUE(waitFor([&] { return !snaper->buttonFlash()->isHidden(); }));
  // Counts every logged torch event, whether it was logged before or during this test.
  const auto countOn = [] {
    int n = 0;
    for (const auto& e : KXUMSAgent::getInstance()->events()) n += e.eventId == KXStillImageSnaperController::kTorchEventId;
    return n;
  };
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonFlash()));
  snaper->deviceManager()->waitForSessionQueue();
  EXPECT_TRUE(device_->isTorchActive());
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonFlash()));
  snaper->deviceManager()->waitForSessionQueue();
  EXPECT_FALSE(device_->isTorchActive());
  // Two taps switch the torch on and off, yet only the switch on is logged.
  EXPECT_EQ(countOn(), 1);
}

TEST_F(ViewfinderTest, TheSessionStopsInTheBackgroundAndRunsAgainInTheForeground) {
  auto snaper = open();
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  auto application = UIApplication::sharedApplication();
  // Resigning active precedes entering the background, the same order the system uses; the session
  // stops and the motion manager is released.
  application->simulateResignActive();
  application->simulateEnterBackground();
  snaper->deviceManager()->waitForSessionQueue();
  ASSERT_TRUE(waitFor([&] { return !snaper->deviceManager()->isSessionRunningAndDeviceAuthorized(); }));
  EXPECT_FALSE(KXMotionManagerHelper::shareHelper()->motionManager());
  application->simulateEnterForeground();
  application->simulateBecomeActive();
  // Coming back must restart both the session and the motion manager before the snap button turns
  // on again.
  snaper->deviceManager()->waitForSessionQueue();
  ASSERT_TRUE(waitFor([&] { return snaper->buttonSnap()->isEnabled(); }));
  EXPECT_TRUE(snaper->deviceManager()->isSessionRunningAndDeviceAuthorized());
  EXPECT_TRUE(KXMotionManagerHelper::shareHelper()->motionManager());
}

TEST_F(ViewfinderTest, CancelTellsTheDelegateOnceAndCloses) {
  open();
  // The return value of open() is ignored; the same snaper is fetched from the camera instead.
  auto snaper = camera_->stillImageSnaperController();
  ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonCancel()));
  // Gives the dismissal time to finish before the home screen is checked.
  RunLoop::main().advance(0.5);
  EXPECT_EQ(taker_->cancels, 1);
  EXPECT_FALSE(home_->presentedViewController());
}

}  // namespace
}  // namespace kelvo
