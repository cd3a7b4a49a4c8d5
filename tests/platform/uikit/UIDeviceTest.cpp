#include "platform/uikit/UIDevice.h"

#include <gtest/gtest.h>

#include "platform/device/DeviceFacts.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {
namespace {

TEST(UIDevice, ReadsAndWritesTheDeviceFacts) {
  auto device = UIDevice::currentDevice();
  EXPECT_EQ(device->systemVersion(), "8.0");
  EXPECT_EQ(device->systemName(), DeviceFacts::sharedFacts()->systemName());

  device->setSystemVersion("6.1");
  device->setModel("iPad");
  EXPECT_EQ(DeviceFacts::sharedFacts()->systemVersion(), "6.1");
  EXPECT_EQ(DeviceFacts::sharedFacts()->model(), "iPad");

  // The identifier stays the same for the installation.
  EXPECT_EQ(device->identifierForVendor(), device->identifierForVendor());
  device->setIdentifierForVendor(std::nullopt);
  EXPECT_EQ(device->identifierForVendor(), std::nullopt);
}

TEST(UIDevice, AnOrientationChangeIsAnnouncedOnce) {
  auto device = UIDevice::currentDevice();
  int posts = 0;
  const auto token = NotificationCenter::defaultCenter()->addObserver(
      UIDeviceOrientationDidChangeNotification, device.get(), [&](const Notification&) { ++posts; });
  device->setOrientation(UIDeviceOrientation::LandscapeLeft);
  device->setOrientation(UIDeviceOrientation::LandscapeLeft);
  NotificationCenter::defaultCenter()->removeObserver(token);

  EXPECT_EQ(posts, 1);
  EXPECT_EQ(device->orientation(), UIDeviceOrientation::LandscapeLeft);
}

}  // namespace
}  // namespace kelvo
