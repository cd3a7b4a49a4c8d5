// The activity manager: the configured activity's "new" mark against the id
// last opened, the home-page activity's window on the device clock and its
// seen id, and its refresh from the loopback fixture server.
#include "account/activity/ActivityManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/activity/ActivityBean.h"
#include "account/activity/GetActivityService.h"
#include "account/activity/HomePageActivity.h"
#include "account/common/SiteOverLoopback.h"
#include "account/manager/UserDefaultKeys.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {
namespace activity_manager_test {

using testing::Reply;

// Builds the activity the config reader hands the manager; a null url makes an activity without an
// address.
std::shared_ptr<ActivityBean> configured(std::int64_t id, std::optional<std::string> url, bool existed = true) {
  auto bean = std::make_shared<ActivityBean>();
  bean->activityId = id;
  bean->activityUrl = std::move(url);
  bean->activityExisted = existed;
  return bean;
}

// Builds a home-page activity whose window ends are optional, so tests can leave out one or both.
std::shared_ptr<HomePageActivity> homeActivity(std::int64_t id, std::optional<double> start = std::nullopt,
                                               std::optional<double> end = std::nullopt) {
  auto activity = std::make_shared<HomePageActivity>();
  activity->activityId = id;
  activity->startTime = start;
  activity->endTime = end;
  return activity;
}

class ActivityManagerTest : public ::testing::Test {
 protected:
  // Removes the injected config reader when each test ends so it does not carry into the next
  // test.
  ~ActivityManagerTest() override { ActivityManager::setActivityConfigReaderForTesting(nullptr); }

  // Injects a reader returning `bean` and runs the manager's fetch; the tests check its results
  // straight afterwards, with no waiting.
  void configure(std::shared_ptr<ActivityBean> bean) {
    ActivityManager::setActivityConfigReaderForTesting([bean] { return bean; });
    manager->tryGetActivities();
  }

  // The shared manager, so state set by one call is seen by the next within a test.
  std::shared_ptr<ActivityManager> manager = ActivityManager::sharedManager();
};

TEST_F(ActivityManagerTest, ConfiguredActivityIsNewUntilItsIdIsOpened) {
  // Counts did-get-activity posts: the configures with ids 5 and 6 post, the null one does not,
  // hence 2 at the end.
  int posted = 0;
  const auto token = NotificationCenter::defaultCenter()->addObserver(
      ActivityManager::kDidGetActivityNotification, nullptr, [&](const Notification&) { ++posted; });

  configure(configured(5, "http://site/act"));
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(manager->isActivityNew());
  // Saving records id 5 as opened, which clears the mark at once.
  manager->saveActivityId();
  EXPECT_FALSE(manager->isActivityNew());
  // On disk once the turn ends, for the next launch.
  RunLoop::main().drain();
  UserDefaults::waitForWritesForTesting();
  // A second defaults object on the same file reads what reached disk rather than the in-memory
  // copy.
  UserDefaults reread(UserDefaults::standardUserDefaults()->path());
  EXPECT_EQ(reread.integerForKey(UserDefaultKeys::kActivityVersion), 5);

  // A different id is new again, although an earlier one was opened.
  configure(configured(6, "http://site/act2"));
  EXPECT_TRUE(manager->isActivityNew());

  // No section: no activity and no notification.
  configure(nullptr);
  EXPECT_EQ(posted, 2);
  EXPECT_FALSE(manager->activityBean());
  EXPECT_FALSE(manager->isActivityExisted());
  NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ActivityManagerTest, ActivityWithoutAddressDoesNotExist) {
  // Flagged as existing but without a URL, the activity counts as absent and is never new.
  configure(configured(8, std::nullopt, true));
  EXPECT_FALSE(manager->isActivityExisted());
  EXPECT_FALSE(manager->isActivityNew());
  manager->saveActivityId();
  // Saving the id of an absent activity writes nothing.
  EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey(UserDefaultKeys::kActivityVersion));

  // A URL with the flag off is absent too; both are needed.
  configure(configured(8, "http://site/act", false));
  EXPECT_FALSE(manager->isActivityExisted());
}

