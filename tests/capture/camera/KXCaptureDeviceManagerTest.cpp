/*
 * Tests the capture device manager, first on how it picks a session preset from the machine
 * string. It is then run against a fake camera on a manual clock, covering setup, permission and
 * running-state notices, torch memory, focusing, still capture and restart after a runtime error.
 * The manager does its device work on its own session queue, so each test calls
 * waitForSessionQueue before checking device state. Results posted back to main are pumped through
 * the main run loop. The fixture starts each test with one back camera that returns the 16×12 JPEG
 * fixture and takes 0.3 s to focus, on a machine given the 1920×1080 preset.
 */
#include "capture/camera/KXCaptureDeviceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVCaptureDeviceInput.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/media/AVCaptureStillImageOutput.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIAlertView.h"
#include "support/TestSandbox.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// Whole major model number: "iPhone10,1" has major 10, which is 5 or more, so it gets 1080p.
// Reading only its first digit would give 1, and 720p. iPads, strings with no number and
// non-device names all get 720p.
TEST(KXCaptureDeviceManager, ChoosesThePresetFromTheWholeMajorModelNumber) {
  struct Case {
    const char* machine;
    const char* preset;
  };
  const Case cases[] = {
      {"iPhone4,1", AVCaptureSessionPreset1280x720},
      {"iPhone5,2", AVCaptureSessionPreset1920x1080},
      {"iPhone6,2", AVCaptureSessionPreset1920x1080},
      {"iPhone10,1", AVCaptureSessionPreset1920x1080},
      {"iPad4,1", AVCaptureSessionPreset1280x720},
      {"iPad13,4", AVCaptureSessionPreset1280x720},
      {"iPhone", AVCaptureSessionPreset1280x720},
      {"iPhone,5", AVCaptureSessionPreset1280x720},
      {"x86_64", AVCaptureSessionPreset1280x720},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KXCaptureDeviceManager::sessionPresetForMachine(c.machine), c.preset) << c.machine;
  }
}

class CaptureDeviceManagerTest : public ::testing::Test {
 protected:
  // Device registry state is reset first so cameras, scripts and failure flags from an earlier
  // test do not carry over.
  void SetUp() override {
    installManualClock();
    AVCaptureDevice::resetForTesting();
    // This machine string gets the 1920×1080 preset, which the setup test checks.
    DeviceFacts::sharedFacts()->setMachine("iPhone10,1");
    // A 16×12 image of one grey (0x60) at quality 0.8, encoded once. The camera returns it, and
    // capture results are compared against it.
    auto jpeg = ImageCodec::encodeJpeg(*CGImage::create(16, 12, Bytes(16 * 12 * 4, 0x60)), 0.8, 1);
    ASSERT_TRUE(jpeg.ok());
    photo_ = *jpeg;
    photoPath_ = writeFile("page.jpg", photo_);
    camera_ = AVCaptureDevice::create();
    camera_->setImageFile(photoPath_);
    // Focusing takes 0.3 s of manual-clock time, which the focus tests advance through.
    camera_->setFocusingTime(0.3);
    AVCaptureDevice::setDevices({camera_});
  }

  // The managers' releases, posted back from their session queues, run
  // with the test.
  void TearDown() override { testing::settleMainQueue(); }

  // Writes under the test sandbox root and returns the full path. A failed write is reported but
  // the path is still returned.
  static std::string writeFile(const std::string& name, const Bytes& bytes) {
    const auto path = testing::sandboxRoot() + "/" + name;
    EXPECT_TRUE(Files::writeAtomically(path, bytes).ok());
    return path;
  }

  // A manager whose set-up and permission answer have arrived.
  std::shared_ptr<KXCaptureDeviceManager> makeManager() {
    // Both waits are needed: setup runs on the session queue, while the permission answer arrives
    // separately. The second wait is a bounded run of the main loop until the video status is no
    // longer undetermined.
    auto manager = KXCaptureDeviceManager::create();
    manager->waitForSessionQueue();
    EXPECT_TRUE(RunLoop::main().runUntil(
        [] { return AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo) !=
                    AVAuthorizationStatus::NotDetermined; },
        10));
    return manager;
  }

  // startRunning queues work on the session queue, so the wait makes the session's running state
  // readable on return.
  void started(const std::shared_ptr<KXCaptureDeviceManager>& manager) {
    manager->startRunning();
    manager->waitForSessionQueue();
  }

  struct Snap {
    bool accepted = false;
    bool called = false;
    std::optional<Bytes> jpeg;
  };
  // Snaps and waits for the answer (when accepted).
  Snap snap(const std::shared_ptr<KXCaptureDeviceManager>& manager) {
    // The result lives in a shared_ptr captured by value, so the callback has somewhere to write
    // even after this frame is gone. The callback must run on the main thread.
    auto result = std::make_shared<Snap>();
    result->accepted = manager->snapStillImage(AVCaptureVideoOrientation::LandscapeLeft,
                                               [result](std::optional<Bytes> jpeg) {
                                                 EXPECT_TRUE(isMainThread());
                                                 result->called = true;
                                                 result->jpeg = std::move(jpeg);
                                               });
    // Only an accepted snap is waited for, because a refused one never calls back; the focus test
    // checks that.
    if (result->accepted) {
      EXPECT_TRUE(RunLoop::main().runUntil([&] { return result->called; }, 10));
    }
    return *result;
  }

  Bytes photo_;
  std::string photoPath_;
  std::shared_ptr<AVCaptureDevice> camera_;
};

