// The older user facade's account operations end to end: each request
// through the older request manager to the loopback server, its reply read
// and handed to the operation's delegate by its code (only 0 succeeds), and
// the login's and logout's side effects.
#include "account/user/UserService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/CookieManager.h"
#include "account/login/UserInfoProvider.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "account/session/UserIDStorage.h"
#include "account/user/UserServiceNetImpl.h"
#include "account/user/UserServiceTestSupport.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

using testing::Reply;
using Values = std::map<std::string, std::string>;

class UserServiceAccountTest : public testing::UserServiceOverLoopback {
 protected:
  static Value flat(long long code, Value value = Value::object()) {
    return {{"resultCode", {{"code", code}, {"detail", "d"}}}, {"value", std::move(value)}};
  }

  // The session cookie kept in user defaults (the store gets it with every
  // reply; only a successful login keeps it).
  static bool savedSessionCookie() { return UserDefaults::standardUserDefaults()->hasObjectForKey("KELVO_SESSION"); }

  void logInThroughTheSession() {
    routeLogin();
    routeMyInfo();
    bool done = false;
    UserCenter::myUserCenter()->login(kAccount, kDigest, [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(UserCenter::myUserCenter()->isLoggedIn());
    server.clearRecords();
  }
};

// One operation: how it is started, what it sends, a code-0 reply and the
// callback that reply brings.
struct Operation {
  const char* name;
  const char* method;
  const char* path;
  std::function<void(UserService&)> start;
  Values values;
  bool flatReply;  // the reply carries its code at "resultCode.code"
  Value okValue;
  const char* okWhat;
  std::vector<std::string> okArgs;
  const char* failWhat;
  std::vector<std::string> failArgs;
};

std::vector<Operation> operations() {
  return {
      {"registration by phone", "POST", "/mobile/phoneNumberReg.json",
       [](UserService& s) { s.startRegisterUser("13800000000", "4321", "d1"); },
       {{"phoneNumber", "13800000000"}, {"pwd", "d1"}, {"captcha", "4321"}}, false, {{"talletId", 900777}},
       "register ok", {"13800000000", "900777", "d1"}, "register fail", {"13800000000"}},
      {"registration by nickname", "POST", "/mobile/register.json",
       [](UserService& s) { s.startRegisterNewUser("小红", "d2", "k9"); },
       {{"pwd", "d2"}, {"key", "k9"}, {"nickName", "小红"}}, false, {{"talletId", 900778}}, "register new ok",
       {"900778", "d2"}, "register new fail", {"d2"}},
      {"captcha check", "POST", "/captchaCheck4m.json", [](UserService& s) { s.startCommitCaptcha("k1", "w1"); },
       {{"key", "k1"}, {"word", "w1"}}, false, Value::object(), "captcha ok", {}, "captcha fail", {}},
      {"password change", "POST", "/modifyPassWord", [](UserService& s) { s.startResetPassword("9001", "old", "new"); },
       {{"talletId", "9001"}, {"oldPsd", "old"}, {"newPsd", "new"}}, true, Value::object(), "reset ok",
       {"9001", "new"}, "reset fail", {"9001"}},
      {"password reset by phone", "POST", "/mobile/phoneNumberFindPwd.json",
       [](UserService& s) { s.startFindPasswordByPhone("13800000001", "nd", "5555"); },
       {{"phoneNumber", "13800000001"}, {"newPwd", "nd"}, {"captcha", "5555"}}, false, Value::object(),
       "find by phone ok", {}, "find by phone fail", {}},
      {"phone binding", "POST", "/mobile/phoneNumberBinding.json",
       [](UserService& s) { s.startBindPhoneNumber("13800000002", "bd", "6666"); },
       {{"phoneNumber", "13800000002"}, {"pwd", "bd"}, {"captcha", "6666"}}, false, Value::object(), "bind ok",
       {"13800000002"}, "bind fail", {}},
      {"look-up by account number", "GET", "/mobile/getPicUrlFromTalletId.json",
       [](UserService& s) { s.startGetInfoByTalletID("9002"); }, {{"talletId", "9002"}}, false,
       {{"picUrl", "http://img/a.jpg"}, {"name", "阿明"}}, "tallet ok", {}, "tallet fail", {"9002"}},
      {"VIP package", "GET", "/mobile/openVipPackge.json", [](UserService& s) { s.startOpenVipPackage(); }, {}, false,
       Value::object(), "vip ok", {}, "vip fail", {}},
      {"login experience", "GET", "/mobile/login/exp.json", [](UserService& s) { s.startGetLoginExp(); }, {}, false,
       {{"exp", 15}}, "exp ok", {"15"}, "exp fail", {}},
  };
}

TEST_F(UserServiceAccountTest, EachOperationSendsItsRequestAndReportsCodeZeroAsSuccess) {
  for (const Operation& op : operations()) {
    SCOPED_TRACE(op.name);
    const Value body = op.flatReply ? flat(0, op.okValue) : envelope(0, op.okValue);
    const auto* call = callWith(op.method, op.path, Reply::json(body), [&] { op.start(*service); });
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->what, op.okWhat);
    EXPECT_EQ(call->args, op.okArgs);
    const auto sent = server.requestsTo(op.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, op.method);
    EXPECT_EQ(valuesOf(sent[0]), op.values);
  }
}

TEST_F(UserServiceAccountTest, CodeOneAndServerCodesReachTheFailureCallWithTheirArguments) {
  for (long long code : {1LL, -7LL}) {
    for (const Operation& op : operations()) {
      SCOPED_TRACE(std::string(op.name) + " code " + std::to_string(code));
      const Value body = op.flatReply ? flat(code, op.okValue) : envelope(code, op.okValue);
      const auto* call = callWith(op.method, op.path, Reply::json(body), [&] { op.start(*service); });
      ASSERT_NE(call, nullptr);
      EXPECT_EQ(call->what, op.failWhat);
      EXPECT_EQ(call->code, code);
      EXPECT_EQ(call->args, op.failArgs);
    }
  }
}

TEST_F(UserServiceAccountTest, MissingOrMistypedRequiredValuesFailWithMalformedReply) {
  struct Row {
    const char* name;
    const char* method;
    const char* path;
    std::function<void(UserService&)> start;
    Reply reply;
    const char* failWhat;
    std::int64_t code;
  };
  auto reg = [](UserService& s) { s.startRegisterUser("13800000000", "1", "d"); };
  auto tallet = [](UserService& s) { s.startGetInfoByTalletID("9002"); };
  auto exp = [](UserService& s) { s.startGetLoginExp(); };
  const std::vector<Row> rows = {
      {"account number missing", "POST", "/mobile/phoneNumberReg.json", reg, Reply::json(envelope(0)),
       "register fail", -2049},
      {"account number as text", "POST", "/mobile/phoneNumberReg.json", reg,
       Reply::json(envelope(0, {{"talletId", "900777"}})), "register fail", -2049},
      {"new account number missing", "POST", "/mobile/register.json",
       [](UserService& s) { s.startRegisterNewUser("", "d", "k"); }, Reply::json(envelope(0)), "register new fail",
       -2049},
      {"look-up without a name", "GET", "/mobile/getPicUrlFromTalletId.json", tallet,
       Reply::json(envelope(0, {{"picUrl", "http://img/a.jpg"}})), "tallet fail", -2049},
      {"look-up with a numeric name", "GET", "/mobile/getPicUrlFromTalletId.json", tallet,
       Reply::json(envelope(0, {{"picUrl", "p"}, {"name", 5}})), "tallet fail", -2049},
      {"experience missing", "GET", "/mobile/login/exp.json", exp, Reply::json(envelope(0)), "exp fail", -2049},
      {"not JSON", "GET", "/mobile/login/exp.json", exp, Reply::text("<html>"), "exp fail", -2049},
      {"code not a number", "GET", "/mobile/login/exp.json", exp,
       Reply::json(Value{{"result", {{"resultCode", {{"code", "0"}}}}}}), "exp fail", -2048},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto* call = callWith(row.method, row.path, row.reply, [&] { row.start(*service); });
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->what, row.failWhat);
    EXPECT_EQ(call->code, row.code);
  }
}

