// The community banners' closed-day record: kept by banner id on the server
// day, saved on entering the background and on a memory warning, which also
// drops it from memory until it is read back from its file.
#include "account/banner/CommunityBannerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/banner/BaseBanner.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

std::shared_ptr<BaseBanner> bannerWithId(std::int64_t id) {
  auto banner = std::make_shared<BaseBanner>();
  banner->bannerId = id;
  banner->locationId = 1;
  banner->isNeedShow = true;
  return banner;
}

TEST(CommunityBannerManager, ClosedBannerIsRecordedByItsIdOnTheServerDay) {
  // 2024-03-01 23:59:00 at UTC+8: the server day is that of 2024-03-01.
  auto clock = installManualClock(1709308740);
  auto manager = CommunityBannerManager::getInstance();
  auto banner = bannerWithId(41);
  manager->closeBanner(banner);
  EXPECT_FALSE(banner->isNeedShow);
  const std::int64_t day = CommonUtil::getCurrentServerDaySince1970();
  EXPECT_EQ(manager->dicBannerClosedDay()["41"].get<std::int64_t>(), day);

  // A minute later the server day has turned; a second banner gets the new day.
  clock->setDate(1709308800);
  manager->closeBanner(bannerWithId(42));
  EXPECT_EQ(manager->dicBannerClosedDay()["42"].get<std::int64_t>(), day + 1);
}

TEST(CommunityBannerManager, MemoryWarningSavesThenDropsTheRecord) {
  installManualClock(1709308740);
  auto manager = CommunityBannerManager::getInstance();
  manager->banners = {bannerWithId(1)};
  manager->closeBanner(bannerWithId(7));
  NotificationCenter::defaultCenter()->post(UIApplicationDidReceiveMemoryWarningNotification);

  EXPECT_TRUE(manager->banners.empty());
  auto saved = PropertyList::readFile(CommunityBannerManager::pathDicBannerClosedDay());
  ASSERT_TRUE(saved.ok());
  EXPECT_TRUE(saved->contains("7"));
  // Read back from the file on the next use.
  EXPECT_TRUE(manager->dicBannerClosedDay().contains("7"));
}

TEST(CommunityBannerManager, DamagedFileIsAnEmptyRecord) {
  ASSERT_TRUE(Files::writeAtomically(CommunityBannerManager::pathDicBannerClosedDay(), std::string("{not a plist")).ok());
  auto manager = CommunityBannerManager::getInstance();
  EXPECT_TRUE(manager->dicBannerClosedDay().empty());
  manager->closeBanner(bannerWithId(3));
  NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification);
  auto saved = PropertyList::readFile(CommunityBannerManager::pathDicBannerClosedDay());
  ASSERT_TRUE(saved.ok());
  EXPECT_TRUE(saved->contains("3"));
}

}  // namespace
}  // namespace kelvo
