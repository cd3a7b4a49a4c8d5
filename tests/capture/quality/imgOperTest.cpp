#include "capture/quality/imgOper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::qk {
namespace {

using Plane = std::vector<std::uint8_t>;

TEST(ChannelData, TakesOneChannelOrRefusesAnImpossibleLayout) {
  // Two RGBA pixels.
  const Plane rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  Plane plane = {99};
  ASSERT_EQ(getChannelData(rgba.data(), 1, 2, 4, 2, plane), 0);
  EXPECT_EQ(plane, (Plane{2, 6}));
  ASSERT_EQ(getChannelData(rgba.data(), 2, 1, 4, 4, plane), 0);
  EXPECT_EQ(plane, (Plane{4, 8}));
  ASSERT_EQ(getChannelData(rgba.data(), 2, 4, 1, 1, plane), 0);
  EXPECT_EQ(plane, rgba);

  struct Row {
    std::string name;
    const std::uint8_t* buffer;
    int H, W, step, channel;
  };
  const std::vector<Row> rows = {
      {"channel 0", rgba.data(), 1, 2, 4, 0},     {"step 0", rgba.data(), 1, 2, 0, 1},
      {"step 5", rgba.data(), 1, 1, 5, 1},        {"channel past the step", rgba.data(), 1, 2, 3, 4},
      {"null buffer", nullptr, 1, 2, 4, 2},       {"no rows", rgba.data(), 0, 2, 4, 2},
      {"negative width", rgba.data(), 1, -2, 4, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Plane untouched = {42};
    EXPECT_EQ(getChannelData(row.buffer, row.H, row.W, row.step, row.channel, untouched), -1);
    EXPECT_EQ(untouched, Plane{42});
  }
}

TEST(ImgResize, MixesNeighboursWithElevenBitWeights) {
  // Positions 0.5 and 2.5: equal halves of 10 and 20, then of 30 and 40.
  const Plane line = {10, 20, 30, 40};
  Plane out(2);
  ASSERT_EQ(imgResize(line.data(), out.data(), 4, 1, 2, 1), 0);
  EXPECT_EQ(out, (Plane{15, 35}));

  // 4 × 4 to 2 × 2: each output is the four samples of its block with weight
  // 1024 × 1024, shifted by 22 bits: the block's mean, truncated (3.5 → 3).
  const Plane square = {1, 2, 10, 10,  //
                        5, 6, 10, 11,  //
                        0, 0, 255, 255, //
                        0, 1, 255, 254};
  Plane quarter(4);
  ASSERT_EQ(imgResize(square.data(), quarter.data(), 4, 4, 2, 2), 0);
  EXPECT_EQ(quarter, (Plane{3, 10, 0, 254}));
}

// One channel of interleaved pixels shrinks as that channel's plane does;
// the other channels do not weigh in.
TEST(ImgResize, OneChannelOfInterleavedPixelsShrinksAsItsPlane) {
  const Plane square = {1, 2, 10, 10,  //
                        5, 6, 10, 11,  //
                        0, 0, 255, 255, //
                        0, 1, 255, 254};
  Plane rgba(square.size() * 4, 99);
  for (std::size_t i = 0; i < square.size(); ++i) rgba[i * 4 + 1] = square[i];
  Plane fromPlane(4);
  Plane fromPixels(4);
  ASSERT_EQ(imgResize(square.data(), fromPlane.data(), 4, 4, 2, 2), 0);
  ASSERT_EQ(imgResize(channelStart(rgba.data(), 4, 4, 4, 2), 4, fromPixels.data(), 4, 4, 2, 2), 0);
  EXPECT_EQ(fromPixels, fromPlane);
  EXPECT_EQ(imgResize(rgba.data(), 0, fromPixels.data(), 4, 4, 2, 2), -1);
  EXPECT_EQ(channelStart(rgba.data(), 4, 4, 4, 5), nullptr);
}

TEST(ImgResize, ASampleBeyondTheLastColumnCountsAsZero) {
  // Enlarging 2 → 3 puts the last position at 2.5·(2/3) − 0.5 ≈ 1.1667: the
  // last sample weighs 2048 − 341 and the missing one after it 341, as 0.
  // Repeating the edge would give 200.
  const Plane line = {100, 200};
  Plane out(3);
  ASSERT_EQ(imgResize(line.data(), out.data(), 2, 1, 3, 1), 0);
  EXPECT_EQ(out[2], 200 * 1707 / 2048);
}

TEST(ImgResize, RefusesNullBuffersAndEmptySizes) {
  const Plane src(16, 7);
  struct Row {
    std::string name;
    const std::uint8_t* src;
    bool dst;
    int srcW, srcH, dstW, dstH;
  };
  const std::vector<Row> rows = {
      {"null source", nullptr, true, 4, 4, 2, 2}, {"null destination", src.data(), false, 4, 4, 2, 2},
      {"source width 0", src.data(), true, 0, 4, 2, 2}, {"source height 0", src.data(), true, 4, 0, 2, 2},
      {"destination width 0", src.data(), true, 4, 4, 0, 2}, {"destination height 0", src.data(), true, 4, 4, 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Plane dst(4, 9);
    EXPECT_EQ(imgResize(row.src, row.dst ? dst.data() : nullptr, row.srcW, row.srcH, row.dstW, row.dstH), -1);
    EXPECT_EQ(dst, Plane(4, 9));
  }
}

// A 40 × 40 plane of 200 with a black band in columns 0..4 and, in row 20, a
// probe value in columns 5..39. The 35-pixel window covers columns 0..34 (with
// the band, mean 171) for x ≤ 17, slides over x = 18..21 (means 177 to 194),
// and covers columns 5..39 (mean 200) for x ≥ 22.
TEST(GetBinaryImageByFilter, BorderWindowsStopMovingAndTenLevelsDarkerIsInk) {
  struct Row {
    std::string name;
    std::uint8_t probe;
    bool probeInkFrom22;
  };
  const std::vector<Row> rows = {
      {"10 levels under the mean 200", 190, true},
      {"9 levels under the mean 200", 191, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Plane plane(40 * 40, 200);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 5; ++x) plane[x + y * 40] = 0;
    }
    for (int x = 5; x < 40; ++x) plane[x + 20 * 40] = row.probe;
    Plane mask(plane.size(), 7);
    ASSERT_EQ(getBinaryImageByFilter(plane.data(), mask.data(), 40, 40, 35, 35), 0);
    for (int x = 0; x < 40; ++x) {
      SCOPED_TRACE(x);
      const bool ink = x < 5 || (x >= 22 && row.probeInkFrom22);
      EXPECT_EQ(mask[x + 20 * 40], ink ? 255 : 0);
      // Rows without the probe: only the band is ink.
      EXPECT_EQ(mask[x + 3 * 40], x < 5 ? 255 : 0);
    }
  }
}

TEST(GetBinaryImageByFilter, APlaneSmallerThanTheWindowHasOneWindowForAllPixels) {
  // 20 × 20 of 200 with black columns 0..1 and a probe of 175 at (19, 19):
  // the one window's mean is (71975 + 200) / 400 = 180, so the probe is 5
  // under it and not ink, though its own neighbourhood is all 200.
  Plane plane(20 * 20, 200);
  for (int y = 0; y < 20; ++y) plane[y * 20] = plane[1 + y * 20] = 0;
  plane[19 + 19 * 20] = 175;
  Plane mask(plane.size());
  ASSERT_EQ(getBinaryImageByFilter(plane.data(), mask.data(), 20, 20, 35, 35), 0);
  Plane means(plane.size());
  ASSERT_EQ(getBinaryFilter(plane.data(), means.data(), 20, 20, 35, 35), 0);
  EXPECT_EQ(means, Plane(plane.size(), 180));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) EXPECT_EQ(mask[x + y * 20], x < 2 ? 255 : 0) << x << "," << y;
  }