TEST_F(CaptureDeviceManagerTest, SetsUpTheBackCameraAndAJpegOutputWithTheTorchOff) {
  // With a front camera listed first, the back camera is still chosen.
  auto front = AVCaptureDevice::create({.uniqueID = "camera.front", .position = AVCaptureDevicePosition::Front});
  AVCaptureDevice::setDevices({front, camera_});
  auto manager = makeManager();
  EXPECT_EQ(manager->session()->sessionPreset(), AVCaptureSessionPreset1920x1080);
  EXPECT_EQ(manager->videoDevice(), camera_);
  ASSERT_TRUE(manager->videoDeviceInput());
  EXPECT_EQ(manager->videoDeviceInput()->device(), camera_);
  ASSERT_TRUE(manager->stillImageOutput());
  EXPECT_EQ(manager->stillImageOutput()->outputSettings()[AVVideoCodecKey], AVVideoCodecJPEG);
  EXPECT_TRUE(manager->hasFlash());
  EXPECT_EQ(camera_->torchMode(), AVCaptureTorchMode::Off);
  EXPECT_EQ(camera_->flashMode(), AVCaptureFlashMode::Off);
  // A torch mode of 0 matches the camera's torch being off at setup.
  EXPECT_EQ(manager->torchModeForCurrentDevice(), 0);

  // Only the front camera: it is taken when there is no back one; a
  // camera without a torch has no "flash".
  AVCaptureDevice::setDevices(
      {AVCaptureDevice::create({.position = AVCaptureDevicePosition::Front, .hasTorch = false})});
  // When no back camera exists, the front camera is used. hasFlash follows the device's torch, so
  // a torchless camera reports no flash.
  auto frontOnly = makeManager();
  ASSERT_TRUE(frontOnly->videoDevice());
  EXPECT_EQ(frontOnly->videoDevice()->position(), AVCaptureDevicePosition::Front);
  EXPECT_FALSE(frontOnly->hasFlash());
}

TEST_F(CaptureDeviceManagerTest, RunningAndAuthorizedFollowsTheSessionAndThePermission) {
  struct Case {
    AVAccessScript script;
    bool authorized;
  };
  // Each case starts from a clean device registry with the camera re-added, then scripts how the
  // access request is answered.
  for (const auto& c : {Case{AVAccessScript::Grant, true}, Case{AVAccessScript::Refuse, false}}) {
    SCOPED_TRACE(c.authorized);
    AVCaptureDevice::resetForTesting();
    AVCaptureDevice::setDevices({camera_});
    AVCaptureDevice::setAccessScript(c.script);
    auto manager = makeManager();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return manager->isDeviceAuthorized() == c.authorized; }, 10));
    std::vector<bool> heard;
    std::mutex mutex;
    // The observer may be called from the session queue, so the list it fills is guarded by a
    // lock.
    manager->addObserver([&](KXCaptureDeviceManager::Property property, bool value) {
      std::lock_guard lock(mutex);
      if (property == KXCaptureDeviceManager::Property::SessionRunningAndDeviceAuthorized) heard.push_back(value);
    });
    started(manager);
    EXPECT_TRUE(manager->session()->isRunning());
    EXPECT_EQ(manager->isSessionRunningAndDeviceAuthorized(), c.authorized);
    // One notice per case, carrying the combined value: true when granted and false when refused.
    EXPECT_EQ(heard, std::vector<bool>{c.authorized});
    // The refusal's alert reaches the main queue from the session queue.
    manager->waitForSessionQueue();
    // The refusal alert is raised from the session queue and shown on main, so both are drained
    // before the alert list is read.
    RunLoop::main().drain();
    if (!c.authorized) {
      ASSERT_TRUE(RunLoop::main().runUntil([] { return !UIAlertView::visibleAlertViews().empty(); }, 10));
    }
    const auto alerts = UIAlertView::visibleAlertViews();
    if (c.authorized) {
      EXPECT_TRUE(alerts.empty());
    } else {
      ASSERT_EQ(alerts.size(), 1U);
      EXPECT_EQ(alerts[0]->title(), "未获得相机使用授权，请到系统设置中开启授权后重试~");
      EXPECT_EQ(alerts[0]->message(), "");
      ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
      EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "好的");
      // Tapping its only button dismisses the alert, and advancing the clock lets the dismissal
      // finish before the next case.
      alerts[0]->tapButtonAtIndex(0);
      RunLoop::main().advance(1);
    }
    manager->stopRunning();
    manager->waitForSessionQueue();
    // Stopping makes the combined value false whatever the permission.
    EXPECT_FALSE(manager->isSessionRunningAndDeviceAuthorized());
  }
}

