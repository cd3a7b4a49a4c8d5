#include "capture/quality/removeNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::qk {
namespace {

TEST(GetWordAvgHeight, PicksTheGroupThatLooksLikeCharacters) {
  struct Row {
    std::string name;
    std::vector<std::int32_t> values;
    float incoming;
    float refined;
  };
  const std::vector<Row> rows = {
      {"no values", {}, 5, 0},
      // Thirds 3, 7, 11 grow evenly (11 − 3 ≤ 2·4) and the large group
      // {6, 8, 10, 12} averages 9 > 4: the values at or above 4 decide.
      {"even growth", {12, 2, 10, 4, 8, 6}, 4, 8},
      // Large {40, 50} stands 35 above middle {8..12}; middle − small
      // (10 − 0) exceeds the thirds' step 2: the middle group.
      {"outliers far above", {50, 8, 40, 9, 10, 11, 12}, 10, 10},
      // Large {40} is 30 above middle {10, 10, 10}, which is only 9 above small
      // {1, 1}, within the thirds' step (first 4, second 20): the second third.
      {"middle close to the small ones", {40, 1, 10, 40, 10, 1, 40, 10, 40}, 10, 20},
      // For a guess of 26 nothing is middle (13..38): the second third.
      {"no middle group", {50, 8, 40, 9, 10, 11, 12}, 26, 10.5f},
      // For a guess of 30: small {8..12} (mean 10), middle {40}, large {50}
      // only 10 apart; one large value, and the thirds' step (10.5 − 8.5) is
      // under middle − small: the middle group.
      {"one large value", {50, 8, 40, 9, 10, 11, 12}, 30, 40},
      // All six in the middle group, thirds equal: the middle.
      {"all alike", {10, 10, 10, 10, 10, 10}, 10, 10},
      // All small for a guess of 10, no middle group: the second third.
      {"only small values", {2, 1, 2, 1, 2, 1}, 10, 1.5f},
      // Nine values all large for a guess of 2 (≥ 3), large − middle = 12,
      // thirds 3, 3, 30: the values at or above 2, mean (18 + 90) / 9.
      {"only large values", {3, 3, 3, 3, 3, 3, 30, 30, 30}, 2, 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::int32_t> values = row.values;
    float s = row.incoming;
    getWord_avg_height(values, static_cast<int>(values.size()), s);
    EXPECT_FLOAT_EQ(s, row.refined);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  }
}

_ComponentInfo component(int minX, int minY, int maxX, int maxY, int count) {
  _ComponentInfo c;
  c.minX = minX;
  c.minY = minY;
  c.maxX = maxX;
  c.maxY = maxY;
  c.count = count;
  return c;
}

TEST(ImgComponentProjection, AveragesTheWidthsOfSquareCharactersThenRefines) {
  // Four filled 6 × 6 squares and a filled 10 × 10 one are characters; a
  // one-pixel-wide rule (dy 29 ≥ 10·w) is not. meanCount = 244 / 10 = 24, all
  // five pass: widths 5, 5, 5, 5, 9 give 5.8; the refinement keeps the middle
  // group {5, 5, 5, 5} (one large value, thirds step 0 < 5 − 0).
  ComponentMap map;
  map[1] = component(10, 10, 15, 15, 36);
  map[2] = component(20, 10, 25, 15, 36);
  map[3] = component(30, 10, 39, 19, 100);
  map[4] = component(5, 30, 5, 59, 30);
  map[5] = component(40, 10, 45, 15, 36);
  map[6] = component(50, 10, 55, 15, 36);
  float s = -1;
  imgComponent_Projection(map, 100, 100, s);
  EXPECT_FLOAT_EQ(s, 5);

  // Without the mid-sized ones nothing is square and large enough: 0.
  ComponentMap thin;
  thin[1] = component(5, 30, 5, 59, 30);
  thin[2] = component(0, 0, 1, 1, 4);
  s = 3;
  imgComponent_Projection(thin, 100, 100, s);
  EXPECT_FLOAT_EQ(s, 0);
}

}  // namespace
}  // namespace kelvo::qk
