/*
 * Runs device-motion sampling. Start makes a sensor manager and a serial queue, and stop releases
 * both. Each sample on that queue is turned into an orientation, which is posted to the main queue
 * when it differs from the last one, and its acceleration is fed to the move handler. The last
 * orientation is an atomic shared between the sampling queue and readers.
 */
#include "capture/motion/KXMotionManagerHelper.h"

#include <cmath>
#include <numbers>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/CMMotionManager.h"

namespace kelvo {

std::shared_ptr<KXMotionManagerHelper> KXMotionManagerHelper::shareHelper() {
  // Never destroyed: samples may still be in flight when the process ends.
  static const auto* helper = new std::shared_ptr<KXMotionManagerHelper>(std::make_shared<KXMotionManagerHelper>());
  return *helper;
}

int KXMotionManagerHelper::orientationFromGravity(double x, double y, double z) {
  // Gravity almost entirely along z means the phone lies flat, whatever x and y are; for example,
  // z = -0.98 gives 0.
  if (std::fabs(z) > 0.97) return 0;
  constexpr double quarter = std::numbers::pi / 4;
  // The angle of gravity in the screen plane, in (-π, π]. Gravity (0, -1, 0) gives θ = -π/2, which
  // fails the three tests and falls through to 1, portrait.
  const double theta = std::atan2(y, x);
  if (theta > -quarter && theta <= quarter) return 4;
  if (theta > quarter && theta <= 3 * quarter) return 2;
  if (theta > 3 * quarter || theta <= -3 * quarter) return 3;
  return 1;  // -3π/4 < θ <= -π/4
}

KXMotionManagerHelper::KXMotionManagerHelper() = default;

KXMotionManagerHelper::~KXMotionManagerHelper() { stopPostNotification(); }

void KXMotionManagerHelper::startPostNotification() {
  // While already sampling, a second start keeps the running manager and the last orientation.
  if (motionManager_ && motionManager_->isDeviceMotionActive()) return;
  // Reset so that the first sample after a start that is not lying flat is broadcast.
  originalOrientation_.store(0);
  motionManager_ = std::make_shared<CMMotionManager>();
  motionManager_->setDeviceMotionUpdateInterval(kDeviceMotionUpdateInterval);
  // Without an accelerometer the manager is kept but never started, and no queue is made.
  if (!motionManager_->isAccelerometerAvailable()) return;
  queue_ = std::make_shared<SerialQueue>("KXMotionManagerHelper");
  motionManager_->startDeviceMotionUpdatesToQueue(queue_, [this](const CMDeviceMotion& motion) {
    handleSample(motion.gravity.x, motion.gravity.y, motion.gravity.z, motion.userAcceleration.x,
                 motion.userAcceleration.y, motion.userAcceleration.z);
  });
}

void KXMotionManagerHelper::stopPostNotification() {
  if (motionManager_ && motionManager_->isDeviceMotionActive()) motionManager_->stopDeviceMotionUpdates();
  motionManager_.reset();
  // Waits for a sample being handled; no further one starts.
  queue_.reset();
}

void KXMotionManagerHelper::handleSample(double gx, double gy, double gz, double ax, double ay, double az) {
  const int orientation = orientationFromGravity(gx, gy, gz);
  // exchange stores the new value and returns the old one in one step, so a change is detected and
  // recorded together.
  if (originalOrientation_.exchange(orientation) != orientation) {
    // The orientation is captured by value, since the atomic may change again before the main
    // queue runs this.
    dispatchMainAsync([orientation] {
      NotificationCenter::defaultCenter()->post(KXNotificationDeviceOrientationUpdate, nullptr,
                                                Value{{KXKeyDeviceOrientation, orientation}});
    });
  }
  // Runs for every sample, whether or not the orientation changed.
  deviceMoveHandler_.updateAcceleration(ax, ay, az);
}

}  // namespace kelvo
