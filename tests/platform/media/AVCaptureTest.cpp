#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVCaptureConnection.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/AVCaptureDeviceInput.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/media/AVCaptureStillImageOutput.h"
#include "platform/media/AVCaptureVideoPreviewLayer.h"
#include "platform/media/CMMotionManager.h"
#include "platform/uikit/ImageCodec.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

CGImageRef grey(std::size_t width, std::size_t height) {
  return CGImage::create(width, height, Bytes(width * height * 4, 0x80));
}

std::string writeFile(const std::string& name, const Bytes& bytes) {
  const auto path = testing::sandboxRoot() + "/" + name;
  EXPECT_TRUE(Files::writeAtomically(path, bytes).ok());
  return path;
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    AVCaptureDevice::resetForTesting();
    camera_ = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    ASSERT_TRUE(camera_);
    session_ = AVCaptureSession::create();
    auto input = AVCaptureDeviceInput::deviceInputWithDevice(camera_);
    ASSERT_TRUE(input.ok());
    session_->addInput(*input);
    output_ = AVCaptureStillImageOutput::create();
    session_->addOutput(output_);
  }
  void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(this); }

  struct Taken {
    CMSampleBufferRef sample;
    std::optional<Error> error;
  };
  // Captures from the video connection and waits for the answer.
  Taken capture() {
    auto taken = std::make_shared<std::optional<Taken>>();
    std::atomic<bool> done{false};
    output_->captureStillImageAsynchronouslyFromConnection(
        output_->connectionWithMediaType(AVMediaTypeVideo),
        [taken, &done](CMSampleBufferRef sample, std::optional<Error> error) {
          *taken = Taken{std::move(sample), std::move(error)};
          done = true;
        });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }, 10));
    return taken->value_or(Taken{});
  }

  std::shared_ptr<AVCaptureDevice> camera_;
  std::shared_ptr<AVCaptureSession> session_;
  std::shared_ptr<AVCaptureStillImageOutput> output_;
};

TEST_F(CaptureTest, ARunningSessionPhotographsTheDevicesFile) {
  auto jpeg = ImageCodec::encodeJpeg(*grey(8, 6), 0.8, 1);
  ASSERT_TRUE(jpeg.ok());
  camera_->setImageFile(writeFile("page.jpg", *jpeg));
  session_->startRunning();

  auto taken = capture();
  ASSERT_FALSE(taken.error) << taken.error->description;
  EXPECT_EQ(AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(taken.sample), *jpeg);

  // A PNG in front of the camera comes out as a JPEG of the same size.
  auto png = ImageCodec::encodePng(*grey(10, 4));
  ASSERT_TRUE(png.ok());
  camera_->setImageFile(writeFile("page.png", *png));
  taken = capture();
  ASSERT_TRUE(taken.sample);
  auto decoded = ImageCodec::decodeJpeg(taken.sample->jpeg);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded->image->width(), 10U);
  EXPECT_EQ(decoded->image->height(), 4U);
}

// The picture in front of the camera is the scene as whoever holds the
// phone sees it; the sample is tagged so that it shows that way in the
// connection's orientation.
TEST_F(CaptureTest, ThePictureIsTaggedForTheConnectionAsThePhoneIsHeld) {
  auto jpeg = ImageCodec::encodeJpeg(*grey(12, 8), 0.8, 1);
  ASSERT_TRUE(jpeg.ok());
  camera_->setImageFile(writeFile("scene.jpg", *jpeg));
  session_->startRunning();
  struct Row {
    const char* name;
    CMAcceleration gravity;
    AVCaptureVideoOrientation connection;
    int exif;
  };
  const Row rows[] = {
      {"upright for a portrait connection", {0, -1, 0}, AVCaptureVideoOrientation::Portrait, 1},
      {"top to the left for a portrait connection", {-1, 0, 0}, AVCaptureVideoOrientation::Portrait, 6},
      {"top to the right for a portrait connection", {1, 0, 0}, AVCaptureVideoOrientation::Portrait, 8},
      {"upside down for a portrait connection", {0, 1, 0}, AVCaptureVideoOrientation::Portrait, 3},
      {"top to the left for its own landscape", {-1, 0, 0}, AVCaptureVideoOrientation::LandscapeRight, 1},
      {"lying flat counts as upright", {0, 0, -1}, AVCaptureVideoOrientation::Portrait, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CMMotionManager::resetForTesting();
    CMMotionManager::setRecordedSamples({CMDeviceMotion{row.gravity, {}}});
    {
      // One sample played: the phone is now held so.
      CMMotionManager motion;
      auto queue = std::make_shared<SerialQueue>("motion");
      motion.startDeviceMotionUpdatesToQueue(queue, [](const CMDeviceMotion&) {});
      RunLoop::main().advance(motion.deviceMotionUpdateInterval());
      queue->sync([] {});
    }
    output_->connectionWithMediaType(AVMediaTypeVideo)->setVideoOrientation(row.connection);
    const auto taken = capture();
    ASSERT_TRUE(taken.sample);
    EXPECT_EQ(ImageCodec::jpegExifOrientation(taken.sample->jpeg), row.exif);
    const auto decoded = ImageCodec::decodeJpeg(taken.sample->jpeg);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->image->width(), 12u) << "the pixels are the scene's; only the tag turns them";
  }
  CMMotionManager::resetForTesting();
}