TEST_F(ActivityManagerTest, HomePageActivityIsNewUntilItsIdIsSeen) {
  struct Case {
    std::optional<std::int64_t> stored;
    std::int64_t id;
    bool isNew;
  };
  // Nothing stored or a stored 0 makes any id new, even 0 or -3; otherwise only an id above the
  // stored one is new, so 9 against 9 and 4 against 9 are not, while 9 against 5 is.
  const Case cases[] = {
      {std::nullopt, 0, true}, {0, 0, true}, {0, -3, true}, {9, 9, false}, {9, 4, false}, {5, 9, true},
  };
  auto defaults = UserDefaults::standardUserDefaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stored " << c.stored.value_or(-1) << " id " << c.id);
    if (c.stored) {
      defaults->setInteger(*c.stored, UserDefaultKeys::kHomePageActivityId);
    } else {
      defaults->removeObjectForKey(UserDefaultKeys::kHomePageActivityId);
    }
    manager->setHomePageActivity(homeActivity(c.id));
    EXPECT_EQ(manager->isHomePageActivityNew(), c.isNew);
  }
  manager->setHomePageActivity(homeActivity(12));
  // Saving stores the current id, 12, so the same activity is no longer new.
  manager->saveHomePageActivityIdInfo();
  EXPECT_FALSE(manager->isHomePageActivityNew());

  manager->setHomePageActivity(nullptr);
  // With no activity there is nothing to be new.
  EXPECT_FALSE(manager->isHomePageActivityNew());
}

TEST_F(ActivityManagerTest, HomePageActivityShowsOnlyInsideItsWindow) {
  // The clock starts well before the window; each case sets its own date.
  auto clock = installManualClock(1.7e9);
  constexpr double kStart = 1.8e9;
  constexpr double kEnd = kStart + 86400;
  struct Case {
    const char* name;
    double now;
    bool shows;
  };
  // Both ends are inclusive: the start and end seconds show, one second outside either does not.
  const Case cases[] = {{"a second before", kStart - 1, false},
                        {"at the start", kStart, true},
                        {"inside", kStart + 600, true},
                        {"at the end", kEnd, true},
                        {"a second after", kEnd + 1, false}};
  manager->setHomePageActivity(homeActivity(1, kStart, kEnd));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock->setDate(c.now);
    EXPECT_EQ(manager->isHomePageActivityCanShow(), c.shows);
  }
  // Without both ends there is no window to be inside.
  clock->setDate(kStart + 600);
  manager->setHomePageActivity(homeActivity(1, kStart, std::nullopt));
  EXPECT_FALSE(manager->isHomePageActivityCanShow());
  manager->setHomePageActivity(nullptr);
  EXPECT_FALSE(manager->isHomePageActivityCanShow());
}

class ActivityManagerOverLoopback : public testing::SiteOverLoopback {
 protected:
  ActivityManagerOverLoopback() {
    // Counts key-value changes to the home-page activity; the constructor and destructor pair the
    // observer so it does not outlive the test.
    ClassRegistry::addObserver(*manager, this, ActivityManager::kHomePageActivityKey, nullptr,
                               [this](const KeyValueChange&) { ++changes; });
  }
  ~ActivityManagerOverLoopback() override {
    ClassRegistry::removeObserver(*manager, this, ActivityManager::kHomePageActivityKey);
  }

  // Refreshes and waits until the service has answered the request.
  bool refresh() {
    manager->updateHomePageActivityInfo();
    // False when the service still has the request outstanding after waitFor gives up.
    return waitFor([] { return GetActivityService::getInstance()->observables().empty(); });
  }

  std::shared_ptr<ActivityManager> manager = ActivityManager::sharedManager();
  int changes = 0;
};

TEST_F(ActivityManagerOverLoopback, SuccessReplacesAndFailureKeepsTheActivity) {
  const Value value = {{"id", 3}, {"content", "Spring"}, {"startTime", 1000}, {"endTime", 2000}};
  server.route("GET", "/mobile/indexactconf.json", Reply::json(envelope(0, value)));
  ASSERT_TRUE(refresh());
  ASSERT_TRUE(manager->homePageActivity());
  EXPECT_EQ(manager->getLocalHomePageActivity()->activityId, 3);
  // One change for the replacement.
  EXPECT_EQ(changes, 1);

  // A server code of 500 with the same value keeps id 3 and causes no further change.
  server.route("GET", "/mobile/indexactconf.json", Reply::json(envelope(500, value)));
  ASSERT_TRUE(refresh());
  ASSERT_TRUE(manager->homePageActivity());
  EXPECT_EQ(manager->homePageActivity()->activityId, 3);
  EXPECT_EQ(changes, 1);
}

TEST_F(ActivityManagerOverLoopback, UndecodableSuccessWithNothingKeptClearsTheActivity) {
  manager->setHomePageActivity(homeActivity(4, 0, 1));
  // Reset after the setup's own change so only the refresh's change is counted.
  changes = 0;
  server.route("GET", "/mobile/indexactconf.json", Reply::json(envelopeWithoutValue(0)));
  ASSERT_TRUE(refresh());
  // A success code with no value clears the activity, counted as one change.
  EXPECT_FALSE(manager->homePageActivity());
  EXPECT_EQ(changes, 1);
}

}  // namespace activity_manager_test
}  // namespace
}  // namespace kelvo
