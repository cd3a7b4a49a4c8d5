// Shared by the session's tests: the site pointed at a loopback fixture
// server that answers login, my-user and logout like the real one (with the
// session cookies), the account library registered, a manual clock, and
// readers of what the notification centre and the cookie store hold.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountRegistration.h"
#include "account/session/HeartBeatTimer.h"
#include "account/session/UserCenter.h"
#include "account/session/UserCenterTesting.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"

namespace kelvo::testing {

class SessionOverLoopback : public ::testing::Test {
 protected:
  static constexpr double kWaitSeconds = 10;
  static constexpr const char* kAccount = "90012345678";
  // The MD5 of "secret".
  static constexpr const char* kDigest = "5ebe2294ecd0e0f08eab7690d2a6ee69";
  static constexpr const char* kUserId = "20817";

  SessionOverLoopback() {
    clock = installManualClock();
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    registerAccount();
  }
  // The session a test logged in ends with it, without a logout request:
  // my user and its cache domain forgotten, the heartbeat and a pending
  // refresh stopped, the session's observers dropped.
  ~SessionOverLoopback() override {
    UserCenter::myUserCenter()->cleanUserInfo();
    HeartBeatTimer::resetForTesting();
    resetUserCenterForTesting();
    ServerConfig::shared()->setSiteURL(std::nullopt);
  }

  static Value envelope(long long code, Value value = Value::object()) {
    return {{"result", {{"resultCode", {{"code", code}, {"detail", "d"}}}, {"value", std::move(value)}}}};
  }
  static Value myInfo(const std::string& userId = kUserId, int pibbet = 120, int shollo = 15) {
    return envelope(0, {{"uId", userId},
                        {"uName", "小明"},
                        {"talletId", 90012345678LL},
                        {"level", 3},
                        {"exp", 57},
                        {"pibbet", pibbet},
                        {"shollo", shollo},
                        {"xlBindingAccount", "sina-1"}});
  }
  // Another user's profile as "mobile/oneinfo.json" gives it: the user's
  // counts and follow state beside their answers.
  static Value otherUserDetail(const std::string& userId, Value answers = Value::array()) {
    return envelope(0, {{"uId", userId},        {"uType", 1},          {"uName", "小李"},     {"upicUrl", "http://img/u.jpg"},
                        {"title", "新星"},      {"answerRank", 3},     {"supportRank", 5},    {"level", 4},
                        {"exp", 99},            {"starType", 2},       {"daAnNum", 30},       {"adoptedDaAnNum", 12},
                        {"youJieNum", 4},       {"zanNum", 88},        {"following", 1},      {"followed", 0},
                        {"daAns", std::move(answers)}});
  }
  // My extra profile as "mobile/myExInfo.json" gives it: everything under
  // "userExInfo", the school named "newSchoolName"; the city comes without
  // its id and the area without its name.
  static Value myExInfo() {
    return envelope(0, {{"userExInfo",
                         {{"signature", "加油"},
                          {"newSchoolName", "一中"},
                          {"schoolId", 31},
                          {"provinceName", "浙江"},
                          {"provinceId", 11},
                          {"cityName", "杭州"},
                          {"grade", 8},
                          {"areaId", 5}}}});
  }
  // The login reply sets the three session cookies, expiring at noon of
  // the next day by the server's clock.
  void routeLogin(long long code = 0) {
    Reply reply = Reply::json(envelope(code, {{"uid", kUserId}}));
    const std::string expires = "; Path=/; Expires=Wed, 15 Nov 2023 12:00:00 GMT";
    reply.setCookies = {"UUID_TOKEN=token" + expires, "KELVO_SESSION=session" + expires, "JSESSIONID=site" + expires};
    server.route("POST", "/mobile/login.json", reply);
  }
  void routeMyInfo(Value body = myInfo()) { server.route("GET", "/mobile/myinfo.json", Reply::json(body)); }
  void routeLogout() { server.route("GET", "/mobile/logout.json", Reply::json(envelope(0))); }

  static bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, kWaitSeconds); }

  // Makes the server's clock `seconds` ahead of the phone's.
  static void setServerTimeDelta(double seconds) {
    CommonUtil::updateServerTimeDelta((currentDate() + seconds) * 1000);
  }

  static std::vector<HTTPCookie> storedCookies(const std::string& name) {
    std::vector<HTTPCookie> found;
    for (const auto& cookie : CookieStorage::sharedHTTPCookieStorage()->cookies()) {
      if (cookie.name == name) found.push_back(cookie);
    }
    return found;
  }

  // Records the names of the notifications posted while it lives, in order.
  struct NotificationLog {
    explicit NotificationLog(std::vector<std::string> names) {
      for (const auto& name : names) {
        tokens.push_back(NotificationCenter::defaultCenter()->addObserver(
            name, nullptr, [this](const Notification& n) { posted.push_back(n.name); }));
      }
    }
    ~NotificationLog() {
      for (auto token : tokens) NotificationCenter::defaultCenter()->removeObserver(token);
    }
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;
    std::vector<ObserverToken> tokens;
    std::vector<std::string> posted;
  };

  std::shared_ptr<ManualClock> clock;
  FixtureServer server;
};

}  // namespace kelvo::testing
