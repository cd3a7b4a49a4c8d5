// The settings holder: what it loads when first used, when becoming active
// fetches again (20 minutes after the last successful fetch), and what the
// section readers answer when a section is missing or malformed.
#include "account/config/StoreBannerConfig.h"
#include "account/config/UnifyConfigManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/app/AppManager.h"
#include "account/config/BlurVerifyConfig.h"
#include "account/config/MagicStickManager.h"
#include "account/config/NumericalConfig.h"
#include "account/config/NumericalManager.h"
#include "account/config/SwitchConfig.h"
#include "account/config/UnifyConfigTestSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {
namespace unify_config_manager_test {

using testing::Reply;

class UnifyConfigManagerOverLoopback : public testing::UnifyConfigOverLoopback {
 protected:
  static constexpr double kMinute = 60;

  UnifyConfigManagerOverLoopback() { clock = installManualClock(kStart); }

  static std::shared_ptr<UnifyConfigManager> manager() { return UnifyConfigManager::sharedManager(); }
  static bool requestRunning() { return !UnifyConfigService::getInstance()->observables().empty(); }
  // Waits for the running fetch, if any, to end.
  static void finishFetch() { ASSERT_TRUE(waitFor([] { return !requestRunning(); })); }

  void fetchNow() {
    manager()->getUnifyConfigData();
    finishFetch();
  }
  // Posts becoming active; whether that started a fetch (which is then let finish).
  bool becomeActive() {
    NotificationCenter::defaultCenter()->post(UIApplicationDidBecomeActiveNotification);
    const bool started = requestRunning();
    finishFetch();
    return started;
  }
  static std::int32_t bindPhone() { return NumericalManager::sharedManager()->getNumericalValueWithType(0); }

