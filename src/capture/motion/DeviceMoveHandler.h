// Whether the phone is moving, from its user acceleration, and the moment it
// comes to rest again ("KXNotificationDeviceAfterMove" on the main queue),
// which the camera uses to refocus. Fed from the motion helper's queue;
// moveState may be read from any thread.
#pragma once

#include <atomic>
#include <string>

namespace kelvo {

inline constexpr const char* KXNotificationDeviceAfterMove = "KXNotificationDeviceAfterMove";

class DeviceMoveHandler {
 public:
  enum MoveState : int { Moving = 1, Still = 2 };

  // The device's model name decides how much acceleration counts as moving:
  // an "iPad" is held less steadily than a phone. The default constructor
  // reads it from the current device (main thread).
  DeviceMoveHandler();
  explicit DeviceMoveHandler(std::string deviceModel);

  // updateAcceleration: (user acceleration in g).
  void updateAcceleration(double x, double y, double z);
  int moveState() const { return moveState_.load(); }

 private:
  double threshold_;
  std::atomic<int> moveState_{Still};
};

}  // namespace kelvo
