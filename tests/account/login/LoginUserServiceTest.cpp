// The login flow end to end: what the two requests send, what the caller
// receives, and the flow's stop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/login/LoginUserService.h"
#include "account/model/User.h"
#include "account/session/SessionOverLoopback.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/service/ServiceResultObject.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

class LoginUserServiceOverLoopback : public testing::SessionOverLoopback {
 protected:
  struct Outcome {
    bool called = false;
    std::shared_ptr<User> user;
    std::shared_ptr<ServiceResultObject> result;
  };
  LoginUserService::LoginBlock recordInto(Outcome& outcome) {
    return [&outcome](const std::shared_ptr<User>& user, const std::shared_ptr<ServiceResultObject>& result) {
      outcome = {true, user, result};
    };
  }
  std::shared_ptr<LoginUserService> service = LoginUserService::getInstance();
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(LoginUserServiceOverLoopback, PostsTheCredentialsWithTheDigestThenFetchesMyUser) {
  routeLogin();
  routeMyInfo();
  Outcome outcome;

  service->startLoginUserWithoutMd5(kAccount, "secret", caller, recordInto(outcome));

  ASSERT_TRUE(waitFor([&] { return outcome.called; }));
  const auto all = server.requests();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].method, "POST");
  EXPECT_EQ(all[0].path, "/mobile/login.json");
  EXPECT_EQ(all[0].formField("account"), kAccount);
  EXPECT_EQ(all[0].formField("pwd"), kDigest);  // never the typed text
  EXPECT_EQ(all[0].formField("p"), "IOS");
  EXPECT_EQ(all[0].formField("c"), "AppStore");
  EXPECT_EQ(all[0].formField("vc"), std::to_string(AppDataProvider::getInstance()->getVersionCode()));
  EXPECT_TRUE(all[0].formField("auto").has_value());
  EXPECT_TRUE(all[0].formField("pv").has_value());
  EXPECT_TRUE(all[0].formField("vn").has_value());
  EXPECT_EQ(all[1].method, "GET");
  EXPECT_EQ(all[1].path, "/mobile/myinfo.json");
  // The detail request already carries the session the login set.
  EXPECT_EQ(all[1].cookie("KELVO_SESSION"), "session");

  ASSERT_TRUE(outcome.result->success());
  ASSERT_NE(outcome.user, nullptr);
  EXPECT_EQ(outcome.user->userId, kUserId);
  EXPECT_EQ(outcome.user->talletId, kAccount);
  ASSERT_NE(WeiboManager::sharedManager()->sinaAccount(), nullptr);
  EXPECT_EQ(WeiboManager::sharedManager()->sinaAccount()->weiboAccount, "sina-1");
  ASSERT_FALSE(KXUMSAgent::getInstance()->events().empty());
  EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, "1801");
}

TEST_F(LoginUserServiceOverLoopback, AFailedStepEndsTheFlowWithItsResultAndNoUser) {
  struct Row {
    const char* name;
    long long loginCode;
    Value myInfoBody;
    long long code;
    std::size_t detailRequests;
  };
  const Row rows[] = {
      {"credentials refused", -5, myInfo(), -5, 0},
      {"detail refused", 0, envelope(-7), -7, 1},
      {"code one counts as accepted", 1, myInfo(), 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    routeLogin(row.loginCode);
    routeMyInfo(row.myInfoBody);
    server.clearRecords();
    const std::size_t eventsBefore = KXUMSAgent::getInstance()->events().size();
    Outcome outcome;
    service->startLoginUser(kAccount, kDigest, caller, recordInto(outcome));
    ASSERT_TRUE(waitFor([&] { return outcome.called; }));
    EXPECT_EQ(outcome.result->code, row.code);
    EXPECT_EQ(server.requestsTo("/mobile/myinfo.json").size(), row.detailRequests);
    const bool succeeded = outcome.result->success();
    EXPECT_EQ(outcome.user != nullptr, succeeded);
    // Only a fully successful login is timed.
    EXPECT_EQ(KXUMSAgent::getInstance()->events().size(), eventsBefore + (succeeded ? 1 : 0));
  }
}

TEST_F(LoginUserServiceOverLoopback, StoppingDuringTheCredentialStepCallsNothingAndSendsNoDetail) {
  testing::Reply slow = testing::Reply::json(envelope(0, {{"uid", kUserId}}));
  slow.delaySeconds = 0.3;
  server.route("POST", "/mobile/login.json", slow);
  routeMyInfo();
  Outcome outcome;
  service->startLoginUser(kAccount, kDigest, caller, recordInto(outcome));
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));

  service->stopLoginUser(caller.get());
  ASSERT_TRUE(testing::settleNetwork());

  EXPECT_FALSE(outcome.called);
  EXPECT_TRUE(server.requestsTo("/mobile/myinfo.json").empty());
}

}  // namespace
}  // namespace kelvo