TEST_F(UserServiceAccountTest, NicknameRegistrationWithoutANicknameSendsOnlyDigestAndKey) {
  const auto* call = callWith("POST", "/mobile/register.json", Reply::json(envelope(0, {{"talletId", 1}})),
                              [&] { service->startRegisterNewUser("", "d2", "k9"); });
  ASSERT_NE(call, nullptr);
  const auto sent = server.requestsTo("/mobile/register.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(valuesOf(sent[0]), (Values{{"pwd", "d2"}, {"key", "k9"}}));
}

TEST_F(UserServiceAccountTest, LookUpByAccountNumberBuildsAUserWithTheRequestedNumber) {
  const auto* call = callWith("GET", "/mobile/getPicUrlFromTalletId.json",
                              Reply::json(envelope(0, {{"picUrl", "http://img/a.jpg"}, {"name", "A&amp;B"}})),
                              [&] { service->startGetInfoByTalletID("9002"); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "tallet ok");
  EXPECT_EQ(caller->user->talletId, "9002");
  EXPECT_EQ(caller->user->username(), "A&B");
  EXPECT_EQ(caller->user->headURL, "http://img/a.jpg");
}

TEST_F(UserServiceAccountTest, LoginRunsBothStepsAndSetsUpTheSessionWithoutSettingMyUser) {
  routeLogin();
  routeMyInfo(fullMyInfo());
  NotificationLog log({UserService::kLoginSuccessNotification, UserCenter::kUpdatePracticeNotification});
  service->startLoginUserWithTallet(kAccount, kDigest);
  ASSERT_TRUE(waitForCalls(1));

  ASSERT_EQ(caller->calls[0].what, "login ok");
  ASSERT_NE(caller->user, nullptr);
  EXPECT_EQ(caller->user->userId, kUserId);
  EXPECT_EQ(caller->user->talletId, kAccount);
  EXPECT_EQ(caller->user->username(), "小明");
  const auto login = server.requestsTo("/mobile/login.json");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].method, "POST");
  EXPECT_EQ(login[0].formField("account"), kAccount);
  EXPECT_EQ(login[0].formField("pwd"), kDigest);
  EXPECT_EQ(login[0].formField("p"), "IOS");
  EXPECT_EQ(login[0].formField("c"), "AppStore");
  EXPECT_TRUE(login[0].formField("auto").has_value());
  const auto detail = server.requestsTo("/mobile/myinfo.json");
  ASSERT_EQ(detail.size(), 1u);
  EXPECT_EQ(detail[0].method, "GET");
  EXPECT_TRUE(detail[0].queryParams.empty());

  EXPECT_TRUE(savedSessionCookie());
  EXPECT_EQ(UserIDStorage::getSavedUserId(), kUserId);
  EXPECT_TRUE(UserDefaultHandler::getNeedRelogin());
  const auto cached = DataManager::getInstance()->fileCacheManager()->jsonWithUrl(UserInfoProvider::urlKeyOfMyUserInfo(kUserId));
  ASSERT_TRUE(cached.has_value());
  EXPECT_NE(cached->find("小明"), std::string::npos);
  EXPECT_EQ(log.posted, (std::vector<std::string>{UserService::kLoginSuccessNotification,
                                                  UserCenter::kUpdatePracticeNotification}));
  // What becomes of the user is the caller's business.
  EXPECT_FALSE(UserCenter::myUserCenter()->isLoggedIn());
}

