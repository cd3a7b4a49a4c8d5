/*
 * Table tests for two functions from slope_angel. slopeWorkingSize maps an image's width and
 * height to a working size, and disAdjustAngel returns 0 for input it refuses and −45 for a page
 * with no dark pixels. Each row runs under SCOPED_TRACE, so a failure names its case.
 */
#include "capture/quality/slope_angel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::qk {
namespace {

using Plane = std::vector<std::uint8_t>;

TEST(SlopeWorkingSize, ScalesByItsOwnRule) {
  struct Row {
    int W, H;
    PlaneSize size;
  };
  const std::vector<Row> rows = {
      {600, 400, {600, 400}},    // up to 600: as it is
      {599, 400, {599, 400}},    // (the blur measure shrinks this one)
      {601, 400, {600, 399}},    // 601 / 600
      {1500, 1000, {600, 400}},  // 1500 / 600 = 2.5 (the blur measure uses 800 here)
      {1501, 1000, {800, 532}},  // 1501 / 800
  };
  // Read together, the rows show the sizes: up to 600 wide the size is kept; above 600 both sides
  // are divided by W / 600 up to 1500, and by W / 800 past that. For example, 1501 × 1000 divided
  // by 1.876 gives 800 × 532, with the height truncated.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.W) + " x " + std::to_string(row.H));
    EXPECT_EQ(slopeWorkingSize(row.W, row.H), row.size);
  }
}

TEST(DisAdjustAngel, ZeroWhenNothingCanBeMeasuredAndMinus45WithoutInk) {
  // One all-light plane at 230 serves every row. Its size fits the largest shape, 20000 rows × 8
  // columns × 4 bytes, so the 100 × 100 × 4 rows read well inside it.
  const Plane light(20000 * 8 * 4, 230);
  struct Row {
    std::string name;
    const std::uint8_t* buffer;
    int H, W, step, channel;
    int angle;
  };
  const std::vector<Row> rows = {
      {"null buffer", nullptr, 100, 100, 4, 2, 0},
      {"channel past the step", light.data(), 100, 100, 2, 3, 0},
      {"step over 4", light.data(), 100, 100, 5, 2, 0},
      {"very elongated", light.data(), 20000, 8, 4, 2, 0},
      // No angle has a vote, so θ = 45 stands.
      {"page without ink", light.data(), 100, 100, 4, 2, -45},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(disAdjustAngel(row.buffer, row.H, row.W, row.step, row.channel), row.angle);
  }
}

}  // namespace
}  // namespace kelvo::qk
