// The launch advert: the choice from the stored list by date window, entries
// of the day and the shared show count, on a manual clock with pictures laid
// out by hand; and the refresh against the loopback fixture server, which
// replaces pictures without a moment where the chosen one is missing.
#include "account/operating/KXOperatingResourceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/activity/OperatingFullScreenAdConfigKeys.h"
#include "account/common/SiteOverLoopback.h"
#include "account/config/FullScreenAd.h"
#include "account/config/FullScreenAdConfig.h"
#include "account/manager/UserDefaultHandler.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {
namespace kx_operating_resource_manager_test {

namespace Keys = OperatingFullScreenAdConfigKeys;
using testing::Reply;

// A PNG `width` pixels wide, so each picture can be told apart.
Bytes pngOfWidth(std::size_t width) {
  Bytes rgba(width * 2 * 4, 200);
  return UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(width, 2, std::move(rgba))));
}

Value stored(const std::string& url, std::optional<double> start, std::optional<double> end, double daily = 100,
             double perDevice = 100, double durationMs = 4000, double destination = 7) {
  Value advert = {{Keys::kImageURL, url},
                  {Keys::kDailyTimes, daily},
                  {Keys::kShowTimesPerUser, perDevice},
                  {Keys::kDuration, durationMs},
                  {Keys::kDestinationKey, destination}};
  if (start) advert[Keys::kStartTime] = *start;
  if (end) advert[Keys::kEndTime] = *end;
  return advert;
}

void storeList(const Value& list) {
  ASSERT_TRUE(PropertyList::writeFile(KXOperatingResourceManager::listFilePath(), list).ok());
}

void storePicture(const std::string& url, std::size_t width) {
  ASSERT_TRUE(Files::writeAtomically(KXOperatingResourceManager::imagePathForURL(url), pngOfWidth(width)).ok());
}

std::size_t widthOfStoredPicture(const std::string& url) {
  auto image = KXOperatingResourceManager::defaultManager()->getFullScreenAdImageWithURL(url);
  return image ? image->CGImage()->width() : 0;
}

class LaunchChoiceTest : public ::testing::Test {
 protected:
  static constexpr double kStart = 1.8e9;
  static constexpr double kEnd = kStart + 7 * 86400;

  LaunchChoiceTest() {
    // No settings section: the launch check only chooses.
    KXOperatingResourceManager::setAdConfigReaderForTesting([] { return nullptr; });
    EXPECT_TRUE(Files::createDirectory(KXOperatingResourceManager::folderPath()).ok());
    clock->setDate(kStart + 3600);
  }
  ~LaunchChoiceTest() override { KXOperatingResourceManager::setAdConfigReaderForTesting(nullptr); }

  std::shared_ptr<ManualClock> clock = installManualClock(kStart);
  std::shared_ptr<KXOperatingResourceManager> manager = KXOperatingResourceManager::defaultManager();
};

TEST_F(LaunchChoiceTest, AdvertShowsWithinItsWindowBothEndsIncluded) {
  storeList(Value{stored("http://p/a.png", kStart, kEnd)});
  storePicture("http://p/a.png", 4);
  struct Case {
    const char* name;
    double now;
    bool shows;
  };
  const Case cases[] = {{"a second before the start", kStart - 1, false},
                        {"at the start", kStart, true},
                        {"at the end", kEnd, true},
                        {"a second after the end", kEnd + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock->setDate(c.now);
    EXPECT_EQ(manager->hasFullScreenAd(), c.shows);
    EXPECT_EQ(manager->currentImageURL().has_value(), c.shows);
  }
}

TEST_F(LaunchChoiceTest, ChosenAdvertGivesItsPictureDestinationAndDuration) {
  struct Case {
    double durationMs;
    double seconds;
  };
  const Case cases[] = {{5000, 5}, {0, 3}, {-200, 3}};
  storePicture("http://p/a.png", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.durationMs);
    storeList(Value{stored("http://p/a.png", kStart, kEnd, 100, 100, c.durationMs, 12)});
    ASSERT_TRUE(manager->hasFullScreenAd());
    EXPECT_EQ(manager->getFullScreenAdDuration(), c.seconds);
    EXPECT_EQ(manager->getFullScreenAdDestinationKey(), 12);
    ASSERT_TRUE(manager->getFullScreenAdImage());
    EXPECT_EQ(manager->getFullScreenAdImage()->CGImage()->width(), 4u);
  }
}

TEST_F(LaunchChoiceTest, AdvertWithoutPictureOrTimesIsPassedOver) {
  storeList(Value{stored("http://p/missing.png", kStart, kEnd), stored("http://p/untimed.png", std::nullopt, kEnd),
                  stored("http://p/b.png", kStart, kEnd)});
  storePicture("http://p/untimed.png", 2);
  storePicture("http://p/b.png", 3);
  ASSERT_TRUE(manager->hasFullScreenAd());
  EXPECT_EQ(manager->currentImageURL(), "http://p/b.png");
}

