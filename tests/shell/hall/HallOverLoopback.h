// Shared by the question hall's tests: the session's loopback fixture with
// the shell's screens registered, server settings fetched from the fixture
// server, and hall questions written as the server sends them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "account/config/UnifyConfigManager.h"
#include "account/config/UnifyConfigService.h"
#include "account/session/SessionOverLoopback.h"
#include "platform/foundation/Json.h"
#include "qa/QaRegistration.h"
#include "shell/ShellRegistration.h"
#include "support/Reply.h"

namespace kelvo::testing {

class HallOverLoopback : public SessionOverLoopback {
 protected:
  HallOverLoopback() {
    registerShell();
    registerQa();
  }

  // Fetches settings holding `sections` and waits until they are held.
  void fetchSettings(const Value& sections) {
    server.route("GET", "/m/s/setting.json", Reply::json(envelope(0, sections)));
    UnifyConfigManager::sharedManager()->getUnifyConfigData();
    ASSERT_TRUE(waitFor([] { return UnifyConfigService::getInstance()->observables().empty(); }));
  }

  struct Question {
    std::string id;
    std::string text;
    std::string picture;
    std::int64_t type = 1;
    std::int64_t reward = 0;
    std::int64_t answers = 0;
    std::string name = "小明";
  };
  static Value question(const Question& q) {
    return {{"id", q.id},         {"type", q.type},       {"content", q.text},   {"imgUrl", q.picture},
            {"awardPibbet", q.reward}, {"answerNum", q.answers}, {"uName", q.name},   {"uId", "u" + q.id},
            {"grade", 3},         {"course", 2},          {"submitTimeString", "5分钟前"}};
  }
  // A hall page with questions of these ids.
  static Value page(std::initializer_list<const char*> ids) {
    Value qs = Value::array();
    for (const char* id : ids) {
      Question q;
      q.id = id;
      q.text = std::string("题目") + id;
      qs.push_back(question(q));
    }
    return envelope(0, {{"qs", qs}});
  }
};

}  // namespace kelvo::testing
