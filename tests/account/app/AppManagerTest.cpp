// The app-wide state end to end: the review flag request and when it counts
// as passed, the telecom switch remembered from the settings, the push token
// and the app-spread callback after a login.
#include "account/app/AppManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/app/AppService.h"
#include "account/config/UnifyConfigManager.h"
#include "account/manager/UserDefaultKeys.h"
#include "account/session/UserCenter.h"
#include "account/config/UnifyConfigTestSupport.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {
namespace {
namespace app_manager_test {

using testing::Reply;

constexpr const char* kVerifyPath = "/mobile/iOS/verifyVersion.json";
constexpr const char* kCallbackPath = "/appSpread/callBack.json";

class AppManagerOverLoopback : public testing::UnifyConfigOverLoopback {
 protected:
  static std::shared_ptr<AppManager> manager() { return AppManager::sharedManager(); }
  static std::size_t olderRequestsRunning() {
    return DataManager::getInstance()->dataNetManager()->getOperationCount();
  }
  static void finishOlderRequests() { ASSERT_TRUE(waitFor([] { return olderRequestsRunning() == 0; })); }
  void fetchSettings(Value sections) {
    server.route("GET", kSettingsPath, settings(0, std::move(sections)));
    UnifyConfigManager::sharedManager()->getUnifyConfigData();
    ASSERT_TRUE(waitFor([] { return UnifyConfigService::getInstance()->observables().empty(); }));
  }
};

TEST_F(AppManagerOverLoopback, TheReviewFlagIsStoredOnlyWhenTheServerNamesALaterBuild) {
  struct Row {
    const char* name;
    Reply reply;
    bool passed;
  };
  // The running build is 420.
  const std::vector<Row> rows = {
      {"a later build is under review", Reply::json(envelope(0, {{"verifyVersionCode", 421}})), true},
      {"this build is under review", Reply::json(envelope(0, {{"verifyVersionCode", 420}})), false},
      {"no verify code", Reply::json(envelope(0, Value::object())), false},
      {"verify code as text", Reply::json(envelope(0, {{"verifyVersionCode", "999"}})), false},
      {"failure code", Reply::json(envelope(3, {{"verifyVersionCode", 421}})), false},
      {"dropped", Reply::closed(), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    defaults()->removeObjectForKey(UserDefaultKeys::kUserDefaultVerify);
    server.route("GET", kVerifyPath, row.reply);
    const std::size_t before = server.requestsTo(kVerifyPath).size();
    EXPECT_FALSE(manager()->isVerifyPassed());
    // A second question while the request runs sends nothing more.
    EXPECT_FALSE(manager()->isVerifyPassed());
    finishOlderRequests();
    EXPECT_EQ(server.requestsTo(kVerifyPath).size(), before + 1);
    EXPECT_EQ(manager()->getVerifyPassed(), row.passed);
    EXPECT_EQ(manager()->isVerifyPassed(), row.passed);
    if (row.passed) {
      EXPECT_EQ(olderRequestsRunning(), 0u);  // answered from the stored flag
    }
    finishOlderRequests();
  }
}

TEST_F(AppManagerOverLoopback, TheTelecomSwitchRemembersAYesFromTheSettings) {
  fetchSettings({{"switchConfig", {{"isSupportTelecom", false}}}});
  EXPECT_FALSE(manager()->isSupportedTelecomPhone());
  EXPECT_EQ(defaults()->objectForKey(UserDefaultKeys::kTelecomPhoneSupportedIdentifier), Value(false));

  fetchSettings({{"switchConfig", {{"isSupportTelecom", true}}}});
  EXPECT_TRUE(manager()->isSupportedTelecomPhone());
  EXPECT_TRUE(manager()->getTelecomPhoneIdentifier());

  // A later NO does not take back the remembered YES.
  fetchSettings({{"switchConfig", {{"isSupportTelecom", false}}}});
  EXPECT_TRUE(manager()->isSupportedTelecomPhone());
}

TEST_F(AppManagerOverLoopback, ThePushTokenIsKeptUntilLogout) {
  EXPECT_EQ(manager()->getApplicationToken(), "");
  manager()->saveApplicationToken("a1b2c3");
  EXPECT_EQ(manager()->getApplicationToken(), "a1b2c3");
  EXPECT_EQ(defaults()->objectForKey(UserDefaultKeys::kUserToken), Value("a1b2c3"));
  NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLogoutNotification);
  EXPECT_EQ(manager()->getApplicationToken(), "");
  EXPECT_FALSE(defaults()->hasObjectForKey(UserDefaultKeys::kUserToken));
}

TEST_F(AppManagerOverLoopback, ALoginCallsBackEveryAppSpreadAddress) {
  DeviceFacts::sharedFacts()->setAdvertisingTrackingEnabled(true);
  DeviceFacts::sharedFacts()->setAdvertisingIdentifier("1E2DFA89-496A-47FD-9941-DF1FC4E6484A");
  server.route("POST", kCallbackPath,
               Reply::json(envelope(0, {{"callBackUrlMap", {{"a", server.url("/cb/a")}, {"b", server.url("/cb/b")}}}})));
  server.routePrefix("POST", "/cb/", Reply::json(envelope(0)));
  manager();
  NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLoginNotification);
  ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 3 && olderRequestsRunning() == 0; }));

  auto asked = server.requestsTo(kCallbackPath);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].formField("ifa"), "1E2DFA89-496A-47FD-9941-DF1FC4E6484A");
  EXPECT_EQ(server.requestsTo("/cb/a").size(), 1u);
  EXPECT_EQ(server.requestsTo("/cb/b").size(), 1u);
  EXPECT_EQ(server.requestsTo("/cb/a")[0].method, "POST");
  // The session the test announced ends with it (a heart beat an earlier
  // test's session made stops).
  NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLogoutNotification);
}

TEST_F(AppManagerOverLoopback, NoCallbackWithoutAnAdvertisingIdentifierOrAnAddressMap) {
  DeviceFacts::sharedFacts()->setAdvertisingTrackingEnabled(false);
  manager()->handleAppSpread();
  EXPECT_EQ(olderRequestsRunning(), 0u);

  DeviceFacts::sharedFacts()->setAdvertisingTrackingEnabled(true);
  DeviceFacts::sharedFacts()->setAdvertisingIdentifier("1E2DFA89-496A-47FD-9941-DF1FC4E6484A");
  server.route("POST", kCallbackPath, Reply::json(envelope(0, {{"callBackUrlMap", "http://127.0.0.1:1/x"}})));
  manager()->handleAppSpread();
  finishOlderRequests();
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AppManagerOverLoopback, OpeningTheClientIsReportedWithAPost) {
  server.route("POST", "/mobile/openclient.json", Reply::json(envelope(0)));
  AppService::getInstance()->startOpenClient();
  finishOlderRequests();
  auto sent = server.requestsTo("/mobile/openclient.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
}

}  // namespace app_manager_test
}  // namespace
}  // namespace kelvo
