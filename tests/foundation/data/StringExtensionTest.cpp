#include "foundation/data/StringExtension.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

TEST(StringExtension, IsEmptyStringIsTrueForAnythingButNonEmptyText) {
  struct Row {
    const char* name;
    Value value;
    bool empty;
  };
  const std::vector<Row> rows = {
      {"empty text", Value(""), true},
      {"null marker", Value(nullptr), true},
      {"number", Value(0), true},
      {"boolean", Value(true), true},
      {"list of text", Value::array({"a"}), true},
      {"a blank", Value(" "), false},
      {"text", Value("题"), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringExtension::isEmptyString(row.value), row.empty);
    EXPECT_EQ(StringExtension::isEmptyString(&row.value), row.empty);
  }
  EXPECT_TRUE(StringExtension::isEmptyString(nullptr));
}

TEST(StringExtension, UTF8DataIsTheTextsBytes) {
  EXPECT_EQ(StringExtension::UTF8Data("a题"), (Bytes{'a', 0xE9, 0xA2, 0x98}));
  EXPECT_TRUE(StringExtension::UTF8Data("").empty());
}

}  // namespace
}  // namespace kelvo
