// Shared by the older qa services' tests: the documented reply files under
// tests/fixtures/qa, edited one key at a time, and the notification that
// brings a reply to a parser as the older request manager posts it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TestSandbox.h"

namespace kelvo::testing {

inline Value loadReply(const std::string& name) {
  std::ifstream in(fixturePath("qa/" + name));
  EXPECT_TRUE(in.good()) << name;
  std::stringstream text;
  text << in.rdbuf();
  return Value::parse(text.str());
}

// The entry at a dotted path whose numeric steps index lists; null when a
// step is missing.
inline Value* entryAt(Value& json, std::string_view path, std::string* last) {
  Value* at = &json;
  while (true) {
    const auto dot = path.find('.');
    const std::string step(path.substr(0, dot));
    if (dot == std::string_view::npos) {
      *last = step;
      return at;
    }
    if (at->is_array()) {
      at = &(*at)[std::stoul(step)];
    } else if (at->is_object() && at->contains(step)) {
      at = &(*at)[step];
    } else {
      return nullptr;
    }
    path.remove_prefix(dot + 1);
  }
}

inline void removeAt(Value& json, std::string_view path) {
  std::string last;
  Value* parent = entryAt(json, path, &last);
  ASSERT_NE(parent, nullptr) << path;
  ASSERT_TRUE(parent->is_object() && parent->contains(last)) << path;
  parent->erase(last);
}

inline void setAt(Value& json, std::string_view path, Value value) {
  std::string last;
  Value* parent = entryAt(json, path, &last);
  ASSERT_NE(parent, nullptr) << path;
  (*parent)[last] = std::move(value);
}

inline Notification replyWithBytes(const std::string& bytes) {
  Notification reply;
  reply.object = Bytes(bytes.begin(), bytes.end());
  return reply;
}

inline Notification replyWith(const Value& json) { return replyWithBytes(json.dump()); }

// Request values in key order (values of one key keep their order): the
// request library sorts a query by key.
inline std::vector<std::pair<std::string, std::string>> byKey(std::vector<std::pair<std::string, std::string>> pairs) {
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return pairs;
}

// Bodies no parser may crash on or take a model from.
inline std::vector<std::pair<const char*, std::string>> malformedBodies(const Value& full) {
  const std::string text = full.dump();
  return {
      {"empty", ""},
      {"truncated", text.substr(0, text.size() / 2)},
      {"a list", "[1,2]"},
      {"an empty object", "{}"},
      {"result is a text", R"({"result":"x"})"},
      {"value is a list", R"({"result":{"resultCode":{"code":0},"value":[1]}})"},
      {"every value a number", R"({"result":{"resultCode":{"code":0},"value":{"qs":1,"upQs":2,"wenTis":3,"id":4,)"
                               R"("questionEx":5,"searchRes":6,"pager":7,"wenTi":8,"daAns":9,"replies":10,"mId":"x",)"
                               R"("status":"1","currTime":"2","expiredMilSecond":"3","recommend":11}}})"},
      {"lists of junk", R"({"result":{"resultCode":{"code":0},"value":{"qs":[1,"x",null,[]],"upQs":[{}],)"
                        R"("wenTis":[null],"questionEx":[7],"daAns":[3],"replies":[null]}}})"},
  };
}

}  // namespace kelvo::testing
