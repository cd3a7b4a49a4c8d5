// The banner centre on a manual clock with a settable server clock: banners
// show only strictly inside their windows, and closing one hides its
// location until the server day (UTC+8) turns, and no longer.
#include "account/banner/BannerCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/banner/BaseBanner.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

// 2024-03-01 23:59:00 at UTC+8.
constexpr double kLateEvening = 1709308740;
// The next midnight at UTC+8.
constexpr double kMidnight = 1709308800;

std::shared_ptr<BaseBanner> banner(std::int64_t id, std::int64_t location, std::optional<double> start,
                                   std::optional<double> end) {
  auto made = std::make_shared<BaseBanner>();
  made->bannerId = id;
  made->locationId = location;
  made->startTime = start;
  made->endTime = end;
  return made;
}

class BannerCenterTest : public ::testing::Test {
 protected:
  BannerCenterTest() {
    BannerCenter::setBannerConfigReaderForTesting([this]() -> std::optional<BannerCenter::Banners> { return settings; });
  }
  ~BannerCenterTest() override { BannerCenter::setBannerConfigReaderForTesting(nullptr); }

  std::shared_ptr<ManualClock> clock = installManualClock(kLateEvening - 3600);
  std::optional<BannerCenter::Banners> settings;
};

TEST_F(BannerCenterTest, BannerShowsOnlyStrictlyInsideItsWindow) {
  const double start = kLateEvening - 600;
  const double end = kLateEvening + 600;
  settings = BannerCenter::Banners{banner(1, 7, start, end)};
  auto center = BannerCenter::defaultBannerCenter();
  struct Case {
    const char* name;
    double now;
    bool shows;
  };
  const Case cases[] = {{"at the start", start, false},
                        {"a second later", start + 1, true},
                        {"a second before the end", end - 1, true},
                        {"at the end", end, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock->setDate(c.now);
    EXPECT_EQ(center->getSingleBannerWithLocationId(7) != nullptr, c.shows);
    EXPECT_EQ(center->getGroupBannersWithLocationId(7).size(), c.shows ? 1u : 0u);
  }
  // Other locations have nothing.
  EXPECT_FALSE(center->getSingleBannerWithLocationId(8));
}

TEST_F(BannerCenterTest, MissingTimesCountAsTheStartOf1970) {
  settings = BannerCenter::Banners{banner(1, 7, std::nullopt, kLateEvening + 600), banner(2, 8, 0, std::nullopt)};
  auto center = BannerCenter::defaultBannerCenter();
  clock->setDate(kLateEvening);
  EXPECT_TRUE(center->getSingleBannerWithLocationId(7));
  EXPECT_FALSE(center->getSingleBannerWithLocationId(8));
}

TEST_F(BannerCenterTest, ClosingHidesTheLocationUntilServerMidnight) {
  settings = BannerCenter::Banners{banner(1, 7, 0, 2e9), banner(2, 7, 0, 2e9), banner(3, 9, 0, 2e9)};
  auto center = BannerCenter::defaultBannerCenter();
  clock->setDate(kLateEvening);
  const auto group = center->getGroupBannersWithLocationId(7);
  ASSERT_EQ(group.size(), 2u);

  // Closing one banner of the group closes its whole location.
  center->closeBanner(group[1]);
  EXPECT_FALSE(group[1]->isNeedShow);
  EXPECT_TRUE(center->getGroupBannersWithLocationId(7).empty());
  EXPECT_TRUE(center->getSingleBannerWithLocationId(9));

  clock->setDate(kMidnight - 1);
  EXPECT_FALSE(center->getSingleBannerWithLocationId(7));
  clock->setDate(kMidnight);
  EXPECT_EQ(center->getGroupBannersWithLocationId(7).size(), 2u);
}

TEST_F(BannerCenterTest, ServerClockDecidesTheDay) {
  settings = BannerCenter::Banners{banner(1, 7, 0, 2e9)};
  auto center = BannerCenter::defaultBannerCenter();
  clock->setDate(kLateEvening);
  center->closeBanner(center->getSingleBannerWithLocationId(7));
  EXPECT_FALSE(center->getSingleBannerWithLocationId(7));
  // The phone still says 23:59, but the server is two minutes ahead: its
  // day has turned.
  CommonUtil::updateServerTimeDelta((kLateEvening + 120) * 1000);
  EXPECT_TRUE(center->getSingleBannerWithLocationId(7));
}

TEST_F(BannerCenterTest, ClosingAnEmptyGroupChangesNothing) {
  settings = BannerCenter::Banners{banner(1, 7, 0, 2e9)};
  auto center = BannerCenter::defaultBannerCenter();
  clock->setDate(kLateEvening);
  center->closeBannerGroup({});
  EXPECT_TRUE(center->dicBannerClosedDay().empty());
  EXPECT_TRUE(center->getSingleBannerWithLocationId(7));
}

TEST_F(BannerCenterTest, ClosedDaysAreSavedOnEnteringTheBackground) {
  settings = BannerCenter::Banners{banner(1, 7, 0, 2e9), banner(2, 9, 0, 2e9)};
  auto center = BannerCenter::defaultBannerCenter();
  clock->setDate(kLateEvening);
  center->closeBannerGroup(center->getGroupBannersWithLocationId(7));
  NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification);

  auto saved = PropertyList::readFile(BannerCenter::pathDicBannerClosedDay());
  ASSERT_TRUE(saved.ok());
  ASSERT_TRUE(saved->contains("7"));
  EXPECT_EQ((*saved)["7"].get<std::int64_t>(), CommonUtil::getCurrentServerDaySince1970());
  EXPECT_FALSE(saved->contains("9"));
}

