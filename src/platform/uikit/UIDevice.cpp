#include "platform/uikit/UIDevice.h"

#include <utility>

#include "platform/device/DeviceFacts.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

std::shared_ptr<UIDevice> UIDevice::currentDevice() {
  static const std::shared_ptr<UIDevice> device = std::make_shared<UIDevice>();
  return device;
}

std::string UIDevice::systemName() const { return DeviceFacts::sharedFacts()->systemName(); }

void UIDevice::setSystemName(std::string name) { DeviceFacts::sharedFacts()->setSystemName(std::move(name)); }

std::string UIDevice::systemVersion() const { return DeviceFacts::sharedFacts()->systemVersion(); }

void UIDevice::setSystemVersion(std::string version) {
  DeviceFacts::sharedFacts()->setSystemVersion(std::move(version));
}

std::string UIDevice::model() const { return DeviceFacts::sharedFacts()->model(); }

void UIDevice::setModel(std::string model) { DeviceFacts::sharedFacts()->setModel(std::move(model)); }

std::optional<std::string> UIDevice::identifierForVendor() const {
  return DeviceFacts::sharedFacts()->identifierForVendor();
}

void UIDevice::setIdentifierForVendor(std::optional<std::string> identifier) {
  DeviceFacts::sharedFacts()->setIdentifierForVendor(std::move(identifier));
}

void UIDevice::setOrientation(UIDeviceOrientation orientation) {
  if (orientation == orientation_) return;
  orientation_ = orientation;
  NotificationCenter::defaultCenter()->post(UIDeviceOrientationDidChangeNotification, this);
}

}  // namespace kelvo
