#include "capture/quality/blur.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::qk {
namespace {

using Plane = std::vector<std::uint8_t>;

TEST(BlurWorkingSize, ScalesByItsOwnRule) {
  struct Row {
    int W, H;
    PlaneSize size;
  };
  const std::vector<Row> rows = {
      {1500, 1000, {800, 533}},  // 1500 / 800 = 1.875
      {1499, 1000, {600, 400}},  // 1499 / 600
      {599, 400, {399, 266}},    // below 600: 1.5
      {600, 400, {600, 400}},    // 600 / 600
      // 2.4 in single precision is slightly above 2.4, so 1920 / 2.4 falls
      // just below 800 before truncation.
      {1920, 1080, {799, 449}},
      {8, 20000, {0, 800}},  // the narrow side vanishes
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.W) + " x " + std::to_string(row.H));
    EXPECT_EQ(blurWorkingSize(row.W, row.H), row.size);
  }
}

TEST(ImgBlur, ScoresZeroWhenThereIsNothingToMeasure) {
  const Plane light(20000 * 8 * 4, 230);
  struct Row {
    std::string name;
    const std::uint8_t* buffer;
    int H, W, step, channel;
  };
  const std::vector<Row> rows = {
      {"null buffer", nullptr, 100, 100, 4, 2},
      {"narrower than 8", light.data(), 100, 7, 4, 2},
      {"shorter than 8", light.data(), 7, 100, 4, 2},
      {"channel past the step", light.data(), 100, 100, 4, 5},
      // 8 × 20000 shrinks by 25 to 0 × 800: no mean grey to take.
      {"very elongated", light.data(), 20000, 8, 4, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(imgBlur(row.buffer, row.H, row.W, row.step, row.channel), 0);
  }
  // A light page without ink has no text lines: 2.
  EXPECT_EQ(imgBlur(light.data(), 100, 100, 4, 2), 2);
  EXPECT_EQ(imgBlurWithArray(Plane(64 * 64, 5).data(), 64, 64), 0);
}

TEST(GetBlurByPixInComponentRect, SumsSquaredStepsAtTheEdgeOfMarkedPixels) {
  // gray(x, y) = 10·x, so every counted pixel adds (−20)² = 400. The box
  // 0..9 × 0..9 of a 10 × 10 plane is read over rows 2..7 and columns 2..6.
  Plane gray(100);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) gray[x + y * 10] = static_cast<std::uint8_t>(10 * x);
  }
  struct Row {
    std::string name;
    int markedX, markedY;
    std::int32_t count;
  };
  const std::vector<Row> rows = {
      {"all eight neighbours inside the range", 5, 5, 8},
      {"only the neighbours in column 6", 7, 5, 3},
      {"outside the range's reach", 9, 9, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Plane mask(100, 255);
    mask[row.markedX + row.markedY * 10] = 0;
    std::int64_t sum = -1;
    std::int32_t count = -1;
    ASSERT_EQ(getBlur_ByPixInComponentRect(gray.data(), mask.data(), 10, 10, _Rect{0, 0, 9, 0, 9}, sum, count), 0);
    EXPECT_EQ(count, row.count);
    EXPECT_EQ(sum, 400 * row.count);
  }
  std::int64_t sum = 0;
  std::int32_t count = 0;
  EXPECT_EQ(getBlur_ByPixInComponentRect(nullptr, gray.data(), 10, 10, _Rect{0, 0, 9, 0, 9}, sum, count), -1);
  // A box reaching past the plane reads nothing outside it.
  Plane mask(100, 255);
  mask[5 + 5 * 10] = 0;
  ASSERT_EQ(getBlur_ByPixInComponentRect(gray.data(), mask.data(), 10, 10, _Rect{0, -50, 90, -50, 90}, sum, count), 0);
  EXPECT_EQ(count, 8);
}

TEST(GetComponentAvgXY, TakesIntegerMeans) {
  const _Point mean = getComponent_avg_x_y({{0, 0}, {1, 0}, {1, 1}, {3, 5}});
  EXPECT_EQ(mean.x, 1);  // 5 / 4
  EXPECT_EQ(mean.y, 1);  // 6 / 4
  const _Point none = getComponent_avg_x_y({});
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

// A filled w × h box at (x, y): its pixels in raster order.
_ComponentInfo box(int x, int y, int w, int h) {
  _ComponentInfo c;
  c.minX = x;
  c.minY = y;
  c.maxX = x + w - 1;
  c.maxY = y + h - 1;
  c.count = w * h;
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) c.points.push_back({px, py});
  }
  return c;
}

// Characters of 8 × 10 pixels (dy 9) with 4-pixel gaps, from x = 10.
void addCharacters(ComponentMap& map, int& label, int y, int count) {
  for (int i = 0; i < count; ++i) map[label++] = box(10 + 12 * i, y, 8, 10);
}

