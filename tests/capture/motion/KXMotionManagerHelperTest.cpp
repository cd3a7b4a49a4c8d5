/*
 * Tests how the motion helper turns device motion into notifications. orientationFromGravity gives
 * 0 when the phone lies flat and 1 to 4 by the angle of x and y otherwise. The fixture runs on a
 * manual clock with recorded motion samples and records each orientation and after-move
 * notification into heard_ as text. A move handler built from a model name decides whether an
 * acceleration counts as moving.
 */
#include "capture/motion/KXMotionManagerHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/CMMotionManager.h"

namespace kelvo {
namespace {

TEST(KXMotionManagerHelper, DerivesTheOrientationFromGravity) {
  struct Case {
    double x, y, z;
    int orientation;
  };
  // The angle is that of (x, y), as the comments give it: the boundaries -π/4, π/4, 3π/4 and -3π/4
  // fall to 1, 4, 2 and 3, and a point just under -π wraps to 3. A |z| of 0.98 gives 0 whatever x
  // and y are, while 0.97 does not.
  const Case cases[] = {
      {0, -1, 0, 1},        {-1, 0, 0, 3},        {1, 0, 0, 4},         {0, 1, 0, 2},
      {0, 0, -1, 0},        {0, -0.2, 0.98, 0},   {0, -0.24, 0.97, 1},  // |z| must exceed 0.97
      {0.5, -0.5, 0, 1},    // -π/4: portrait
      {0.5, 0.5, 0, 4},     // π/4
      {-0.5, 0.5, 0, 2},    // 3π/4
      {-0.5, -0.5, 0, 3},   // -3π/4
      {-1, -1e-9, 0, 3},    {0.9, -0.3, 0.1, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KXMotionManagerHelper::orientationFromGravity(c.x, c.y, c.z), c.orientation)
        << c.x << ", " << c.y << ", " << c.z;
  }
}

class MotionHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    CMMotionManager::resetForTesting();
    auto center = NotificationCenter::defaultCenter();
    center->addObserver(this, KXNotificationDeviceOrientationUpdate, nullptr, [this](const Notification& n) {
      heard_.push_back("orientation " + std::to_string(n.userInfo()[KXKeyDeviceOrientation].get<int>()));
    });
    center->addObserver(this, KXNotificationDeviceAfterMove, nullptr,
                        [this](const Notification&) { heard_.push_back("after move"); });
  }
  void TearDown() override {
    KXMotionManagerHelper::shareHelper()->stopPostNotification();
    NotificationCenter::defaultCenter()->removeObserver(this);
  }

  // User acceleration goes on the x axis only, so its length is just the given number.
  static CMDeviceMotion motion(CMAcceleration gravity, double acceleration = 0) {
    return {gravity, {acceleration, 0, 0}};
  }

  // One sampling period, then waits until `count` notifications arrived.
  void step(std::size_t count) {
    // Advancing one update interval delivers one recorded sample; the wait then allows up to 5 s
    // for the notifications to be posted.
    RunLoop::main().advance(KXMotionManagerHelper::kDeviceMotionUpdateInterval);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return heard_.size() >= count; }, 5));
  }

  std::vector<std::string> heard_;
};

TEST_F(MotionHelperTest, BroadcastsOrientationChangesAndOneAfterMovePerRest) {
  const CMAcceleration upright{0, -1, 0};
  const CMAcceleration left{-1, 0, 0};
  CMMotionManager::setRecordedSamples({motion(upright), motion(upright, 0.2), motion(upright, 0.1),
                                       motion(upright), motion(upright), motion(left, 0.3), motion(left),
                                       motion(left)});
  // Starting twice keeps one motion manager, whose update interval is 0.3 s.
  auto helper = KXMotionManagerHelper::shareHelper();
  helper->startPostNotification();
  const auto sensors = helper->motionManager();
  helper->startPostNotification();
  EXPECT_EQ(helper->motionManager(), sensors);
  EXPECT_EQ(sensors->deviceMotionUpdateInterval(), 0.3);

  step(1);  // upright
  step(1);  // moving
  step(1);
  step(2);  // at rest
  step(2);
  step(2);  // turned while moving
  step(4);  // at rest, landscape-left
  step(4);
  helper->stopPostNotification();
  RunLoop::main().drain();
  // Orientation is broadcast on change even while moving, and one after-move follows each return
  // to rest; stopping leaves the state Still and drops the manager.
  EXPECT_EQ(heard_, (std::vector<std::string>{"orientation 1", "after move", "orientation 3", "after move"}));
  EXPECT_EQ(helper->deviceMoveHandler().moveState(), DeviceMoveHandler::Still);
  EXPECT_FALSE(helper->motionManager());

  // A new start broadcasts the current orientation again with its first
  // sample.
  heard_.clear();
  helper->startPostNotification();
  step(1);
  EXPECT_EQ(heard_, std::vector<std::string>{"orientation 3"});
}

TEST_F(MotionHelperTest, APhoneLyingFlatIsBroadcastAsUnknown) {
  CMMotionManager::setRecordedSamples({motion({0, -1, 0}), motion({0, 0, -1})});
  KXMotionManagerHelper::shareHelper()->startPostNotification();
  step(1);
  step(2);
  EXPECT_EQ(heard_, (std::vector<std::string>{"orientation 1", "orientation 0"}));
}

// An iPhone counts 0.06 but not 0.05 as moving; an iPad needs 0.08, yet the model name iPad mini
// is judged like an iPhone.
TEST(DeviceMoveHandler, AnIPadNeedsMoreAccelerationToCountAsMoving) {
  struct Case {
    const char* model;
    double acceleration;
    int state;
  };
  const Case cases[] = {
      {"iPhone", 0.06, DeviceMoveHandler::Moving}, {"iPad", 0.06, DeviceMoveHandler::Still},
      {"iPad", 0.08, DeviceMoveHandler::Moving},   {"iPhone", 0.05, DeviceMoveHandler::Still},
      {"iPad mini", 0.06, DeviceMoveHandler::Moving},
  };
  for (const auto& c : cases) {
    DeviceMoveHandler handler(c.model);
    // Spread over the axes: the length counts.
    const double part = c.acceleration / std::sqrt(3.0);
    handler.updateAcceleration(part, -part, part);
    EXPECT_EQ(handler.moveState(), c.state) << c.model << " " << c.acceleration;
  }
}

}  // namespace
}  // namespace kelvo
