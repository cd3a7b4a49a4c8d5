#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "social/ShareHelper.h"

namespace kelvo {
namespace {

TEST(ShareHelper, TheShareIdJoinsItsPartsOrIsUndefinedForANegativeOne) {
  struct Row {
    const char* name;
    std::int32_t source, type, category;
    std::string id;
  };
  const Row rows[] = {
      {"all set", 3, 1, 12, "3_1_12"},
      {"zeros", 0, 0, 0, "0_0_0"},
      {"negative source", -1, 1, 2, "undefined"},
      {"negative category", 1, 2, -5, "undefined"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ShareHelper::generateShareIdWithSource(row.source, row.type, row.category), row.id);
  }
}

TEST(ShareHelper, EachOneBitTargetHasItsShareTypeAndOthersHaveNone) {
  struct Row {
    std::int32_t param;
    std::int32_t type;
  };
  const Row rows[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {32, 5}, {64, 6}, {0, -1}, {3, -1}, {128, -1}, {-1, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.param);
    EXPECT_EQ(ShareHelper::generateShareTypeWithParam(row.param), row.type);
  }
}

}  // namespace
}  // namespace kelvo
