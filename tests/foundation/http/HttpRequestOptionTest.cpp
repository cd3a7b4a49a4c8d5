#include "foundation/http/HttpRequestOption.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

TEST(HttpRequestOption, TypeBitsSetTheFields) {
  struct Row {
    const char* name;
    std::uint64_t type;
    std::uint64_t requestType, cachePolicy, duplicatePolicy, responseDataType;
    bool cached;
    std::uint64_t getType;
  };
  const std::vector<Row> rows = {
      {"nothing", 0, 0, 0, 0, 0, false, 0},
      {"post", 1, 1, 0, 0, 0, false, 1},
      {"cache first wins over network first", 2 | 4, 0, 2, 0, 0, true, 2},
      {"network first", 4, 0, 4, 0, 0, true, 4},
      {"join wins over restart", 8 | 16, 0, 0, 8, 0, false, 8},
      {"restart", 16, 0, 0, 16, 0, false, 16},
      {"raw GET that joins", 40, 0, 0, 8, 32, false, 40},
      {"every bit", 63, 1, 2, 8, 32, true, 43},
      {"unknown bits are ignored", 64 | 128 | 1, 1, 0, 0, 0, false, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto option = HttpRequestOption::option(row.type);
    EXPECT_EQ(option->requestType, row.requestType);
    EXPECT_EQ(option->cachePolicy, row.cachePolicy);
    EXPECT_EQ(option->duplicatePolicy, row.duplicatePolicy);
    EXPECT_EQ(option->responseDataType, row.responseDataType);
    EXPECT_EQ(option->isCached(), row.cached);
    EXPECT_EQ(option->getType(), row.getType);
    EXPECT_FALSE(option->isProgress());
  }
}

TEST(HttpRequestOption, SetTypeKeepsFieldsWhoseBitsAreAbsent) {
  auto option = HttpRequestOption::option(1 | 4);
  option->setType(8);
  EXPECT_EQ(option->getType(), 1u | 4u | 8u);
  EXPECT_TRUE(option->isCached());
}

TEST(HttpRequestOption, ExpiryIsNotPartOfTheType) {
  auto option = HttpRequestOption::option(42, 864000);
  EXPECT_DOUBLE_EQ(option->expiredSeconds, 864000);
  EXPECT_EQ(option->getType(), 42u);
}

}  // namespace
}  // namespace kelvo
