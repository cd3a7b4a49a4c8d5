#include "platform/media/CMMotionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"

namespace kelvo {
namespace {

CMDeviceMotion sample(double gx, double gy, double gz, double ax = 0) {
  CMDeviceMotion m;
  m.gravity = {gx, gy, gz};
  m.userAcceleration = {ax, 0, 0};
  return m;
}

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    CMMotionManager::resetForTesting();
    queue_ = std::make_shared<SerialQueue>("motion");
  }

  // Advances the clock and waits for what the queue was given.
  void advance(double seconds) {
    RunLoop::main().advance(seconds);
    queue_->sync([] {});
  }

  std::vector<double> heardX() {
    std::lock_guard lock(mutex_);
    return heard_;
  }

  std::shared_ptr<SerialQueue> queue_;
  std::mutex mutex_;
  std::vector<double> heard_;
};

TEST_F(MotionTest, ReplaysOneSamplePerIntervalOnTheQueueAndThenHoldsTheLast) {
  CMMotionManager::setRecordedSamples({sample(1, 0, 0), sample(2, 0, 0), sample(3, 0, 0)});
  CMMotionManager manager;
  manager.setDeviceMotionUpdateInterval(0.3);
  manager.startDeviceMotionUpdatesToQueue(queue_, [&](const CMDeviceMotion& m) {
    EXPECT_TRUE(queue_->isCurrent());
    std::lock_guard lock(mutex_);
    heard_.push_back(m.gravity.x);
  });
  EXPECT_TRUE(manager.isDeviceMotionActive());
  advance(0.29);
  EXPECT_TRUE(heardX().empty());
  advance(0.01);
  EXPECT_EQ(heardX(), (std::vector<double>{1}));
  advance(1.2);
  EXPECT_EQ(heardX(), (std::vector<double>{1, 2, 3, 3, 3}));

  manager.stopDeviceMotionUpdates();
  EXPECT_FALSE(manager.isDeviceMotionActive());
  advance(1);
  EXPECT_EQ(heardX().size(), 5U);
}

TEST_F(MotionTest, NothingIsSampledWithoutAnAccelerometer) {
  CMMotionManager::setAccelerometerAvailable(false);
  CMMotionManager manager;
  manager.startDeviceMotionUpdatesToQueue(queue_, [&](const CMDeviceMotion&) { heard_.push_back(0); });
  EXPECT_FALSE(manager.isDeviceMotionActive());
  advance(1);
  EXPECT_TRUE(heardX().empty());
}

}  // namespace
}  // namespace kelvo