  static constexpr double kStart = 1.7e9;
  std::shared_ptr<ManualClock> clock;
};

TEST_F(UnifyConfigManagerOverLoopback, CreationLoadsTheStoredSettingsAndASuccessfulFetchReplacesThem) {
  writeFile(settingsFile(), envelope(0, numerical(7)).dump());
  defaults()->setInteger(420, UserDefaultKeys::kUnifyConfigVersionCode);
  EXPECT_EQ(bindPhone(), 7);
  EXPECT_FALSE(manager()->lastRefreshTime().has_value());

  server.route("GET", kSettingsPath, settings(0, numerical(8)));
  RunLoop::main().advance(5);
  fetchNow();
  EXPECT_EQ(bindPhone(), 8);
  EXPECT_EQ(manager()->lastRefreshTime(), kStart + 5);

  // A failure changes neither the settings nor the time of the last success.
  server.route("GET", kSettingsPath, Reply::json(Value::object(), 503));
  RunLoop::main().advance(5);
  fetchNow();
  EXPECT_EQ(bindPhone(), 8);
  EXPECT_EQ(manager()->lastRefreshTime(), kStart + 5);
}

TEST_F(UnifyConfigManagerOverLoopback, BecomingActiveFetchesTwentyMinutesAfterTheLastSuccess) {
  server.route("GET", kSettingsPath, settings(0, numerical(8)));
  fetchNow();
  ASSERT_EQ(manager()->lastRefreshTime(), kStart);

  RunLoop::main().advance(20 * kMinute - 1);
  EXPECT_FALSE(becomeActive());
  RunLoop::main().advance(1);
  server.route("GET", kSettingsPath, Reply::closed());
  EXPECT_TRUE(becomeActive());

  // That fetch failed: the rule still counts from the success at the start,
  // so the very next becoming active tries again.
  RunLoop::main().advance(1);
  server.route("GET", kSettingsPath, settings(0, numerical(9)));
  EXPECT_TRUE(becomeActive());
  EXPECT_EQ(bindPhone(), 9);
  EXPECT_EQ(manager()->lastRefreshTime(), kStart + 20 * kMinute + 1);
  EXPECT_FALSE(becomeActive());
}

TEST_F(UnifyConfigManagerOverLoopback, AfterAFailedStartUpFetchBecomingActiveOnlyStartsTheClock) {
  server.route("GET", kSettingsPath, Reply::closed());
  fetchNow();
  ASSERT_NE(manager()->unifyConfig(), nullptr);  // the bundle copy
  RunLoop::main().advance(60 * kMinute);

  EXPECT_FALSE(becomeActive());
  EXPECT_EQ(manager()->lastRefreshTime(), kStart + 60 * kMinute);
  RunLoop::main().advance(20 * kMinute);
  server.route("GET", kSettingsPath, settings(0, numerical(8)));
  EXPECT_TRUE(becomeActive());
  EXPECT_EQ(bindPhone(), 8);
}

TEST_F(UnifyConfigManagerOverLoopback, WithoutLoadedSettingsBecomingActiveNeverFetches) {
  // A damaged stored file leaves the holder without settings.
  writeFile(settingsFile(), "{\"result\":{\"value\":{\"numericalConfig\":");
  defaults()->setInteger(420, UserDefaultKeys::kUnifyConfigVersionCode);
  ASSERT_EQ(manager()->unifyConfig(), nullptr);
  RunLoop::main().advance(60 * kMinute);
  EXPECT_FALSE(becomeActive());
  EXPECT_FALSE(manager()->lastRefreshTime().has_value());

  // Once a fetch succeeds the refreshes run again.
  server.route("GET", kSettingsPath, settings(0, numerical(8)));
  fetchNow();
  EXPECT_EQ(bindPhone(), 8);
  RunLoop::main().advance(20 * kMinute);
  EXPECT_TRUE(becomeActive());
}

TEST_F(UnifyConfigManagerOverLoopback, ReadersFallBackToTheirDefaultsWhenASectionIsMissing) {
  // Settings without a single section.
  server.route("GET", kSettingsPath, settings(0, Value::object()));
  fetchNow();
  ASSERT_NE(manager()->unifyConfig(), nullptr);
  for (const char* name : {KXSwitchConfig, KXMasterInfoConfig, KXFullScreenAdsConfig, KXActivityConfig,
                           KXBannerConfig, KXWeiboConfig, KXStoreBannerConfig, KXNumericalConfig,
                           KXRewardPibbetsStyleConfig, KXShopScrollMsgConfig, KXMsgAdoptPibbetRangeConfig,
                           KXBlurVerifyConfig}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(manager()->getConfigWithName(name), nullptr);
  }
  EXPECT_TRUE(MagicStickManager::sharedManager()->isUseMagicStick());
  EXPECT_FALSE(AppManager::sharedManager()->isSupportedTelecomPhone());
  for (int kind = 0; kind < 8; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(NumericalManager::sharedManager()->getNumericalValueWithType(kind), 0);
  }
}

TEST_F(UnifyConfigManagerOverLoopback, AnEmptyNameGivesNothingEvenWithSettingsLoaded) {
  ASSERT_NE(manager()->unifyConfig(), nullptr);
  ASSERT_NE(manager()->getConfigWithName(KXSwitchConfig), nullptr);
  EXPECT_EQ(manager()->getConfigWithName(""), nullptr);
}

TEST_F(UnifyConfigManagerOverLoopback, EachRewardKindReadsItsOwnAmount) {
  const std::vector<std::string> serverKeys = {
      "bindPhone",       "bindWeibo",          "phoneInvite",          "weiboInvite",
      "shareInviteCode", "shareInviteCodeMax", "shareInvitedCodeNums", "everyDayShareGetPibbetNum"};
  Value amounts = Value::object();
  for (std::size_t kind = 0; kind < serverKeys.size(); ++kind) amounts[serverKeys[kind]] = 100 + kind;
  server.route("GET", kSettingsPath, settings(0, {{"numericalConfig", amounts}}));
  fetchNow();
  for (std::size_t kind = 0; kind < serverKeys.size(); ++kind) {
    SCOPED_TRACE(serverKeys[kind]);
    EXPECT_EQ(NumericalManager::sharedManager()->getNumericalValueWithType(static_cast<std::int64_t>(kind)),
              static_cast<std::int32_t>(100 + kind));
  }
}

TEST_F(UnifyConfigManagerOverLoopback, WrongTypesInSectionsGiveDefaultsAndNoCrash) {
  server.route("GET", kSettingsPath,
               settings(0, {{"switchConfig", "on"},
                            {"numericalConfig", {{"bindPhone", "lots"}, {"bindWeibo", {1, 2}}, {"phoneInvite", "12"}}},
                            {"blurVerifyConfig", 5},
                            {"storeBannerConfig", {{"bannerConfigs", {{"picUrl", "x"}}}}},
                            {"weiboConfig", {{"weiboTopic", {{"text", "t"}}}}}}));
  fetchNow();
  ASSERT_NE(manager()->unifyConfig(), nullptr);
  EXPECT_EQ(manager()->getConfigWithName(KXSwitchConfig), nullptr);
  EXPECT_TRUE(MagicStickManager::sharedManager()->isUseMagicStick());
  EXPECT_EQ(manager()->getConfigWithName(KXBlurVerifyConfig), nullptr);
  EXPECT_EQ(NumericalManager::sharedManager()->getNumericalValueWithType(0), 0);
  EXPECT_EQ(NumericalManager::sharedManager()->getNumericalValueWithType(1), 0);
  // A number written as text still counts, as the platform reads it.
  EXPECT_EQ(NumericalManager::sharedManager()->getNumericalValueWithType(2), 12);
}

TEST_F(UnifyConfigManagerOverLoopback, TheStoreSectionTellsAnEmptyAdvertListFromAMissingOne) {
  struct Row {
    const char* name;
    Value section;
    bool hasList;
  };
  const std::vector<Row> rows = {{"an empty list", {{"bannerConfigs", Value::array()}}, true},
                                 {"no list", Value::object(), false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", kSettingsPath, settings(0, {{"storeBannerConfig", row.section}}));
    fetchNow();
    auto store = manager()->getConfigWithName<StoreBannerConfig>(KXStoreBannerConfig);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->hasBannerConfigs, row.hasList);
    EXPECT_TRUE(store->bannerConfigs.empty());
  }
}

}  // namespace unify_config_manager_test
}  // namespace
}  // namespace kelvo
