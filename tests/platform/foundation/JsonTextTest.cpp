#include "platform/foundation/JsonText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// `depth` containers, objects and arrays in turn, around `core`.
std::string nested(std::size_t depth, const std::string& core = "0") {
  std::string open;
  std::string close;
  for (std::size_t i = 0; i < depth; ++i) {
    open += i % 2 == 0 ? "{\"k\":" : "[";
    close.insert(close.begin(), i % 2 == 0 ? '}' : ']');
  }
  return open + core + close;
}

TEST(JsonText, NestingPastTheLimitIsRefusedBeforeParsing) {
  struct Row {
    const char* name;
    std::string text;
    std::optional<long> error;  // nullopt: parsed
  };
  const std::string manyBrackets(5000, '[');
  const std::vector<Row> rows = {
      {"at the limit", nested(JsonText::kMaxDepth), std::nullopt},
      {"one past the limit", nested(JsonText::kMaxDepth + 1), JsonText::kTooDeep},
      // Deep enough to overflow the stack of a recursive copy.
      {"a hundred thousand levels", nested(100000), JsonText::kTooDeep},
      {"an unclosed deep text", std::string(100000, '['), JsonText::kTooDeep},
      // Brackets inside strings, escaped quotes among them, are text.
      {"brackets in a string", "{\"s\":\"" + manyBrackets + "\\\"" + manyBrackets + "\"}", std::nullopt},
      {"siblings do not add up", "[" + nested(200) + "," + nested(200) + "]", std::nullopt},
      {"malformed", "{\"a\":", JsonText::kNotJson},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Result<Value> parsed = JsonText::parse(row.text);
    if (!row.error) {
      EXPECT_TRUE(parsed.ok()) << parsed.error().description;
      continue;
    }
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().domain, JsonText::kErrorDomain);
    EXPECT_EQ(parsed.error().code, *row.error);
  }
}

}  // namespace
}  // namespace kelvo