TEST_F(CaptureDeviceManagerTest, APermissionAnsweredLaterFromAnotherThreadAuthorizesTheRunningSession) {
  // The access request stays pending until answered by hand.
  AVCaptureDevice::setAccessScript(AVAccessScript::Later);
  auto manager = KXCaptureDeviceManager::create();
  started(manager);
  EXPECT_FALSE(manager->isSessionRunningAndDeviceAuthorized());
  // The answer comes from a separate thread that ends before the check. The manager must carry it
  // to main for the combined value to turn true.
  std::thread([] { AVCaptureDevice::answerPendingAccessRequests(true); }).join();
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return manager->isSessionRunningAndDeviceAuthorized(); }, 10));
}

TEST_F(CaptureDeviceManagerTest, TheTorchChoiceIsRememberedAcrossCloseAndRestart) {
  auto manager = makeManager();
  started(manager);
  // Two switches from off return to off, so switching toggles.
  manager->switchTorchModeForCurrentDevice();
  manager->switchTorchModeForCurrentDevice();
  manager->waitForSessionQueue();
  EXPECT_EQ(manager->torchModeForCurrentDevice(), 0);
  EXPECT_EQ(camera_->torchMode(), AVCaptureTorchMode::Off);

  manager->switchTorchModeForCurrentDevice();
  manager->waitForSessionQueue();
  EXPECT_EQ(camera_->torchMode(), AVCaptureTorchMode::On);
  // closeTorch turns the device's torch off but keeps the remembered mode at 1. Restarting the
  // session applies it again.
  manager->closeTorch();
  manager->stopRunning();
  manager->waitForSessionQueue();
  EXPECT_EQ(camera_->torchMode(), AVCaptureTorchMode::Off);
  EXPECT_EQ(manager->torchModeForCurrentDevice(), 1);
  started(manager);
  EXPECT_EQ(camera_->torchMode(), AVCaptureTorchMode::On);

  // A lock that fails leaves the torch as it is.
  camera_->setFailsLock(true);
  manager->switchTorchModeForCurrentDevice();
  manager->waitForSessionQueue();
  EXPECT_EQ(camera_->torchMode(), AVCaptureTorchMode::On);
}

TEST_F(CaptureDeviceManagerTest, FocusesAtThePointAndRefusesToSnapUntilFocusingEnds) {
  auto manager = makeManager();
  started(manager);
  int finished = 0;
  // Focus and exposure both move to the point. With the fourth argument true, subject-area
  // monitoring ends up enabled. The callback runs when focusing ends.
  manager->focus(AVCaptureFocusMode::AutoFocus, AVCaptureExposureMode::AutoExpose, {0.1, 0.9}, true,
                 [&] { ++finished; });
  manager->waitForSessionQueue();
  EXPECT_EQ(camera_->focusPointOfInterest().x, 0.1);
  EXPECT_EQ(camera_->focusPointOfInterest().y, 0.9);
  EXPECT_EQ(camera_->exposurePointOfInterest().x, 0.1);
  EXPECT_EQ(camera_->exposureMode(), AVCaptureExposureMode::AutoExpose);
  EXPECT_TRUE(camera_->isSubjectAreaChangeMonitoringEnabled());
  EXPECT_TRUE(manager->isAdjustingFocus());

  // Snapping is refused while the camera is still adjusting focus.
  const auto refused = snap(manager);
  EXPECT_FALSE(refused.accepted);

  // The camera's 0.3 s focusing time passes: adjusting ends and the callback runs once.
  RunLoop::main().advance(0.3);
  EXPECT_FALSE(manager->isAdjustingFocus());
  EXPECT_EQ(finished, 1);
  RunLoop::main().advance(1);
  // A further second confirms the refused snap never calls back.
  EXPECT_FALSE(refused.called);

  // After focusing, a snap is accepted and returns a JPEG. The still output's connection takes the
  // orientation passed to snap.
  const auto taken = snap(manager);
  EXPECT_TRUE(taken.accepted);
  ASSERT_TRUE(taken.jpeg);
  EXPECT_EQ(manager->stillImageOutput()->connectionWithMediaType(AVMediaTypeVideo)->videoOrientation(),
            AVCaptureVideoOrientation::LandscapeLeft);
  // The photo, taken with the phone upright for a landscape connection:
  // tagged to show turned a quarter.
  EXPECT_EQ(ImageCodec::jpegExifOrientation(*taken.jpeg), 6);
  const auto shot = ImageCodec::decodeJpeg(*taken.jpeg);
  const auto photo = ImageCodec::decodeJpeg(photo_);
  ASSERT_TRUE(shot.ok() && photo.ok());
  // The capture is a re-encode of the fixture: same width and height, other bytes not compared.
  EXPECT_EQ(shot->image->width(), photo->image->width());
  EXPECT_EQ(shot->image->height(), photo->image->height());

  // The callback ran once: a later focusing without one calls nothing.
  manager->focus(AVCaptureFocusMode::AutoFocus, AVCaptureExposureMode::AutoExpose, {0.5, 0.5}, false);
  manager->waitForSessionQueue();
  RunLoop::main().advance(0.3);
  EXPECT_EQ(finished, 1);
}