TEST_F(LaunchChoiceTest, DailyCountComparesWithTheEntriesOfTheDay) {
  storeList(Value{stored("http://p/a.png", kStart, kEnd, 2)});
  storePicture("http://p/a.png", 4);
  const bool expected[] = {true, true, false};
  for (bool shows : expected) {
    UserDefaultHandler::addEnterAppTimesToday();
    SCOPED_TRACE(UserDefaultHandler::getEnterAppTimesToday());
    EXPECT_EQ(manager->hasFullScreenAd(), shows);
  }
}

TEST_F(LaunchChoiceTest, ShowCountIsSharedByAllAdverts) {
  storeList(Value{stored("http://p/a.png", kStart, kEnd, 100, 3), stored("http://p/b.png", kStart, kEnd, 100, 3)});
  storePicture("http://p/a.png", 4);
  storePicture("http://p/b.png", 5);
  int shows = 0;
  for (int launch = 0; launch < 6; ++launch) shows += manager->hasFullScreenAd() ? 1 : 0;
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(UserDefaultHandler::getOperatingFullScreenAdShowTimes(), 3);
}

TEST_F(LaunchChoiceTest, TheRefreshEndsTheSharedManagersUseButNotItsHolders) {
  ASSERT_TRUE(PropertyList::writeFile(KXOperatingResourceManager::listFilePath(), Value::array()).ok());
  EXPECT_FALSE(manager->hasFullScreenAd());
  auto next = KXOperatingResourceManager::defaultManager();
  EXPECT_NE(next, manager);
  // The holder's manager still answers from what it loaded.
  EXPECT_TRUE(manager->fullScreenAdConfig().has_value());
  EXPECT_EQ(KXOperatingResourceManager::defaultManager(), next);
}

TEST_F(LaunchChoiceTest, NoStoredListShowsNothing) {
  EXPECT_FALSE(manager->hasFullScreenAd());
  ASSERT_TRUE(Files::writeAtomically(KXOperatingResourceManager::listFilePath(), std::string("<plist><arr")).ok());
  EXPECT_FALSE(manager->hasFullScreenAd());
}

// The refresh runs real transfers, on the real clock.
class AdvertRefreshOverLoopback : public testing::SiteOverLoopback {
 protected:
  AdvertRefreshOverLoopback() {
    FullScreenAd::registerClass();
    FullScreenAdConfig::registerClass();
    KXOperatingResourceManager::setAdConfigReaderForTesting([this] { return section; });
    EXPECT_TRUE(Files::createDirectory(KXOperatingResourceManager::folderPath()).ok());
  }
  ~AdvertRefreshOverLoopback() override { KXOperatingResourceManager::setAdConfigReaderForTesting(nullptr); }

  std::shared_ptr<FullScreenAd> advert(const std::string& path, double daily = 100) {
    auto made = std::make_shared<FullScreenAd>();
    made->imgUrl = server.url(path);
    made->startTime = now - 86400;
    made->endTime = now + 86400;
    made->showTimesPerDay = static_cast<std::int64_t>(daily);
    made->showTimesPerUser = 100;
    made->durationPerTime = 3000;
    made->destinationKey = 5;
    return made;
  }
  void serve(const std::string& path, const Bytes& bytes) {
    server.route("GET", path, Reply::text(std::string(bytes.begin(), bytes.end()), "image/png"));
  }
  bool settle() { return waitFor([&] { return !manager->isBusyForTesting(); }); }
  Value rebuilt() const {
    Value list = Value::array();
    for (const auto& ad : section->fullScreenAds) list.push_back(*KXOperatingResourceManager::getFullScreenAdDictionary(*ad));
    return list;
  }

  const double now = currentDate();
  std::shared_ptr<FullScreenAdConfig> section = std::make_shared<FullScreenAdConfig>();
  std::shared_ptr<KXOperatingResourceManager> manager = KXOperatingResourceManager::defaultManager();
};

