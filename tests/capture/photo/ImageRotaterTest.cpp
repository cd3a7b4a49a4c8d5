#include "capture/photo/ImageRotater.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {

using O = UIImageOrientation;

std::shared_ptr<UIImage> tagged(O orientation) {
  return UIImage::imageWithCGImage(testing::quarteredBitmap(), 1, orientation);
}

TEST(ImageRotater, RetagsByTheTurnTable) {
  struct Row {
    O source, clockwise, counterClockwise, half;
  };
  const std::vector<Row> rows = {
      {O::Up, O::Right, O::Left, O::Down},
      {O::Down, O::Left, O::Right, O::Up},
      {O::Left, O::Up, O::Down, O::Right},
      {O::Right, O::Down, O::Up, O::Left},
      {O::UpMirrored, O::LeftMirrored, O::RightMirrored, O::DownMirrored},
      {O::DownMirrored, O::RightMirrored, O::LeftMirrored, O::UpMirrored},
      {O::LeftMirrored, O::DownMirrored, O::UpMirrored, O::RightMirrored},
      {O::RightMirrored, O::UpMirrored, O::DownMirrored, O::LeftMirrored},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.source));
    auto image = tagged(row.source);
    EXPECT_EQ(ImageRotater::rotate90ClockwiseWithImage(image)->imageOrientation(), row.clockwise);
    EXPECT_EQ(ImageRotater::rotate90CounterClockwiseWithImage(image)->imageOrientation(), row.counterClockwise);
    EXPECT_EQ(ImageRotater::rotate180WithImage(image)->imageOrientation(), row.half);

    // Four clockwise turns, or one each way, come back; the bitmap is shared.
    auto turned = image;
    for (int i = 0; i < 4; ++i) turned = ImageRotater::rotate90ClockwiseWithImage(turned);
    EXPECT_EQ(turned->imageOrientation(), row.source);
    EXPECT_EQ(turned->CGImage(), image->CGImage());
    auto there = ImageRotater::rotate90ClockwiseWithImage(image);
    EXPECT_EQ(ImageRotater::rotate90CounterClockwiseWithImage(there)->imageOrientation(), row.source);
  }
}

TEST(ImageRotater, KeepsTheScale) {
  // 200 × 100 pixels at scale 2: 100 × 50 points, then 50 × 100 tagged right.
  auto image = UIImage::imageWithCGImage(CGImage::create(200, 100, Bytes(200 * 100 * 4, 255)), 2, O::Up);
  auto turned = ImageRotater::rotate90ClockwiseWithImage(image);
  EXPECT_EQ(turned->imageOrientation(), O::Right);
  EXPECT_EQ(turned->scale(), 2);
  EXPECT_EQ(turned->size().width, 50);
  EXPECT_EQ(turned->size().height, 100);
}

TEST(ImageRotater, GivesNothingForNoImageOrAnUnknownOrientation) {
  EXPECT_EQ(ImageRotater::rotate90ClockwiseWithImage(nullptr), nullptr);
  auto unknown = tagged(static_cast<O>(8));
  EXPECT_EQ(ImageRotater::rotate90ClockwiseWithImage(unknown), nullptr);
  EXPECT_EQ(ImageRotater::rotate90CounterClockwiseWithImage(unknown), nullptr);
  EXPECT_EQ(ImageRotater::rotate180WithImage(unknown), nullptr);
}

}  // namespace
}  // namespace kelvo