TEST_F(UserServiceAccountTest, LoginFailsAtEitherStepWithTheAccountAndDigest) {
  struct Row {
    const char* name;
    Reply login;
    Reply detail;
    std::int64_t code;
  };
  const std::vector<Row> rows = {
      {"no user id", Reply::json(envelope(0)), Reply::json(fullMyInfo()), -2049},
      {"user id as a number", Reply::json(envelope(0, {{"uid", 5}})), Reply::json(fullMyInfo()), -2049},
      {"code one at login", Reply::json(envelope(1, {{"uid", kUserId}})), Reply::json(fullMyInfo()), 1},
      {"code one at the detail", Reply::json(envelope(0, {{"uid", kUserId}})), Reply::json(envelope(1)), 1},
      {"detail without a user", Reply::json(envelope(0, {{"uid", kUserId}})), Reply::json(envelope(0)), -2049},
      {"detail with its level as text", Reply::json(envelope(0, {{"uid", kUserId}})),
       Reply::json([] {
         Value body = fullMyInfo();
         body["result"]["value"]["level"] = "3";
         return body;
       }()),
       -2049},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", "/mobile/myinfo.json", row.detail);
    const auto* call = callWith("POST", "/mobile/login.json", row.login,
                                [&] { service->startLoginUserWithTallet(kAccount, kDigest); });
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->what, "login fail");
    EXPECT_EQ(call->code, row.code);
    EXPECT_EQ(call->args, (std::vector<std::string>{kAccount, kDigest}));
  }
  EXPECT_FALSE(UserDefaultHandler::getNeedRelogin());
  // Nothing half-decoded was stored as my user's reply.
  EXPECT_FALSE(DataManager::getInstance()->fileCacheManager()->jsonWithUrl(UserInfoProvider::urlKeyOfMyUserInfo(kUserId)));
}

