#include "foundation/app/KXDeviceManager.h"

#include <cctype>

#include "platform/device/DeviceFacts.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::shared_ptr<KXDeviceManager> KXDeviceManager::sharedManager() {
  static const std::shared_ptr<KXDeviceManager> manager(new KXDeviceManager);
  return manager;
}

std::string KXDeviceManager::getUUID() const {
  return upper(DeviceFacts::sharedFacts()->identifierForVendor().value_or(std::string()));
}

std::string KXDeviceManager::getIFA() const {
  const auto facts = DeviceFacts::sharedFacts();
  if (!facts->isAdvertisingTrackingEnabled()) return {};
  return upper(facts->advertisingIdentifier());
}

std::string KXDeviceManager::getManufacturer() const { return "Apple"; }

std::string KXDeviceManager::getMachineModel() const { return DeviceFacts::sharedFacts()->machine(); }

std::string KXDeviceManager::getSystemVersion() const { return DeviceFacts::sharedFacts()->systemVersion(); }

std::string KXDeviceManager::getMachineResolution() const {
  const auto screen = UIScreen::mainScreen();
  const CGRect bounds = screen->bounds();
  const int width = static_cast<int>(bounds.size.width * screen->scale());
  const int height = static_cast<int>(bounds.size.height * screen->scale());
  return std::to_string(width) + "*" + std::to_string(height);
}

std::string KXDeviceManager::getMachineMccmnc() const {
  const auto carrier = DeviceFacts::sharedFacts()->subscriberCellularProvider();
  if (!carrier || carrier->mobileCountryCode.empty() || carrier->mobileNetworkCode.empty()) return {};
  return carrier->mobileCountryCode + carrier->mobileNetworkCode;
}

bool KXDeviceManager::isWifiAvailable() const {
  for (const auto& address : DeviceFacts::sharedFacts()->interfaceAddresses()) {
    if (address.name == "en0" && address.family == DeviceFacts::InterfaceAddress::Family::IPv4 && !address.isLoopback) {
      return true;
    }
  }
  return false;
}

void KXDeviceManager::makeVibrate() const {
  DeviceFacts::sharedFacts()->playSystemSound(DeviceFacts::kVibrateSystemSoundID);
}

}  // namespace kelvo
