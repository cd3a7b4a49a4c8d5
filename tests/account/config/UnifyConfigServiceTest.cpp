// The settings request end to end: seeding the stored file from the bundle
// copy on a build change, replacing it only with a good reply, and reading
// the stored settings back, damaged files included.
#include "account/config/UnifyConfigService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/activity/ActivityBean.h"
#include "account/config/NumericalConfig.h"
#include "account/config/SwitchConfig.h"
#include "account/config/UnifyConfigTestSupport.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {
namespace {

using testing::Reply;

class UnifyConfigServiceOverLoopback : public testing::UnifyConfigOverLoopback {
 protected:
  // Runs one fetch; the settings the block received (nullopt when it never ran).
  std::optional<std::shared_ptr<UnifyConfig>> fetch() {
    std::optional<std::shared_ptr<UnifyConfig>> received;
    UnifyConfigService::getInstance()->startGetUnifyConfig(caller,
                                                           [&](const std::shared_ptr<UnifyConfig>& config) {
                                                             received = config;
                                                           });
    waitFor([&] { return received.has_value(); });
    return received;
  }

  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(UnifyConfigServiceOverLoopback, TheFirstFetchSeedsTheBundleCopyThenStoresTheReplyBytes) {
  server.route("GET", kSettingsPath, Reply::closed());
  ASSERT_TRUE(fetch().has_value());
  // The fetch failed, so what is stored is the bundle copy, for this build.
  EXPECT_EQ(readFile(settingsFile()), readFile(bundleCopy()));
  EXPECT_EQ(defaults()->objectForKey(UserDefaultKeys::kUnifyConfigVersionCode), Value(420));

  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->queryParam("platId"), "iOS");
  EXPECT_EQ(sent->queryParam("v"), "420");
  EXPECT_EQ(sent->queryParam("channel"), "AppStore");

  const std::string body = envelope(0, numerical(33)).dump();
  server.route("GET", kSettingsPath, Reply::text(body, "application/json"));
  auto config = fetch();
  ASSERT_TRUE(config.has_value());
  ASSERT_NE(*config, nullptr);
  ASSERT_NE((*config)->numericalConfig, nullptr);
  EXPECT_EQ((*config)->numericalConfig->bindPhoneValue, 33);
  EXPECT_EQ(readFile(settingsFile()), body);
}

TEST_F(UnifyConfigServiceOverLoopback, TheBundleCopyReplacesTheStoredFileOnlyWhenTheBuildChanged) {
  struct Row {
    const char* name;
    std::optional<int> recordedBuild;  // nullopt: never recorded
    int runningBuild;
    bool reseeded;
  };
  const std::vector<Row> rows = {
      {"same build", 420, 420, false},
      {"newer build", 420, 421, true},
      {"no build recorded", std::nullopt, 420, true},
      // Going back to an older build keeps what the newer one stored.
      {"older build", 421, 420, false},
  };
  server.route("GET", kSettingsPath, Reply::json(Value::object(), 500));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeFile(settingsFile(), envelope(0, numerical(7)).dump());
    if (row.recordedBuild) {
      defaults()->setInteger(*row.recordedBuild, UserDefaultKeys::kUnifyConfigVersionCode);
    } else {
      defaults()->removeObjectForKey(UserDefaultKeys::kUnifyConfigVersionCode);
    }
    runBuild(row.runningBuild);
    ASSERT_TRUE(fetch().has_value());
    EXPECT_EQ(readFile(settingsFile()) == readFile(bundleCopy()), row.reseeded);
    const int expectedBuild = row.reseeded ? row.runningBuild : *row.recordedBuild;
    EXPECT_EQ(defaults()->integerForKey(UserDefaultKeys::kUnifyConfigVersionCode), expectedBuild);
  }
}

