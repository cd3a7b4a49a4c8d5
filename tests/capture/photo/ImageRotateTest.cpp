#include "capture/photo/ImageRotate.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

TEST(ImageWithRotate, KeepsTheSizeAndFillsTheUncoveredCornersBlack) {
  // A white 40 × 40 square at scale 2 turned by π/4: still 40 × 40 points at
  // scale 2; the corners, which the turned square leaves, are opaque black.
  auto square = UIImage::imageWithCGImage(CGImage::create(80, 80, Bytes(80 * 80 * 4, 255)), 2);
  auto turned = imageWithRotate(square, std::numbers::pi / 4);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->size().width, 40);
  EXPECT_EQ(turned->size().height, 40);
  EXPECT_EQ(turned->scale(), 2);
  const CGImageRef pixels = turned->CGImage();
  ASSERT_EQ(pixels->width(), 80u);
  EXPECT_TRUE(pixels->isOpaque());
  for (auto [x, y] : {std::pair{0, 0}, {79, 0}, {0, 79}, {79, 79}}) {
    EXPECT_EQ(pixels->pixelAt(x, y), (CGPixel{0, 0, 0, 255})) << x << "," << y;
  }
  EXPECT_EQ(pixels->pixelAt(40, 40), (CGPixel{255, 255, 255, 255}));
  // The middle of each edge is still covered by the turned square.
  EXPECT_EQ(pixels->pixelAt(40, 1), (CGPixel{255, 255, 255, 255}));
  EXPECT_EQ(imageWithRotate(nullptr, 1), nullptr);
}

TEST(ImageWithRotate, APositiveAngleTurnsClockwise) {
  // A 20 × 10 image, left half red and right half green: a quarter turn
  // clockwise brings the red to the top of the frame and the green to the
  // bottom; the bands left and right of the turned image stay black.
  Bytes rgba;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x < 10 ? 255 : 0), static_cast<std::uint8_t>(x < 10 ? 0 : 255), 0, 255});
  }
  auto turned = imageWithRotate(UIImage::imageWithCGImage(CGImage::create(20, 10, rgba)), std::numbers::pi / 2);
  ASSERT_TRUE(turned);
  const CGImageRef pixels = turned->CGImage();
  EXPECT_EQ(pixels->pixelAt(10, 1), (CGPixel{255, 0, 0, 255}));
  EXPECT_EQ(pixels->pixelAt(10, 8), (CGPixel{0, 255, 0, 255}));
  EXPECT_EQ(pixels->pixelAt(1, 5), (CGPixel{0, 0, 0, 255}));
}

}  // namespace
}  // namespace kelvo