TEST_F(UserServiceAccountTest, LoginWithoutADelegateStopsAfterTheFirstReply) {
  service->loginUserDelegate.reset();
  routeLogin();
  routeMyInfo();
  NotificationLog log({UserServiceNetImpl::kLoginKey});
  service->startLoginUserWithTallet(kAccount, kDigest);
  ASSERT_TRUE(waitFor([&] { return !log.posted.empty(); }));
  // The reply has been handled: a second step would be queued by now.
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
  EXPECT_EQ(UserIDStorage::getSavedUserId(), "");
  EXPECT_FALSE(savedSessionCookie());
}

TEST_F(UserServiceAccountTest, LogoutWhileLoggedOutSendsAndClearsNothing) {
  NotificationLog log({UserCenter::kUpdatePracticeNotification});
  service->startLogoutUserWithToken("push-token");
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
  EXPECT_TRUE(log.posted.empty());
}

TEST_F(UserServiceAccountTest, LogoutWhileLoggedInClearsTheCookiesAndSendsTheToken) {
  logInThroughTheSession();
  ASSERT_TRUE(CookieManager::sharedManager()->existUserLoginCookie());
  ASSERT_TRUE(savedSessionCookie());
  routeLogout();
  NotificationLog log({UserCenter::kUpdatePracticeNotification});
  service->startLogoutUserWithToken("push-token");
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/logout.json").empty(); }));
  const auto sent = server.requestsTo("/mobile/logout.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(valuesOf(sent[0]), (Values{{"token", "push-token"}}));
  EXPECT_FALSE(CookieManager::sharedManager()->existUserLoginCookie());
  EXPECT_FALSE(savedSessionCookie());
  EXPECT_EQ(log.posted, std::vector<std::string>{UserCenter::kUpdatePracticeNotification});
  // The facade leaves the session to its owner.
  EXPECT_TRUE(UserCenter::myUserCenter()->isLoggedIn());
}

TEST_F(UserServiceAccountTest, PhoneBindingGivesMyUserThePhoneNumberOnlyOnSuccess) {
  logInThroughTheSession();
  auto me = UserCenter::myUserCenter()->myUser();
  me->contactsMsg.reset();
  const auto* failed = callWith("POST", "/mobile/phoneNumberBinding.json", Reply::json(envelope(1)),
                                [&] { service->startBindPhoneNumber("13800000002", "bd", "6666"); });
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->what, "bind fail");
  EXPECT_EQ(me->contactsMsg, nullptr);

  const auto* bound = callWith("POST", "/mobile/phoneNumberBinding.json", Reply::json(envelope(0)),
                               [&] { service->startBindPhoneNumber("13800000002", "bd", "6666"); });
  ASSERT_NE(bound, nullptr);
  ASSERT_NE(me->contactsMsg, nullptr);
  EXPECT_EQ(me->contactsMsg->phone, "13800000002");
  EXPECT_EQ(me->contactsMsg->name, "");

  // An existing entry keeps its name and takes the new number.
  me->contactsMsg->name = "me";
  callWith("POST", "/mobile/phoneNumberBinding.json", Reply::json(envelope(0)),
           [&] { service->startBindPhoneNumber("13900000003", "bd", "6666"); });
  EXPECT_EQ(me->contactsMsg->phone, "13900000003");
  EXPECT_EQ(me->contactsMsg->name, "me");
}

TEST_F(UserServiceAccountTest, CancellingOneOperationLeavesTheOthersPending) {
  server.route("POST", "/captchaCheck4m.json", Reply::json(envelope(0)));
  server.route("GET", "/mobile/openVipPackge.json", Reply::json(envelope(0)));
  service->startCommitCaptcha("k", "w");
  service->startOpenVipPackage();
  service->cancelCommitCaptcha();
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 1u);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(caller->calls[0].what, "vip ok");
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
}

TEST_F(UserServiceAccountTest, TheHeartbeatAndPasswordLookUpAreSentAsWritten) {
  server.route("GET", "/mobile/heartBeat.json", Reply::json(envelope(0)));
  server.route("GET", "/findpwd", Reply::json(envelope(0)));
  service->iAmOnline();
  service->startFindPassword("9003");
  ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 2; }));
  ASSERT_EQ(server.requestsTo("/mobile/heartBeat.json").size(), 1u);
  const auto lookUp = server.requestsTo("/findpwd");
  ASSERT_EQ(lookUp.size(), 1u);
  EXPECT_EQ(valuesOf(lookUp[0]), (Values{{"talletid", "9003"}}));
}

}  // namespace
}  // namespace kelvo
