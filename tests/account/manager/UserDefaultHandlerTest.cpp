/*
 * Tests the launch-time bookkeeping kept in user defaults: first-use flags, the build-change
 * reset, launch and praise counters, and stored values read with their defaults. launch() runs the
 * steps in the delegate's order; compareVersionCode comes after initDataStatus, so on a first
 * launch its reset removes rating values just written, and addEnterAppTimes comes after the reset
 * so counting starts at 1. A build change also resets some tips events and trims the practice
 * record in documents, and several tests settle the main queue for the tips store's deferred save.
 */
#include "account/manager/UserDefaultHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "account/manager/TipsEventManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/UserDefaults.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// Every key here is expected to be written by the first launch and to read as true afterwards;
// each is used exactly as spelled.
const char* const kFirstVisitKeys[] = {
    "isfirst_user_preference",        "isfirst_main_preference",       "isfirst_answer_preference",
    "isfirst_supply_preference",      "isfirst_question_preference",   "isfirst_follow_preference;",
    "isfirst_follow_show_preference", "isfirst_take_photo_preference", "isfirst_user_store_preference",
    "isfirst_discuss_preference",     "isfirst_ranking_preference",    "isfirst_gong_lue_button",
};

std::shared_ptr<UserDefaults> defaults() { return UserDefaults::standardUserDefaults(); }

// The bundle version is parsed as an integer; std::stoll throws if it does not start with a
// number.
std::int64_t buildNumber() { return std::stoll(Bundle::mainBundle()->bundleVersion()); }

// The application delegate's user-defaults step at launch.
void launch() {
  UserDefaultHandler::initDataStatus();
  UserDefaultHandler::compareVersionCode();
  UserDefaultHandler::addEnterAppTimes();
  UserDefaultHandler::getInstance()->app_active_already = true;
}

// The practice record that a build change trims.
std::string practicePath() { return Sandbox::documentsPath() + "/com_morrant_kelvo_userPracInfo_new.plist"; }

TEST(UserDefaultHandler, FirstLaunchSetsTheFirstVisitsAndCountsFromAFreshStart) {
  installManualClock();
  launch();

  EXPECT_TRUE(defaults()->hasObjectForKey("IsFirstUse"));
  for (const char* key : kFirstVisitKeys) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(defaults()->hasObjectForKey(key));
    EXPECT_TRUE(UserDefaultHandler::getIsFirstUserDefaultWithKey(key));
  }
  // The first-use step sets the picture mode to 3.
  EXPECT_EQ(defaults()->integerForKey("showImage_perference"), 3);
  EXPECT_EQ(defaults()->integerForKey("VersionCodeRecord"), buildNumber());
  // The build-change reset of the first launch removes the rating values
  // that the first-use step has just written.
  EXPECT_FALSE(defaults()->hasObjectForKey("godiscribe_perference"));
  EXPECT_FALSE(defaults()->hasObjectForKey("needShow_discribe_perference"));
  EXPECT_EQ(UserDefaultHandler::getShowDiscribeAlertViewCount(), 0);
  EXPECT_TRUE(UserDefaultHandler::getShowedDiscribeAlertView());
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimes(), 1);
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimesToday(), 1);
  // The instance mirrors the current build.
  EXPECT_EQ(UserDefaultHandler::getInstance()->appversion, buildNumber());
  EXPECT_TRUE(UserDefaultHandler::getInstance()->app_active_already);
  // The tips store's save, deferred by the launch, is written with the test.
  testing::settleMainQueue(TipsEventManager::kSaveDelaySeconds);
}

TEST(UserDefaultHandler, ASecondLaunchOfTheSameBuildResetsNothing) {
  installManualClock();
  launch();
  UserDefaultHandler::setShowDiscribeAlertViewCount(3);
  UserDefaultHandler::setShowedDiscribeAlertView(false);
  UserDefaultHandler::addAdoptTimes();
  defaults()->setBool(true, "user_default_verify");
  UserDefaultHandler::setIsFirstUserDefault(false, "isfirst_main_preference");
  // The whole dictionary is captured so that any change, not only one to a known key, is caught.
  const Value before = defaults()->dictionaryRepresentation();

  // Same build: the call returns true and changes nothing.
  EXPECT_TRUE(UserDefaultHandler::compareVersionCode());
  EXPECT_EQ(defaults()->dictionaryRepresentation(), before);

  // Running the first-use step again keeps existing values: the count of 3 and the cleared
  // first-visit flag survive.
  UserDefaultHandler::initDataStatus();
  UserDefaultHandler::addEnterAppTimes();
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimes(), 2);
  EXPECT_EQ(UserDefaultHandler::getShowDiscribeAlertViewCount(), 3);
  EXPECT_FALSE(UserDefaultHandler::getIsFirstUserDefaultWithKey("isfirst_main_preference"));
  // The tips store's save, deferred by the launch, is written with the test.
  testing::settleMainQueue(TipsEventManager::kSaveDelaySeconds);
}