TEST_F(CaptureDeviceManagerTest, AFocusTheDeviceCannotDoCallsBackAtOnceAndAFailedLockNever) {
  // This camera cannot take a focus point, so the callback runs at once, within the session
  // queue's work, with no clock advance.
  AVCaptureDevice::setDevices({AVCaptureDevice::create({.focusPointOfInterestSupported = false})});
  auto manager = makeManager();
  started(manager);
  int finished = 0;
  manager->focus(AVCaptureFocusMode::AutoFocus, AVCaptureExposureMode::AutoExpose, {0.2, 0.2}, true,
                 [&] { ++finished; });
  manager->waitForSessionQueue();
  EXPECT_EQ(finished, 1);

  AVCaptureDevice::setDevices({camera_});
  auto locked = makeManager();
  started(locked);
  // With the lock failing, nothing on the device changes, even after a second of clock time. The
  // focus point stays at 0.5, adjusting never starts, and the callback never runs.
  camera_->setFailsLock(true);
  locked->focus(AVCaptureFocusMode::AutoFocus, AVCaptureExposureMode::AutoExpose, {0.2, 0.2}, true,
                [&] { ++finished; });
  locked->waitForSessionQueue();
  RunLoop::main().advance(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(locked->isAdjustingFocus());
  EXPECT_EQ(camera_->focusPointOfInterest().x, 0.5);
}

TEST_F(CaptureDeviceManagerTest, ACaptureWithoutAPictureReportsTheFailure) {
  // The first half of the fixture's bytes, which must fail to decode.
  Bytes cut(photo_.begin(), photo_.begin() + static_cast<std::ptrdiff_t>(photo_.size() / 2));
  const auto cutPath = writeFile("cut.jpg", cut);
  struct Case {
    const char* name;
    std::string file;
    bool failing;
  };
  // A reported capture error, an empty image file and undecodable bytes each count as an accepted
  // snap that calls back with no JPEG.
  const Case cases[] = {
      {"capture error", photoPath_, true},
      {"nothing in front of the camera", "", false},
      {"bytes that do not decode", cutPath, false},
  };
  auto manager = makeManager();
  started(manager);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camera_->setImageFile(c.file);
    camera_->setFailsCapture(c.failing);
    const auto taken = snap(manager);
    EXPECT_TRUE(taken.accepted);
    EXPECT_TRUE(taken.called);
    EXPECT_FALSE(taken.jpeg);
  }

  // Without any camera the session runs with no input and a snap fails too.
  AVCaptureDevice::setDevices({});
  auto noCamera = makeManager();
  started(noCamera);
  EXPECT_FALSE(noCamera->videoDeviceInput());
  EXPECT_TRUE(noCamera->session()->isRunning());
  const auto taken = snap(noCamera);
  EXPECT_TRUE(taken.called);
  EXPECT_FALSE(taken.jpeg);
}

TEST_F(CaptureDeviceManagerTest, ARuntimeErrorRestartsTheSessionUntilStopped) {
  auto manager = makeManager();
  started(manager);
  // While the manager wants the session running, a media-services reset error restarts it.
  manager->session()->failWithRuntimeError(makeError(AVFoundationErrorDomain, AVErrorMediaServicesWereReset, "reset"));
  manager->waitForSessionQueue();
  EXPECT_TRUE(manager->session()->isRunning());

  manager->stopRunning();
  manager->waitForSessionQueue();
  // The session is started directly, not through the manager. Since the manager was stopped, the
  // error is not followed by a restart.
  manager->session()->startRunning();
  manager->session()->failWithRuntimeError(makeError(AVFoundationErrorDomain, AVErrorMediaServicesWereReset, "reset"));
  manager->waitForSessionQueue();
  EXPECT_FALSE(manager->session()->isRunning());
}

}  // namespace
}  // namespace kelvo
