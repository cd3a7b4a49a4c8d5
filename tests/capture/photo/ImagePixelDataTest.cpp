#include "capture/photo/ImagePixelData.h"

#include <gtest/gtest.h>

#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {

TEST(PixelsRGBAsBytes, PremultipliesAlphaAndRoundsToNearest) {
  // alpha.png holds (200, 100, 50) at alpha 255 and 128, white at 64, and
  // (10, 20, 30) fully transparent: 200·128/255 = 100.4 → 100, 50·128/255 =
  // 25.1 → 25, 255·64/255 = 64.
  const Bytes bytes = pixelsRGBAsBytes(testing::qualityFixture("alpha.png"));
  EXPECT_EQ(bytes, (Bytes{200, 100, 50, 255, 100, 50, 25, 128, 64, 64, 64, 64, 0, 0, 0, 0}));

  // Rounding: 3·170/255 = 2.0, 128·254/255 = 127.5 (never exactly half:
  // 127.498 → 127), 1·128/255 = 0.502 → 1.
  auto rounding = UIImage::imageWithCGImage(CGImage::create(3, 1, {3, 0, 0, 170, 128, 0, 0, 254, 1, 0, 0, 128}));
  EXPECT_EQ(pixelsRGBAsBytes(rounding), (Bytes{2, 0, 0, 170, 127, 0, 0, 254, 1, 0, 0, 128}));
  EXPECT_TRUE(pixelsRGBAsBytes(nullptr).empty());
}

TEST(PixelsRGBAsBytes, ReadsTheBitmapAtItsOwnSizeUnrotated) {
  // A 3 × 2 bitmap at scale 2 tagged Right shows as 1 × 1.5 points, turned:
  // the bytes are still the stored rows, 3 × 2 × 4 of them.
  Bytes stored;
  for (std::uint8_t i = 0; i < 6; ++i) stored.insert(stored.end(), {i, static_cast<std::uint8_t>(10 * i), 0, 255});
  auto image = UIImage::imageWithCGImage(CGImage::create(3, 2, stored), 2, UIImageOrientation::Right);
  EXPECT_EQ(pixelsRGBAsBytes(image), stored);
}

}  // namespace
}  // namespace kelvo