TEST_F(CaptureTest, FailedCapturesDeliverAnErrorAndNoSample) {
  auto jpeg = ImageCodec::encodeJpeg(*grey(4, 4), 0.8, 1);
  ASSERT_TRUE(jpeg.ok());
  const auto picture = writeFile("page.jpg", *jpeg);
  struct Case {
    const char* name;
    std::string file;
    bool running;
    bool failing;
    bool nothingInFront;  // counted for the host to say why nothing was snapped
  };
  const Case cases[] = {
      {"stopped session", picture, false, false, false},
      {"nothing to photograph", "", true, false, true},
      {"scripted failure", picture, true, true, false},
      {"not a picture", writeFile("note.txt", Bytes{'h', 'i'}), true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camera_->setImageFile(c.file);
    camera_->setFailsCapture(c.failing);
    if (c.running) session_->startRunning(); else session_->stopRunning();
    const std::size_t before = AVCaptureStillImageOutput::snapsOfNothingCount();
    auto taken = capture();
    EXPECT_FALSE(taken.sample);
    EXPECT_TRUE(taken.error);
    EXPECT_EQ(AVCaptureStillImageOutput::snapsOfNothingCount() - before, c.nothingInFront ? 1u : 0u);
  }
}

TEST_F(CaptureTest, PermissionIsAnsweredOnAnotherThreadAndHeldWhenScriptedLater) {
  struct Case {
    AVAccessScript script;
    bool granted;
  };
  for (const auto& c : {Case{AVAccessScript::Grant, true}, Case{AVAccessScript::Refuse, false}}) {
    AVCaptureDevice::resetForTesting();
    AVCaptureDevice::setAccessScript(c.script);
    std::atomic<int> answer{-1};
    std::atomic<bool> onMain{true};
    AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [&](bool granted) {
      onMain = isMainThread();
      answer = granted ? 1 : 0;
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.load() >= 0; }, 10));
    EXPECT_EQ(answer.load(), c.granted ? 1 : 0);
    EXPECT_FALSE(onMain.load());
    EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo),
              c.granted ? AVAuthorizationStatus::Authorized : AVAuthorizationStatus::Denied);
  }

  AVCaptureDevice::resetForTesting();
  AVCaptureDevice::setAccessScript(AVAccessScript::Later);
  std::atomic<int> answer{-1};
  AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [&](bool granted) { answer = granted ? 1 : 0; });
  RunLoop::main().drain();
  EXPECT_EQ(answer.load(), -1);
  EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo), AVAuthorizationStatus::NotDetermined);
  std::thread([] { AVCaptureDevice::answerPendingAccessRequests(true); }).join();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.load() >= 0; }, 10));
  EXPECT_EQ(answer.load(), 1);
}