TEST(ImgBlurMergeComponentToLine, DropsATallStrokeStandingInALine) {
  // Ten characters in rows 20..29 and a one-pixel stroke 25 rows high
  // between the fifth and sixth (n 25 ≥ 21, dy 24 > 6·0). The stroke would
  // otherwise join the line and make it 15..39.
  ComponentMap map;
  int label = 1;
  addCharacters(map, label, 20, 5);
  map[label++] = box(68, 15, 1, 25);
  for (int i = 5; i < 10; ++i) map[label++] = box(10 + 12 * i, 20, 8, 10);
  Plane mask(200 * 60);
  std::vector<_ComponentLine> lines;
  float s = 10;
  ASSERT_EQ(imgBlur_mergeComponentToLine(mask.data(), 200, 60, map, lines, s), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].components.size(), 10u);
  EXPECT_EQ(std::vector<int>({lines[0].minX, lines[0].minY, lines[0].maxX, lines[0].maxY}),
            std::vector<int>({10, 20, 125, 29}));
  // The line (9 high) is not taller than s: as the first line it is the main
  // one, and its components' height 9 becomes s.
  EXPECT_FLOAT_EQ(s, 9);
  EXPECT_TRUE(map.empty());
  // Only the accepted centres are marked.
  EXPECT_EQ(mask[13 + 24 * 200], 0);
  EXPECT_EQ(mask[68 + 27 * 200], 0);
  EXPECT_EQ(mask[10 + 20 * 200], 255);
}

TEST(ImgBlurMergeComponentToLine, PlacesOnlyTheLowerLabelOfTwoEqualCentres) {
  // 8 × 10 and 6 × 10 boxes share the centre (13, 24).
  ComponentMap map;
  map[1] = box(10, 20, 8, 10);
  map[2] = box(11, 20, 6, 10);
  Plane mask(100 * 60);
  std::vector<_ComponentLine> lines;
  float s = 10;
  ASSERT_EQ(imgBlur_mergeComponentToLine(mask.data(), 100, 60, map, lines, s), 0);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].components.size(), 1u);
  EXPECT_EQ(lines[0].components[0].count, 80);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.begin()->first, 2);
  EXPECT_EQ(map.begin()->second.centerX, 13);
  EXPECT_EQ(map.begin()->second.centerY, 24);
}

TEST(ImgBlurMergeComponentToLine, OrdersLinesByTheirStartRow) {
  // Scanned by columns, the lower line's first character (x = 10) comes
  // before the upper line's (x = 22); the list still runs top to bottom.
  ComponentMap map;
  map[1] = box(10, 40, 8, 10);
  map[2] = box(22, 40, 8, 10);
  map[3] = box(22, 10, 8, 10);
  map[4] = box(34, 10, 8, 10);
  Plane mask(100 * 60);
  std::vector<_ComponentLine> lines;
  float s = 10;
  ASSERT_EQ(imgBlur_mergeComponentToLine(mask.data(), 100, 60, map, lines, s), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].startY, 14);
  EXPECT_EQ(lines[1].startY, 44);
  EXPECT_EQ(lines[0].components.size(), 2u);
  EXPECT_EQ(lines[1].components.size(), 2u);
}

TEST(ImgBlurJudgeByLine, FromSevenLinesMarksOnlyLinesOfThreeOrMore) {
  // Lines 20 rows apart; each holds two characters, the last one three. With
  // six lines every line's pixels are marked; with seven only the last's.
  for (int lineCount : {6, 7}) {
    SCOPED_TRACE(lineCount);
    ComponentMap map;
    int label = 1;
    for (int line = 0; line < lineCount; ++line) addCharacters(map, label, 10 + 20 * line, line + 1 == lineCount ? 3 : 2);
    const int H = 20 + 20 * lineCount;
    Plane mask(static_cast<std::size_t>(100 * H));
    float s = 10;
    int verdict = -1;
    ASSERT_EQ(imgBlur_judge_ByLine(mask.data(), 100, H, map, s, verdict), 0);
    // A corner pixel (not a centre) of the first line, and of the last.
    EXPECT_EQ(mask[10 + 10 * 100], lineCount < 7 ? 0 : 255);
    EXPECT_EQ(mask[10 + (10 + 20 * (lineCount - 1)) * 100], 0);
    EXPECT_EQ(verdict, 0);
  }
}

TEST(ImgBlurJudgeByLine, WantsLinesOfCharactersNotBlots) {
  struct Row {
    std::string name;
    ComponentMap map;
    float s;
    int verdict;
  };
  std::vector<Row> rows;
  {
    Row row{"a line of ten characters", {}, 10, 0};
    int label = 1;
    addCharacters(row.map, label, 20, 10);
    rows.push_back(std::move(row));
  }
  rows.push_back({"no components", {}, 10, 1});
  {
    // With no size only one-row components pass, and no line can be good.
    Row row{"size 0", {}, 0, 1};
    int label = 1;
    addCharacters(row.map, label, 20, 10);
    rows.push_back(std::move(row));
  }
  {
    // 50 × 10 blots: s becomes 9 and each holds 500 > 3·81 pixels.
    Row row{"a line of blots", {}, 10, 1};
    for (int i = 0; i < 3; ++i) row.map[i + 1] = box(10 + 52 * i, 20, 50, 10);
    rows.push_back(std::move(row));
  }
  {
    Row row{"one blot among characters", {}, 10, 0};
    int label = 1;
    addCharacters(row.map, label, 20, 9);
    row.map[label] = box(120, 20, 50, 10);
    rows.push_back(std::move(row));
  }
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    Plane mask(200 * 60);
    int verdict = -1;
    ASSERT_EQ(imgBlur_judge_ByLine(mask.data(), 200, 60, row.map, row.s, verdict), 0);
    EXPECT_EQ(verdict, row.verdict);
  }
  ComponentMap map;
  float s = 10;
  int verdict = -1;
  EXPECT_EQ(imgBlur_judge_ByLine(nullptr, 200, 60, map, s, verdict), -1);
  EXPECT_EQ(verdict, -1);
}

}  // namespace
}  // namespace kelvo::qk