TEST(UserDefaultHandler, ABuildChangeClearsExactlyItsKeysAndResetsDependentState) {
  installManualClock();
  launch();
  // State left by the previous build.
  defaults()->setInteger(buildNumber() - 1, "VersionCodeRecord");
  UserDefaultHandler::setShowDiscribeAlertViewCount(4);
  UserDefaultHandler::setShowedDiscribeAlertView(false);
  UserDefaultHandler::setIsNeededShowDiscribeOnMain(false);
  UserDefaultHandler::setNeedShowingNotificationsSettingAlert(false);
  UserDefaultHandler::addAdoptTimes();
  UserDefaultHandler::addEnterAppTimes();
  defaults()->setBool(true, "user_default_verify");
  defaults()->setObject(Value{{"3", 2}}, "VersionCheckingTimesKey");
  UserDefaultHandler::setIsFirstUserDefault(false, "isfirst_take_photo_preference");
  UserDefaultHandler::setNeedRelogin(true);
  UserDefaultHandler::addOperatingFullScreenAdShowTimes();
  defaults()->setString("20817", "uid");
  auto tips = TipsEventManager::sharedManager();
  tips->saveTipsEvent(16);
  tips->saveTipsEvent(21);
  tips->saveTipsEvent(18);
  // The previous build's practice record, written once the launch's own
  // writes are on the disk (a later one of the same file would replace it).
  Files::waitForLaterWrites();
  ASSERT_TRUE(PropertyList::writeFile(practicePath(),
                                      Value{{"zzz", {{"PracKeyNumber", 4}, {"PracKeyType", 2}}},
                                            {"PracticeQuestionCache", {{"1", {{"content", "x"}}}}}})
                  .ok());
  const Value before = defaults()->dictionaryRepresentation();

  // A build change makes the call return false.
  EXPECT_FALSE(UserDefaultHandler::compareVersionCode());

  const Value after = defaults()->dictionaryRepresentation();
  std::set<std::string> removed;
  std::set<std::string> changed;
  // Sorts each key of the old dictionary into removed or changed; a key added by the reset would
  // show only through the size check below.
  for (const auto& [key, value] : before.items()) {
    if (!after.contains(key)) {
      removed.insert(key);
    } else if (after[key] != value) {
      changed.insert(key);
    }
  }
  const std::set<std::string> expectedRemoved = {
      "godiscribe_perference", "needShow_discribe_perference", "IsNeededShowDiscribeOnMain",
      "EnterAppTimesToday",    "EnterTimes",                   "NeedAlertNotificationsSetting",
      "AdoptTimes",            "daysFrom1970",                 "user_default_verify",
      "VersionCheckingTimesKey",
  };
  EXPECT_EQ(removed, expectedRemoved);
  // Everything else survives, among them uid, the relogin flag, the full-screen ad count, the
  // picture mode and the first-visit flags; only the stored build changes.
  EXPECT_EQ(changed, std::set<std::string>{"VersionCodeRecord"});
  EXPECT_EQ(after["VersionCodeRecord"], buildNumber());
  EXPECT_EQ(after.size(), before.size() - expectedRemoved.size());

  // Events 16 and 21 are reset by the build change, 18 is kept.
  EXPECT_FALSE(tips->existsTipsEvent(16));
  EXPECT_FALSE(tips->existsTipsEvent(21));
  EXPECT_TRUE(tips->existsTipsEvent(18));
  // Waits for the reset's write of the practice file before reading it.
  Files::waitForLaterWrites();
  auto practice = PropertyList::readFile(practicePath());
  ASSERT_TRUE(practice.ok());
  // Only PracKeyNumber under each entry survives; PracKeyType and PracticeQuestionCache are
  // dropped.
  EXPECT_EQ(*practice, (Value{{"zzz", {{"PracKeyNumber", 4}}}}));

  // Counting starts again from the new build.
  UserDefaultHandler::addEnterAppTimes();
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimes(), 1);
  // The tips store's save, deferred by the launch, is written with the test.
  testing::settleMainQueue(TipsEventManager::kSaveDelaySeconds);
}

