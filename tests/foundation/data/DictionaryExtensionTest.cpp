#include "foundation/data/DictionaryExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace kelvo {
namespace {
namespace dictionary_extension_test {

using DictionaryExtension::ValueKind;

const Value& reply() {
  static const Value value = Value::parse(R"({
    "a": null,
    "list": [{"k": 1}],
    "result": {
      "value": {
        "picUrl": "http://p.example/1.jpg",
        "count": 7,
        "real": 2.9,
        "negative": -3.7,
        "flag": true,
        "zero": 0,
        "big": 18446744073709551615,
        "numberAsText": "12",
        "items": [1, 2],
        "inner": {"k": "v"},
        "nothing": null
      }
    }
  })");
  return value;
}

TEST(DictionaryExtension, TypedReadersFollowTheDottedPath) {
  // expected: nullptr for no value, "null" for the null marker, else the
  // JSON of the value found.
  struct Row {
    const char* name;
    ValueKind kind;
    const char* path;
    const char* expected;
    bool logsKindLine;
  };
  const std::vector<Row> rows = {
      {"text found", ValueKind::String, "result.value.picUrl", R"("http://p.example/1.jpg")", false},
      {"number found", ValueKind::Number, "result.value.count", "7", false},
      {"boolean is a number", ValueKind::Number, "result.value.flag", "true", false},
      {"list found", ValueKind::Array, "result.value.items", "[1,2]", false},
      {"dictionary found", ValueKind::Dictionary, "result.value.inner", R"({"k":"v"})", false},
      {"top-level key", ValueKind::Array, "list", R"([{"k":1}])", false},
      {"null marker on the way", ValueKind::String, "a.b", "null", false},
      {"null marker at the end", ValueKind::Dictionary, "result.value.nothing", "null", false},
      {"walk stops at the null marker", ValueKind::Number, "result.value.nothing.x.y", "null", false},
      {"first key missing", ValueKind::String, "missing.b", nullptr, false},
      {"last key missing", ValueKind::String, "result.value.absent", nullptr, false},
      {"number where text is asked", ValueKind::String, "result.value.count", nullptr, true},
      {"text where a number is asked", ValueKind::Number, "result.value.numberAsText", nullptr, true},
      {"list where a dictionary is asked", ValueKind::Dictionary, "result.value.items", nullptr, true},
      // Keys are looked up in dictionaries only.
      {"key inside a list", ValueKind::Number, "list.k", nullptr, false},
      {"key inside text", ValueKind::String, "result.value.picUrl.length", nullptr, false},
      {"empty path", ValueKind::String, "", nullptr, false},
      {"doubled dot", ValueKind::String, "result..value", nullptr, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ::testing::internal::CaptureStderr();
    const Value* found = nullptr;
    switch (row.kind) {
      case ValueKind::String:
        found = DictionaryExtension::stringForPath(reply(), row.path);
        break;
      case ValueKind::Number:
        found = DictionaryExtension::numberForPath(reply(), row.path);
        break;
      case ValueKind::Array:
        found = DictionaryExtension::arrayForPath(reply(), row.path);
        break;
      case ValueKind::Dictionary:
        found = DictionaryExtension::dictionaryForPath(reply(), row.path);
        break;
    }
    std::string log = ::testing::internal::GetCapturedStderr();
    if (row.expected == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->dump(), row.expected);
    }
    if (row.logsKindLine) {
      EXPECT_NE(log.find(std::string("路径:") + row.path + " 不是"), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

TEST(DictionaryExtension, KindLineNamesTheExpectedKind) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(DictionaryExtension::stringForPath(reply(), "result.value.count"), nullptr);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.rfind("object:{", 0), 0u) << log;
  EXPECT_NE(log.find("路径:result.value.count 不是NSString"), std::string::npos) << log;
}

TEST(DictionaryExtension, IntegerAndBooleanReadersNeedANumber) {
  struct Row {
    const char* path;
    std::int64_t integer;
    bool boolean;
  };
  const std::vector<Row> rows = {
      {"result.value.count", 7, true},
      {"result.value.real", 2, true},       // cut toward zero
      {"result.value.negative", -3, true},  // cut toward zero
      {"result.value.flag", 1, true},
      {"result.value.zero", 0, false},
      {"result.value.big", -1, true},           // all 64 bits set, read signed
      {"result.value.numberAsText", 0, false},  // a number stored as text is no number
      {"result.value.nothing", 0, false},       // the null marker
      {"a.b", 0, false},
      {"result.value.absent", 0, false},
  };
  ::testing::internal::CaptureStderr();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(DictionaryExtension::integerForPath(reply(), row.path), row.integer);
    EXPECT_EQ(DictionaryExtension::booleanForPath(reply(), row.path), row.boolean);
  }
  ::testing::internal::GetCapturedStderr();
}

TEST(DictionaryExtension, ARootThatIsNoDictionaryFindsNothing) {
  EXPECT_EQ(DictionaryExtension::valueForPath(Value::array({1}), "0"), nullptr);
  EXPECT_EQ(DictionaryExtension::valueForPath(Value(), "a"), nullptr);
}

}  // namespace dictionary_extension_test
}  // namespace
}  // namespace kelvo
