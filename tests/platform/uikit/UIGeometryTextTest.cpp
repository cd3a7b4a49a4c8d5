#include "platform/uikit/UIGeometryText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

TEST(UIGeometryText, EdgeInsetsReadFromTheirTextFormOrAllZeros) {
  struct Row {
    const char* name;
    std::string text;
    UIEdgeInsets insets;
  };
  const std::vector<Row> rows = {
      {"spaced", "{20, 30, 15, 20}", {20, 30, 15, 20}},
      {"tight, with fractions", "{1.5,2,3,4.25}", {1.5, 2, 3, 4.25}},
      {"negative", "{-1, 0, 0, 2}", {-1, 0, 0, 2}},
      {"three numbers", "{1, 2, 3}", {}},
      {"five numbers", "{1, 2, 3, 4, 5}", {}},
      {"no braces", "1, 2, 3, 4", {}},
      {"a word", "{1, x, 3, 4}", {}},
      {"an empty part", "{1, , 3, 4}", {}},
      {"empty", "", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UIEdgeInsetsFromString(row.text), row.insets);
  }
}

}  // namespace
}  // namespace kelvo
