#include "foundation/app/KXDeviceManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceFacts.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

using Address = DeviceFacts::InterfaceAddress;
using Family = DeviceFacts::InterfaceAddress::Family;

TEST(KXDeviceManager, IdentifiersAreUpperCaseAndEmptyWhenUnavailable) {
  auto facts = DeviceFacts::sharedFacts();
  auto device = KXDeviceManager::sharedManager();

  facts->setIdentifierForVendor("6f1c2a9e-3b7d-4c1a-8e2f-0a9b8c7d6e5f");
  EXPECT_EQ(device->getUUID(), "6F1C2A9E-3B7D-4C1A-8E2F-0A9B8C7D6E5F");
  facts->setIdentifierForVendor(std::nullopt);
  EXPECT_EQ(device->getUUID(), "");

  facts->setAdvertisingIdentifier("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
  facts->setAdvertisingTrackingEnabled(true);
  EXPECT_EQ(device->getIFA(), "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
  facts->setAdvertisingTrackingEnabled(false);
  EXPECT_EQ(device->getIFA(), "") << "a refused ad-tracking permission gives nothing";
}

TEST(KXDeviceManager, VendorIdentifierIsTheOneKeptInTheSandbox) {
  const std::string kept = *DeviceFacts::create(DeviceFacts::defaultVendorIdentifierPath())->identifierForVendor();
  EXPECT_EQ(KXDeviceManager::sharedManager()->getUUID(), kept);
}

TEST(KXDeviceManager, MakerModelAndSystemComeFromTheDevice) {
  auto device = KXDeviceManager::sharedManager();
  EXPECT_EQ(device->getManufacturer(), "Apple");
  EXPECT_EQ(device->getMachineModel(), "iPhone6,2");
  EXPECT_EQ(device->getSystemVersion(), "8.0");
  DeviceFacts::sharedFacts()->setSystemVersion("");
  EXPECT_EQ(device->getSystemVersion(), "");
}

TEST(KXDeviceManager, ResolutionIsThePixelSizeWidthFirst) {
  struct Row {
    const char* name;
    CGFloat width, height, scale;
    const char* expected;
  };
  const Row rows[] = {
      {"short screen at scale 2", 320, 480, 2, "640*960"},
      {"tall screen at scale 2", 320, 568, 2, "640*1136"},
      {"fractional pixels truncate", 414.5, 736.7, 3, "1243*2210"},
      {"scale 1", 320, 480, 1, "320*480"},
  };
  auto screen = UIScreen::mainScreen();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    screen->setBounds(CGRectMake(0, 0, row.width, row.height));
    screen->setScale(row.scale);
    EXPECT_EQ(KXDeviceManager::sharedManager()->getMachineResolution(), row.expected);
  }
}

TEST(KXDeviceManager, CarrierCodeJoinsCountryAndNetworkOrIsEmpty) {
  struct Row {
    const char* name;
    std::optional<DeviceFacts::CarrierCodes> carrier;
    const char* expected;
  };
  const Row rows[] = {
      {"China Mobile", DeviceFacts::CarrierCodes{"460", "00"}, "46000"},
      {"three-digit network code", DeviceFacts::CarrierCodes{"310", "410"}, "310410"},
      {"no SIM", std::nullopt, ""},
      {"network code missing", DeviceFacts::CarrierCodes{"460", ""}, ""},
      {"country code missing", DeviceFacts::CarrierCodes{"", "01"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DeviceFacts::sharedFacts()->setSubscriberCellularProvider(row.carrier);
    EXPECT_EQ(KXDeviceManager::sharedManager()->getMachineMccmnc(), row.expected);
  }
}

TEST(KXDeviceManager, WifiNeedsAnIPv4AddressOnEn0ThatIsNotLoopback) {
  const Address loopback{"lo0", Family::IPv4, "127.0.0.1", true};
  const Address cellular{"pdp_ip0", Family::IPv4, "10.1.2.3", false};
  const Address wifi4{"en0", Family::IPv4, "192.168.1.5", false};
  const Address wifi6{"en0", Family::IPv6, "fe80::1", false};
  struct Row {
    const char* name;
    std::vector<Address> addresses;
    bool expected;
  };
  const Row rows[] = {
      {"fixture phone", DeviceFacts::sharedFacts()->interfaceAddresses(), true},
      {"Wi-Fi with both families", {loopback, wifi6, wifi4}, true},
      {"Wi-Fi with only IPv6", {loopback, wifi6}, false},
      {"cellular only", {loopback, cellular}, false},
      {"an IPv4 address on another interface", {Address{"en1", Family::IPv4, "192.168.2.9", false}}, false},
      {"en0 flagged loopback", {Address{"en0", Family::IPv4, "127.0.0.2", true}}, false},
      {"no interfaces", {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DeviceFacts::sharedFacts()->setInterfaceAddresses(row.addresses);
    EXPECT_EQ(KXDeviceManager::sharedManager()->isWifiAvailable(), row.expected);
  }
}

TEST(KXDeviceManager, VibratePlaysSystemSound4095) {
  KXDeviceManager::sharedManager()->makeVibrate();
  EXPECT_THAT(DeviceFacts::sharedFacts()->playedSystemSoundsForTesting(), ::testing::ElementsAre(4095u));
}

}  // namespace
}  // namespace kelvo