TEST_F(UnifyConfigServiceOverLoopback, AFailedOrUnusableReplyKeepsTheStoredSettings) {
  struct Row {
    const char* name;
    Reply reply;
  };
  const std::vector<Row> rows = {
      {"code 1", settings(1, numerical(99))},
      {"server error code", settings(-5, numerical(99))},
      {"HTTP 503 without a body", Reply::text("", "text/plain", 503)},
      {"connection dropped", Reply::closed()},
      {"not JSON", Reply::text("<html>busy</html>", "text/html")},
      // Code 0 but nothing to map: this must not wipe the good settings.
      {"code 0 without a value", Reply::json({{"result", {{"resultCode", {{"code", 0}}}}}})},
      {"code 0 with a text value", settings(0, "maintenance")},
  };
  const std::string good = envelope(0, numerical(7)).dump();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeFile(settingsFile(), good);
    defaults()->setInteger(420, UserDefaultKeys::kUnifyConfigVersionCode);
    server.route("GET", kSettingsPath, row.reply);
    auto config = fetch();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(*config, nullptr);
    EXPECT_EQ(readFile(settingsFile()), good);
    auto local = UnifyConfigService::getInstance()->getLocalConfig();
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->numericalConfig, nullptr);
    EXPECT_EQ(local->numericalConfig->bindPhoneValue, 7);
  }
}

// The stored copy is written without waiting for the disk: a power cut may
// leave it empty or cut short. The next launch's good reply replaces it.
TEST_F(UnifyConfigServiceOverLoopback, AStoredCopyCutShortIsReplacedByTheNextGoodReply) {
  const std::string body = envelope(0, numerical(21)).dump();
  for (const std::string& damaged : {std::string(), body.substr(0, body.size() / 2)}) {
    SCOPED_TRACE(damaged.size());
    writeFile(settingsFile(), damaged);
    defaults()->setInteger(420, UserDefaultKeys::kUnifyConfigVersionCode);
    EXPECT_EQ(UnifyConfigService::getInstance()->getLocalConfig(), nullptr);
    server.route("GET", kSettingsPath, Reply::text(body, "application/json"));
    ASSERT_TRUE(fetch().has_value());
    EXPECT_EQ(readFile(settingsFile()), body);
    auto local = UnifyConfigService::getInstance()->getLocalConfig();
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->numericalConfig, nullptr);
    EXPECT_EQ(local->numericalConfig->bindPhoneValue, 21);
  }
}

TEST_F(UnifyConfigServiceOverLoopback, LocalSettingsComeFromTheStoredFileElseTheBundleCopy) {
  // Nothing stored: the bundle copy, which is a whole settings reply.
  auto bundled = UnifyConfigService::getInstance()->getLocalConfig();
  ASSERT_NE(bundled, nullptr);
  ASSERT_NE(bundled->switchConfig, nullptr);
  EXPECT_TRUE(bundled->switchConfig->isUseMagicStick);
  // Every section of the shipped copy maps.
  ActivityBean::registerClass();
  bundled = UnifyConfigService::getInstance()->getLocalConfig();
  ASSERT_NE(bundled, nullptr);
  for (const char* name : {KXSwitchConfig, KXMasterInfoConfig, KXFullScreenAdsConfig, KXActivityConfig,
                           KXBannerConfig, KXWeiboConfig, KXStoreBannerConfig, KXNumericalConfig,
                           KXRewardPibbetsStyleConfig, KXShopScrollMsgConfig, KXMsgAdoptPibbetRangeConfig,
                           KXBlurVerifyConfig}) {
    SCOPED_TRACE(name);
    EXPECT_NE(ClassRegistry::objectForKey(*bundled, name), nullptr);
  }
  EXPECT_EQ(Files::exists(settingsFile()), false);  // loading does not write the file

  struct Row {
    const char* name;
    std::string text;
  };
  const std::vector<Row> damaged = {
      {"empty", ""},
      {"cut short", envelope(0, numerical(7)).dump().substr(0, 40)},
      {"not JSON", "\x89PNG\r\n"},
      {"JSON text", "\"settings\""},
      {"no value", R"({"result":{"resultCode":{"code":0}}})"},
  };
  for (const auto& row : damaged) {
    SCOPED_TRACE(row.name);
    writeFile(settingsFile(), row.text);
    EXPECT_EQ(UnifyConfigService::getInstance()->getLocalConfig(), nullptr);
  }
}

}  // namespace
}  // namespace kelvo