TEST_F(AdvertRefreshOverLoopback, NewListReplacesPicturesWithoutAGap) {
  // Stored: "kept" (also in the new list) and "old" (only in the old one).
  auto kept = advert("/p/kept.png");
  auto old = advert("/p/old.png");
  Value oldList = {*KXOperatingResourceManager::getFullScreenAdDictionary(*kept),
                   *KXOperatingResourceManager::getFullScreenAdDictionary(*old)};
  storeList(oldList);
  storePicture(kept->imgUrl, 1);
  storePicture(old->imgUrl, 9);
  UserDefaultHandler::addOperatingFullScreenAdShowTimes();

  // The server changes its list: "kept" with a new picture, and "fresh".
  auto changedKept = advert("/p/kept.png", 50);
  section->fullScreenAds = {changedKept, advert("/p/fresh.png")};
  serve("/p/kept.png", pngOfWidth(2));
  serve("/p/fresh.png", pngOfWidth(3));

  ASSERT_TRUE(manager->hasFullScreenAd());
  // Chosen from the old list, its picture already in hand.
  EXPECT_EQ(manager->currentImageURL(), kept->imgUrl);
  ASSERT_TRUE(settle());
  ASSERT_TRUE(manager->getFullScreenAdImage());
  EXPECT_EQ(manager->getFullScreenAdImage()->CGImage()->width(), 1u);

  EXPECT_EQ(widthOfStoredPicture(kept->imgUrl), 2u);
  EXPECT_EQ(widthOfStoredPicture(server.url("/p/fresh.png")), 3u);
  EXPECT_FALSE(Files::exists(KXOperatingResourceManager::imagePathForURL(old->imgUrl)));
  auto list = PropertyList::readFile(KXOperatingResourceManager::listFilePath());
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list->size(), 2u);
  ASSERT_TRUE(manager->fullScreenAdConfig());
  EXPECT_EQ(manager->fullScreenAdConfig()->size(), 2u);
  EXPECT_EQ(UserDefaultHandler::getOperatingFullScreenAdShowTimes(), 0);
}

TEST_F(AdvertRefreshOverLoopback, FailedPictureLeavesThePreviousOne) {
  struct Case {
    const char* name;
    Reply reply;
  };
  const std::vector<Case> cases = {{"not an image", Reply::text("<html>busy</html>", "image/png")},
                                   {"server error", Reply::text("", "image/png", 500)},
                                   {"closed", Reply::closed()}};
  int day = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ad = advert("/p/a.png", ++day);  // a different list each round
    storePicture(ad->imgUrl, 6);
    storeList(Value::array());
    section->fullScreenAds = {ad};
    server.route("GET", "/p/a.png", c.reply);
    manager->hasFullScreenAd();
    ASSERT_TRUE(settle());
    EXPECT_EQ(widthOfStoredPicture(ad->imgUrl), 6u);
  }
}

TEST_F(AdvertRefreshOverLoopback, UnchangedListFetchesAMissingPictureForLaterLaunches) {
  section->fullScreenAds = {advert("/p/a.png")};
  storeList(rebuilt());
  serve("/p/a.png", pngOfWidth(4));

  EXPECT_FALSE(manager->hasFullScreenAd());
  ASSERT_TRUE(settle());
  EXPECT_EQ(widthOfStoredPicture(section->fullScreenAds[0]->imgUrl), 4u);
  EXPECT_TRUE(manager->hasFullScreenAd());
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.requestsTo("/p/a.png").size(), 1u);
}

TEST_F(AdvertRefreshOverLoopback, BrokenDatesInTheSettingsShowNothing) {
  auto broken = advert("/p/a.png");
  ClassRegistry::setValueForKey(*broken, "startTimeString", Value("2024-99-99"));
  ClassRegistry::setValueForKey(*broken, "endTimeString", Value("soon"));
  section->fullScreenAds = {broken};
  serve("/p/a.png", pngOfWidth(4));

  EXPECT_FALSE(manager->hasFullScreenAd());
  ASSERT_TRUE(settle());
  EXPECT_FALSE(manager->hasFullScreenAd());
  ASSERT_TRUE(settle());
}

TEST_F(AdvertRefreshOverLoopback, EmptySectionEmptiesTheListAndItsPictures) {
  auto ad = advert("/p/a.png");
  storeList(Value{*KXOperatingResourceManager::getFullScreenAdDictionary(*ad)});
  storePicture(ad->imgUrl, 4);
  section->fullScreenAds.clear();
  ASSERT_TRUE(manager->hasFullScreenAd());
  ASSERT_TRUE(settle());
  EXPECT_FALSE(Files::exists(KXOperatingResourceManager::imagePathForURL(ad->imgUrl)));
  EXPECT_FALSE(manager->hasFullScreenAd());
  ASSERT_TRUE(settle());
}

TEST(FullScreenAd, SettingsDaysBecomeDeviceMidnights) {
  FullScreenAd::registerClass();
  auto ad = std::make_shared<FullScreenAd>();
  ClassRegistry::setValueForKey(*ad, "startTimeString", Value("2024-03-01"));
  ClassRegistry::setValueForKey(*ad, "endTimeString", Value("2024-03-05"));
  const DateFormatter seconds("yyyy-MM-dd HH:mm:ss");
  EXPECT_EQ(ad->startTime, *seconds.dateFromString("2024-03-01 00:00:00"));
  EXPECT_EQ(ad->endTime, *seconds.dateFromString("2024-03-05 00:00:00"));
}

}  // namespace kx_operating_resource_manager_test
}  // namespace
}  // namespace kelvo