TEST_F(BannerCenterTest, DamagedClosedDayFileIsAnEmptyRecord) {
  ASSERT_TRUE(Files::writeAtomically(BannerCenter::pathDicBannerClosedDay(), std::string("<plist><dict><key>7")).ok());
  settings = BannerCenter::Banners{banner(1, 7, 0, 2e9)};
  auto center = BannerCenter::defaultBannerCenter();
  clock->setDate(kLateEvening);
  EXPECT_TRUE(center->dicBannerClosedDay().empty());
  EXPECT_TRUE(center->getSingleBannerWithLocationId(7));
}

TEST_F(BannerCenterTest, MissingSettingsSectionKeepsTheLastList) {
  settings = BannerCenter::Banners{banner(1, 7, 0, 2e9)};
  auto center = BannerCenter::defaultBannerCenter();
  clock->setDate(kLateEvening);
  ASSERT_TRUE(center->getSingleBannerWithLocationId(7));
  settings.reset();
  EXPECT_TRUE(center->getSingleBannerWithLocationId(7));
  settings = BannerCenter::Banners{};
  EXPECT_FALSE(center->getSingleBannerWithLocationId(7));
}

TEST(BaseBanner, WindowTimesKeepTheirSeconds) {
  BaseBanner::registerClass();
  auto made = std::make_shared<BaseBanner>();
  ClassRegistry::setValueForKey(*made, "startTime", Value("2024-03-01 08:00:59"));
  ClassRegistry::setValueForKey(*made, "endTime", Value("2024-03-01 08:01:00"));
  ASSERT_TRUE(made->startTime);
  ASSERT_TRUE(made->endTime);
  // 59 whole seconds, not 0.59 of one.
  EXPECT_EQ(*made->endTime - *made->startTime, 1);
  const auto minute = DateFormatter("yyyy-MM-dd HH:mm").dateFromString("2024-03-01 08:00");
  ASSERT_TRUE(minute);
  EXPECT_EQ(*made->startTime - *minute, 59);
}

TEST(BaseBanner, BrokenTimesFromSettingsNeverShow) {
  BaseBanner::registerClass();
  auto made = std::make_shared<BaseBanner>();
  ClassRegistry::setValueForKey(*made, "startTime", Value("2024-03-01 08:00:00"));
  ClassRegistry::setValueForKey(*made, "endTime", Value("2024-13-45 99:00:00"));
  EXPECT_FALSE(made->endTime);
  BannerCenter::setBannerConfigReaderForTesting(
      [made]() -> std::optional<BannerCenter::Banners> { return BannerCenter::Banners{made}; });
  EXPECT_FALSE(BannerCenter::defaultBannerCenter()->getSingleBannerWithLocationId(0));
  BannerCenter::setBannerConfigReaderForTesting(nullptr);
}

TEST(BaseBanner, DurationArrivesInMilliseconds) {
  BaseBanner::registerClass();
  auto made = std::make_shared<BaseBanner>();
  ClassRegistry::setValueForKey(*made, "bannerDuration", Value(4500));
  EXPECT_EQ(made->bannerDuration, 4);
}

}  // namespace
}  // namespace kelvo
