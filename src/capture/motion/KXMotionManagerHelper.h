// How the phone is held, for the own camera, which is laid out for one
// orientation and turns its controls itself. While started, device motion is
// sampled every 0.3 s on the helper's own queue: the orientation derived
// from gravity is broadcast when it changes
// ("KXNotificationDeviceOrientationUpdate", the orientation under
// "KXKeyDeviceOrientation"), and the move handler learns whether the phone
// moves. Both notifications are posted on the main queue with no sender.
// One shared instance (shareHelper), kept for the life of the process; start
// and stop on the main thread.
#pragma once

#include <atomic>
#include <memory>

#include "capture/motion/DeviceMoveHandler.h"

namespace kelvo {

class CMMotionManager;
class SerialQueue;

inline constexpr const char* KXNotificationDeviceOrientationUpdate = "KXNotificationDeviceOrientationUpdate";
inline constexpr const char* KXKeyDeviceOrientation = "KXKeyDeviceOrientation";

class KXMotionManagerHelper {
 public:
  static constexpr double kDeviceMotionUpdateInterval = 0.3;

  static std::shared_ptr<KXMotionManagerHelper> shareHelper();

  // The device orientation (0 lying flat, 1 portrait, 2 upside down, 3
  // landscape-left, 4 landscape-right) of a gravity vector in g. Every
  // boundary angle belongs to the range below it, so straight between
  // landscape-right and portrait (-π/4) counts as portrait.
  static int orientationFromGravity(double x, double y, double z);

  KXMotionManagerHelper();
  ~KXMotionManagerHelper();
  KXMotionManagerHelper(const KXMotionManagerHelper&) = delete;
  KXMotionManagerHelper& operator=(const KXMotionManagerHelper&) = delete;

  // Starts sampling unless it already runs.
  void startPostNotification();
  // Stops sampling and lets the sensor manager go; the move state stays.
  void stopPostNotification();

  const std::shared_ptr<CMMotionManager>& motionManager() const { return motionManager_; }
  int originalOrientation() const { return originalOrientation_.load(); }
  DeviceMoveHandler& deviceMoveHandler() { return deviceMoveHandler_; }

 private:
  void handleSample(double gx, double gy, double gz, double ax, double ay, double az);

  std::shared_ptr<CMMotionManager> motionManager_;
  std::shared_ptr<SerialQueue> queue_;
  std::atomic<int> originalOrientation_{0};
  DeviceMoveHandler deviceMoveHandler_;
};

}  // namespace kelvo
