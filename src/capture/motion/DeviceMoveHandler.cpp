/*
 * Turns each acceleration sample into Moving or Still and posts a notification on the edge from
 * Moving to Still.
 */
#include "capture/motion/DeviceMoveHandler.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIDevice.h"

namespace kelvo {

DeviceMoveHandler::DeviceMoveHandler() : DeviceMoveHandler(UIDevice::currentDevice()->model()) {}

// An exact match only: any other model name, such as "iPhone", gets 0.05.
DeviceMoveHandler::DeviceMoveHandler(std::string deviceModel) : threshold_(deviceModel == "iPad" ? 0.07 : 0.05) {}

void DeviceMoveHandler::updateAcceleration(double x, double y, double z) {
  // The vector's length is compared with the threshold: (0.03, 0.04, 0) has length 0.05, which is
  // not above 0.05, so a phone reads it as Still.
  const int state = std::sqrt(x * x + y * y + z * z) > threshold_ ? Moving : Still;
  // Only Moving followed by Still posts; Still after Still posts nothing.
  if (moveState_.load() == Moving && state == Still) {
    dispatchMainAsync([] { NotificationCenter::defaultCenter()->post(KXNotificationDeviceAfterMove); });
  }
  moveState_.store(state);
}

}  // namespace kelvo