TEST(UserDefaultHandler, TheSharePanelComesWithTheFirstAndEveryEighthPraiseUntilAShare) {
  struct Step {
    int praise;
    std::int64_t stored;
    bool offered;
  };
  // Each step gives the praises so far, the stored AdoptTimes and whether the panel is offered:
  // the count stores praises minus one, and the panel shows when that is a multiple of 7, at
  // praises 1, 8 and 15.
  const Step steps[] = {{1, 0, true}, {2, 1, false}, {7, 6, false}, {8, 7, true}, {9, 8, false}, {15, 14, true}};
  // Before any praise AdoptTimes is absent and the panel is not offered.
  EXPECT_FALSE(UserDefaultHandler::isShowSharePanel());  // before any praise
  int praises = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.praise);
    while (praises < step.praise) {
      UserDefaultHandler::addAdoptTimes();
      ++praises;
    }
    EXPECT_EQ(defaults()->integerForKey("AdoptTimes"), step.stored);
    EXPECT_EQ(UserDefaultHandler::isShowSharePanel(), step.offered);
  }

  // A share stores -1, which further praises leave unchanged, so the panel never returns.
  UserDefaultHandler::shareSuccess();
  for (int i = 0; i < 7; ++i) {
    UserDefaultHandler::addAdoptTimes();
    EXPECT_FALSE(UserDefaultHandler::isShowSharePanel());
  }
  EXPECT_EQ(defaults()->integerForKey("AdoptTimes"), -1);
}

TEST(UserDefaultHandler, LaunchesTodayCountPerUtcDay) {
  // 2023-11-14 22:13:20 UTC.
  installManualClock(1.7e9);
  UserDefaultHandler::addEnterAppTimes();
  UserDefaultHandler::addEnterAppTimes();
  // Both launches fall on the same UTC day.
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimesToday(), 2);

  RunLoop::main().advance(2 * 3600);  // 00:13 UTC the next day
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimesToday(), 1);  // nothing counted yet today
  // The first launch of the new day keeps the reading at 1, so the day count restarts while the
  // total grows to 3.
  UserDefaultHandler::addEnterAppTimes();
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimesToday(), 1);
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimes(), 3);
}

TEST(UserDefaultHandler, StoredValuesReadWithTheirDefaults) {
  // Absent keys.
  EXPECT_TRUE(UserDefaultHandler::getIsFirstUserDefaultWithKey("isfirst_ranking_preference"));
  EXPECT_TRUE(UserDefaultHandler::dailySwitchState());
  EXPECT_TRUE(UserDefaultHandler::isNeedShowingNotificationsSettingAlert());
  EXPECT_TRUE(UserDefaultHandler::isNeededShowDiscribeOnMain());
  EXPECT_FALSE(UserDefaultHandler::getNeedRelogin());
  EXPECT_FALSE(UserDefaultHandler::isFirstLogin());
  // The total reads 1 when nothing was stored.
  EXPECT_EQ(UserDefaultHandler::getEnterAppTimes(), 1);
  EXPECT_EQ(UserDefaultHandler::getOperatingFullScreenAdShowTimes(), 0);

  // The picture mode is read modulo 4.
  defaults()->setInteger(7, "showImage_perference");
  // 7 modulo 4 gives 3.
  EXPECT_EQ(UserDefaultHandler::getShowImageMode(), 3);

  // The relogin flag stored by an earlier run reaches the instance's mirror.
  defaults()->setBool(true, "loginout_perference");
  // The flag is read from defaults and copied into the instance's need_relogin.
  EXPECT_TRUE(UserDefaultHandler::getNeedRelogin());
  EXPECT_TRUE(UserDefaultHandler::getInstance()->need_relogin);

  UserDefaultHandler::addOperatingFullScreenAdShowTimes();
  UserDefaultHandler::addOperatingFullScreenAdShowTimes();
  EXPECT_EQ(UserDefaultHandler::getOperatingFullScreenAdShowTimes(), 2);
  // Clearing removes the key instead of storing 0.
  UserDefaultHandler::clearOperatingFullScreenAdShowTimes();
  EXPECT_FALSE(defaults()->hasObjectForKey("OperatingFullScreenAdShowTimes"));
}

}  // namespace
}  // namespace kelvo
