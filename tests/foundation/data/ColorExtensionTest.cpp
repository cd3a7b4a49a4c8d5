#include "foundation/data/ColorExtension.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

TEST(ColorExtension, ColorWithHexTakesRedGreenBlueFromTheLowThreeBytes) {
  struct Row {
    const char* name;
    std::int64_t hex;
    double alpha;
    double red, green, blue;
  };
  const std::vector<Row> rows = {
      {"half-transparent black", 0x000000, 0.5, 0, 0, 0},
      {"white", 0xFFFFFF, 1, 1, 1, 1},
      {"each byte its own component", 0xFF8000, 1, 1, 128 / 255.0, 0},
      {"blue only", 0x0000FF, 0.25, 0, 0, 1},
      {"bits above 23 ignored", 0x7F00FF00, 1, 0, 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UIColor color = ColorExtension::colorWithHex(row.hex, row.alpha);
    EXPECT_DOUBLE_EQ(color.red(), row.red);
    EXPECT_DOUBLE_EQ(color.green(), row.green);
    EXPECT_DOUBLE_EQ(color.blue(), row.blue);
    EXPECT_DOUBLE_EQ(color.alpha(), row.alpha);
  }
}

}  // namespace
}  // namespace kelvo
