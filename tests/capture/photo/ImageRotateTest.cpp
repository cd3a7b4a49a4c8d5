#include "capture/photo/ImageRotate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <utility>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/CGImage.h"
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

// A 120 × 80 picture whose every pixel differs from its neighbours.
std::shared_ptr<UIImage> texture() {
  Bytes rgba;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 120; ++x) {
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 3),
                               static_cast<std::uint8_t>((x * 7 + y * 13) % 256), 255});
    }
  }
  return UIImage::imageWithCGImage(CGImage::create(120, 80, rgba));
}

TEST(ImageWithRotate, ACutIsThatPartOfTheWholeTurnedImage) {
  struct Row {
    const char* name;
    double angle;
    CGRect cut;
  };
  const Row rows[] = {
      {"inside the turned picture", 0.3, CGRectMake(30.4, 20.6, 50.2, 30.1)},
      {"over an uncovered corner", 0.3, CGRectMake(0, 0, 40, 30)},
      {"a half turn", 3.14159265358979, CGRectMake(10, 10, 60, 40)},
      {"reaching past the canvas", -0.5, CGRectMake(90, 60, 100, 100)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto whole = imageWithRotate(texture(), row.angle);
    const auto cut = imageWithRotate(texture(), row.angle, row.cut);
    ASSERT_TRUE(whole && cut);
    const CGImageRef expected = CGImageCreateWithImageInRect(whole->CGImage(), row.cut);
    const CGImageRef pixels = cut->CGImage();
    ASSERT_EQ(pixels->width(), expected->width());
    ASSERT_EQ(pixels->height(), expected->height());
    int off = 0;
    for (std::size_t y = 0; y < pixels->height(); ++y) {
      for (std::size_t x = 0; x < pixels->width(); ++x) {
        const CGPixel a = pixels->pixelAt(x, y), b = expected->pixelAt(x, y);
        // The two draws differ by a whole-pixel move, which fixed-point
        // sampling may round a hair apart; a cut one pixel off changes blue
        // by 7 or more.
        if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3 || a.a != 255) ++off;
      }
    }
    EXPECT_EQ(off, 0);
  }
  EXPECT_EQ(imageWithRotate(texture(), 0.3, CGRectMake(130, 0, 10, 10)), nullptr);
}

TEST(ImageWithRotate, TheUncoveredPartOfACutIsBlackWhatEverTheMemoryHeldBefore) {
  // The cut's bitmap is not cleared before the draw: memory a white picture
  // of the same size just gave back must not show through.
  for (int i = 0; i < 3; ++i) {
    auto white = CGContext::createBitmap(120, 80, 1, true);
    ASSERT_TRUE(white);
    white->setFillColor({1, 1, 1, 1});
    white->fillRect(CGRectMake(0, 0, 120, 80));
    ASSERT_EQ(white->makeImage()->pixelAt(0, 0), (CGPixel{255, 255, 255, 255}));
  }
  Bytes grey;
  for (int i = 0; i < 120 * 80; ++i) grey.insert(grey.end(), {200, 200, 200, 255});
  const auto square = UIImage::imageWithCGImage(CGImage::create(120, 80, grey));
  const auto cut = imageWithRotate(square, std::numbers::pi / 4, CGRectMake(0, 0, 120, 80));
  ASSERT_TRUE(cut);
  for (auto [x, y] : {std::pair{0, 0}, {119, 0}, {0, 79}, {119, 79}}) {
    EXPECT_EQ(cut->CGImage()->pixelAt(x, y), (CGPixel{0, 0, 0, 255})) << x << "," << y;
  }
  EXPECT_EQ(cut->CGImage()->pixelAt(60, 40), (CGPixel{200, 200, 200, 255}));
}

}  // namespace
}  // namespace kelvo
