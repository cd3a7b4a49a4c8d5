#include "capture/photo/ImageRotate.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(ImageWithRotate, EachPixelIsTheBilinearSampleOfTheSourceUnderIt) {
  // A 50 × 40 picture of steep, smooth slopes in all three channels, turned by
  // angles that are no quarter turns: each pixel is the source sampled at
  // where its centre falls, between the four pixels around it, and fades
  // into black past the source's edges. Weights of 1/128 and one rounding
  // per direction leave a pixel at most 3 off an exact sample (at the edges,
  // where a step of the weight is worth 2); a neighbour or the two weights
  // mixed up is up to 5 or 6 off.
  Bytes rgba;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 50; ++x) {
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 6),
                               static_cast<std::uint8_t>(250 - 2 * x - 3 * y), 255});
    }
  }
  const auto image = UIImage::imageWithCGImage(CGImage::create(50, 40, rgba));
  for (const double angle : {0.3, -1.1, 2.5}) {
    SCOPED_TRACE(angle);
    const auto turned = imageWithRotate(image, angle);
    ASSERT_TRUE(turned);
    const CGImageRef pixels = turned->CGImage();
    const double cosine = std::cos(angle), sine = std::sin(angle);
    const auto source = [&](int x, int y, int channel) -> double {
      return x < 0 || x >= 50 || y < 0 || y >= 40 ? 0.0 : rgba[static_cast<std::size_t>((y * 50 + x) * 4 + channel)];
    };
    int off = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 50; ++x) {
        // The pixel's centre turned back onto the source, less half a pixel
        // to land on the grid of pixel centres.
        const double dx = x + 0.5 - 25, dy = y + 0.5 - 20;
        const double sx = cosine * dx + sine * dy + 25 - 0.5, sy = -sine * dx + cosine * dy + 20 - 0.5;
        const int left = static_cast<int>(std::floor(sx)), top = static_cast<int>(std::floor(sy));
        const double fx = sx - left, fy = sy - top;
        const CGPixel got = pixels->pixelAt(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
        const int channels[3] = {got.r, got.g, got.b};
        for (int channel = 0; channel < 3; ++channel) {
          const double expected =
              (source(left, top, channel) * (1 - fx) + source(left + 1, top, channel) * fx) * (1 - fy) +
              (source(left, top + 1, channel) * (1 - fx) + source(left + 1, top + 1, channel) * fx) * fy;
          if (std::abs(channels[channel] - expected) > 3) ++off;
        }
        if (got.a != 255) ++off;
      }
    }
    EXPECT_EQ(off, 0);
  }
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