TEST_F(CaptureTest, AutomaticFocusingEndsAfterTheFocusingTime) {
  camera_->setFocusingTime(0.5);
  std::vector<bool> heard;
  const auto token = camera_->addAdjustingFocusObserver([&](bool adjusting) { heard.push_back(adjusting); });
  ASSERT_TRUE(camera_->lockForConfiguration().ok());
  camera_->setFocusPointOfInterest({0.2, 0.8});
  camera_->setFocusMode(AVCaptureFocusMode::AutoFocus);
  camera_->unlockForConfiguration();
  EXPECT_TRUE(camera_->isAdjustingFocus());
  RunLoop::main().advance(0.4);
  EXPECT_TRUE(camera_->isAdjustingFocus());
  RunLoop::main().advance(0.1);
  EXPECT_FALSE(camera_->isAdjustingFocus());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(camera_->focusPointOfInterest().x, 0.2);
  camera_->removeAdjustingFocusObserver(token);
}

TEST_F(CaptureTest, AFailingLockRefusesAndSettingWithoutTheLockThrows) {
  camera_->setFailsLock(true);
  auto locked = camera_->lockForConfiguration();
  ASSERT_FALSE(locked.ok());
  EXPECT_EQ(locked.error().code, AVErrorDeviceLockedForConfiguration);
  EXPECT_THROW(camera_->setTorchMode(AVCaptureTorchMode::On), Exception);
  EXPECT_EQ(camera_->torchMode(), AVCaptureTorchMode::Off);
}

TEST_F(CaptureTest, ARuntimeErrorStopsTheSessionAndIsPosted) {
  int posted = 0;
  NotificationCenter::defaultCenter()->addObserver(this, AVCaptureSessionRuntimeErrorNotification,
                                                   session_.get(), [&](const Notification& n) {
                                                     ++posted;
                                                     EXPECT_EQ(n.userInfo()[AVCaptureSessionErrorKey]["code"],
                                                               AVErrorMediaServicesWereReset);
                                                   });
  std::vector<bool> running;
  session_->addRunningObserver([&](bool r) { running.push_back(r); });
  session_->startRunning();
  session_->failWithRuntimeError(makeError(AVFoundationErrorDomain, AVErrorMediaServicesWereReset, "reset"));
  EXPECT_EQ(posted, 1);
  EXPECT_FALSE(session_->isRunning());
  EXPECT_EQ(running, (std::vector<bool>{true, false}));
}

TEST_F(CaptureTest, SubjectAreaChangesArePostedOnlyWhileMonitored) {
  int posted = 0;
  NotificationCenter::defaultCenter()->addObserver(this, AVCaptureDeviceSubjectAreaDidChangeNotification,
                                                   camera_.get(), [&](const Notification&) { ++posted; });
  camera_->changeSubjectArea();
  ASSERT_TRUE(camera_->lockForConfiguration().ok());
  camera_->setSubjectAreaChangeMonitoringEnabled(true);
  camera_->unlockForConfiguration();
  camera_->changeSubjectArea();
  EXPECT_EQ(posted, 1);
}

TEST(AVCaptureVideoPreviewLayer, ConvertsLayerPointsToDevicePointsForAspectFill) {
  auto session = AVCaptureSession::create();
  session->setSessionPreset(AVCaptureSessionPreset1920x1080);
  auto layer = AVCaptureVideoPreviewLayer::layerWithSession(session);
  layer->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
  // A 320 x 480 portrait layer: the 1080 x 1920 picture fills it by width
  // (320 / 1080), 568.9 points tall, 44.4 points cut at the top and bottom.
  // Upright, the layer's x runs against the camera's y and its y along x.
  layer->setBounds({{0, 0}, {320, 480}});
  struct Case {
    CGPoint layerPoint;
    CGPoint devicePoint;
  };
  const Case cases[] = {
      {{160, 240}, {0.5, 0.5}},
      {{0, 0}, {0.078125, 1}},
      {{320, 480}, {0.921875, 0}},
      {{160, 0}, {0.078125, 0.5}},
  };
  for (const auto& c : cases) {
    const auto p = layer->captureDevicePointOfInterestForPoint(c.layerPoint);
    EXPECT_NEAR(p.x, c.devicePoint.x, 1e-9) << c.layerPoint.x << "," << c.layerPoint.y;
    EXPECT_NEAR(p.y, c.devicePoint.y, 1e-9) << c.layerPoint.x << "," << c.layerPoint.y;
  }
}

}  // namespace
}  // namespace kelvo
