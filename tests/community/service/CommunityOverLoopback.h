// Shared by the community services' tests: the site and the upload host on
// one loopback fixture server, a manual clock, a caller object, the reply
// envelope, and a logged-in user set straight on the session.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"

namespace kelvo::testing {

class CommunityOverLoopback : public ::testing::Test {
 protected:
  static constexpr const char* kMyUserId = "20817";

  CommunityOverLoopback() {
    clock = installManualClock();
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    ServerConfig::shared()->setUploadURL(server.url("/upload"));
  }
  ~CommunityOverLoopback() override {
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    ServerConfig::shared()->setSiteURL(std::nullopt);
    ServerConfig::shared()->setUploadURL(std::nullopt);
  }

  static Value envelope(long long code, Value value = Value::object()) {
    return {{"result", {{"resultCode", {{"code", code}, {"detail", "d" + std::to_string(code)}}}, {"value", std::move(value)}}}};
  }
  // The logged-in user, as the session holds it.
  static std::shared_ptr<User> logInAs(const std::string& userId = kMyUserId, const std::string& name = "小明") {
    auto user = std::make_shared<User>();
    user->userId = userId;
    user->setUsername(name);
    user->headURL = "http://img.example/me.jpg";
    UserCenter::myUserCenter()->setMyUserForTesting(user);
    return user;
  }
  static bool waitFor(const std::function<bool()>& done, double seconds = 10) {
    return RunLoop::main().runUntil(done, seconds);
  }

  // Waits, running the main loop, until the server has received `count`
  // requests.
  bool waitForRequests(std::size_t count) {
    return waitFor([&] { return server.requests().size() >= count; });
  }

  std::shared_ptr<ManualClock> clock;
  FixtureServer server;
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

// A topic record as the server sends it, with every key present.
inline Value topicRecord(long long id, const std::string& userId = "301") {
  return {{"id", id},
          {"content", "题目 &amp; 讨论"},
          {"imgUrl", "http://img.example/t.jpg"},
          {"grade", {{"id", 3}, {"name", "初二"}}},
          {"uInfo", {{"uId", userId}, {"uName", "小红"}, {"uPicUrl", "http://img.example/u.jpg"}, {"type", 0},
                     {"starType", 2}, {"fromMtClient", 1}}},
          {"commentCount", 4},
          {"top", 1},
          {"subTime", 1700000000123LL},
          {"subTimeStr", "5分钟前"},
          {"lastCmmTime", 1700000100500LL},
          {"lastCmmTimeStr", "刚刚"},
          {"shareUrl", "http://share.example/t"},
          {"blockId", 2},
          {"blockName", "学习"},
          {"type", {{"id", 1}, {"name", "精华"}}}};
}

// A floor record of topic `topicId`.
inline Value floorRecord(long long id, long long topicId, long long floor) {
  return {{"id", id},
          {"topicId", topicId},
          {"content", "第" + std::to_string(floor) + "楼"},
          {"uInfo", {{"uId", "302"}, {"uName", "小刚"}}},
          {"subTime", 1700000000000LL + floor},
          {"subTimeStr", "1小时前"},
          {"floorNum", floor}};
}

}  // namespace kelvo::testing