  Plane untouched(4, 3);
  EXPECT_EQ(getBinaryImageByFilter(nullptr, untouched.data(), 2, 2, 35, 35), -1);
  EXPECT_EQ(getBinaryImageByFilter(plane.data(), untouched.data(), 2, 2, 0, 35), -1);
  EXPECT_EQ(untouched, Plane(4, 3));
}

std::vector<std::int32_t> label(const Plane& mask, int W, int H, int* count = nullptr) {
  std::vector<std::int32_t> labels(mask.size(), -1);
  const int n = bwlabel(mask.data(), W, H, 8, labels.data());
  if (count != nullptr) *count = n;
  return labels;
}

TEST(Bwlabel, JoinsDiagonalsAndShapesThatMeetOnlyBelow) {
  // Two diagonal neighbours; a U whose arms meet only at the bottom, and a
  // dot touching the U only at its lower right corner.
  const Plane mask = {
      1, 0, 0, 9, 0, 9, 0,  //
      0, 1, 0, 9, 0, 9, 0,  //
      0, 0, 0, 9, 9, 9, 0,  //
      0, 0, 0, 0, 0, 0, 5,  //
  };
  int n = 0;
  const auto labels = label(mask, 7, 4, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(labels, (std::vector<std::int32_t>{
                        1, 0, 0, 2, 0, 2, 0,  //
                        0, 1, 0, 2, 0, 2, 0,  //
                        0, 0, 0, 2, 2, 2, 0,  //
                        0, 0, 0, 0, 0, 0, 2,  //
                    }));
}

TEST(Bwlabel, NumbersComponentsByTheirRootsProvisionalLabel) {
  // (2, 0) gets provisional 1 and (6, 0) gets 2; (0, 1) starts 3, and (1, 1)
  // takes its left neighbour's 3 and makes 3 the root of 1. Final numbers
  // follow the roots: the component met first in raster order ends as 2.
  const Plane mask = {
      0, 0, 1, 0, 0, 0, 1,  //
      1, 1, 0, 0, 0, 0, 0,  //
  };
  int n = 0;
  const auto labels = label(mask, 7, 2, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(labels, (std::vector<std::int32_t>{
                        0, 0, 2, 0, 0, 0, 1,  //
                        2, 2, 0, 0, 0, 0, 0,  //
                    }));
}

TEST(Bwlabel, RefusesWhatItCannotLabel) {
  const Plane mask(4, 255);
  std::vector<std::int32_t> labels(4, -7);
  EXPECT_EQ(bwlabel(nullptr, 2, 2, 8, labels.data()), -1);
  EXPECT_EQ(bwlabel(mask.data(), 2, 2, 4, labels.data()), -1);
  EXPECT_EQ(bwlabel(mask.data(), 0, 2, 8, labels.data()), -1);
  EXPECT_EQ(labels, std::vector<std::int32_t>(4, -7));
  int n = -1;
  EXPECT_EQ(label(Plane(6, 0), 3, 2, &n), std::vector<std::int32_t>(6, 0));
  EXPECT_EQ(n, 0);
}

TEST(GetComponentInfo, CollectsCountsBoxesAndPointsInRasterOrder) {
  const std::vector<std::int32_t> labels = {
      0, 2, 2, 0,  //
      1, 0, 2, 0,  //
      1, 1, 0, 0,  //
  };
  ComponentMap map;
  ASSERT_EQ(get_component_info(labels.data(), 4, 3, 0, 0, 4, 3, map, true), 0);
  ASSERT_EQ(map.size(), 2u);
  const _ComponentInfo& one = map.at(1);
  EXPECT_EQ(one.count, 3);
  EXPECT_EQ(std::vector<int>({one.minX, one.minY, one.maxX, one.maxY}), std::vector<int>({0, 1, 1, 2}));
  ASSERT_EQ(one.points.size(), 3u);
  EXPECT_EQ(std::vector<int>({one.points[0].x, one.points[0].y, one.points[1].x, one.points[1].y, one.points[2].x,
                              one.points[2].y}),
            std::vector<int>({0, 1, 0, 2, 1, 2}));
  const _ComponentInfo& two = map.at(2);
  EXPECT_EQ(two.count, 3);
  EXPECT_EQ(std::vector<int>({two.minX, two.minY, two.maxX, two.maxY}), std::vector<int>({1, 0, 2, 1}));

  // Shifted by (3, 1) and limited to 5 × 3: boxes are clamped, points are not;
  // without keepPoints no points are kept.
  ComponentMap shifted;
  ASSERT_EQ(get_component_info(labels.data(), 4, 3, 3, 1, 5, 3, shifted, false), 0);
  const _ComponentInfo& moved = shifted.at(1);
  EXPECT_EQ(std::vector<int>({moved.minX, moved.minY, moved.maxX, moved.maxY}), std::vector<int>({3, 2, 4, 2}));
  EXPECT_TRUE(moved.points.empty());
  EXPECT_EQ(get_component_info(nullptr, 4, 3, 0, 0, 4, 3, map, true), -1);
}

// A W × H mask with ink (255) at the given points.
Plane maskWith(int W, int H, const std::vector<_Point>& ink) {
  Plane mask(static_cast<std::size_t>(W * H), 0);
  for (const _Point& p : ink) mask[static_cast<std::size_t>(p.x + p.y * W)] = 255;
  return mask;
}

std::vector<_Point> stroke(int fromX, int toX, int y) {
  std::vector<_Point> points;
  for (int x = fromX; x <= toX; ++x) points.push_back({x, y});
  return points;
}

TEST(GetHoughLineAngel, CountsBinsAboveTheThresholdNotTheTallestBin) {
  struct Row {
    std::string name;
    std::vector<_Point> ink;
    int angle;
  };
  const std::vector<Row> rows = {
      {"empty mask", {}, 45},
      // 20 points in one bin is not above 20 % of the width 100.
      {"stroke of exactly 20 % of the width", stroke(40, 59, 50), 45},
      // Full width at row 50. At 90° the stroke fills one bin (1 vote). At 88°
      // (c = 71, s = 2046) r = (71x + 102300) >> 11 splits it into bins 49..53
      // holding 2, 29, 29, 28 and 12 points: 3 bins above 20. At 92° the bins
      // hold 28, 29, 29 and 14 (3 votes too) and the smaller angle keeps it;
      // 89° and 91° make 2 votes, 87° and 93° none.
      {"full-width horizontal stroke", stroke(0, 99, 50), 88},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Plane mask = maskWith(100, 100, row.ink);
    int angle = -1;
    ASSERT_EQ(getHoughLineAngel(mask.data(), 100, 100, angle), 0);
    EXPECT_EQ(angle, row.angle);
  }
  int untouched = 7;
  EXPECT_EQ(getHoughLineAngel(nullptr, 100, 100, untouched), -1);
  EXPECT_EQ(untouched, 7);
}

TEST(BinaryReversal, ReversedAndThresholdedBackGivesTheMaskAsItWas) {
  const Plane mask = {0, 255, 255, 0, 255};
  Plane work = mask;
  ASSERT_EQ(binary_reversal(work.data(), 5, 1), 0);
  EXPECT_EQ(work, (Plane{255, 0, 0, 255, 0}));
  EXPECT_EQ(multiGrayToBinary(work.data(), work.data(), 5, 1, 100, 255), 0);
  EXPECT_EQ(work, mask);

  // A foreground other than 0 or 255 writes nothing, and is still "success".
  Plane untouched = {1, 2, 3};
  EXPECT_EQ(multiGrayToBinary(mask.data(), untouched.data(), 3, 1, 100, 128), 0);
  EXPECT_EQ(untouched, (Plane{1, 2, 3}));
  EXPECT_EQ(binary_reversal(nullptr, 3, 1), -1);
}

}  // namespace
}  // namespace kelvo::qk
