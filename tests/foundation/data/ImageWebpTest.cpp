#include "foundation/data/ImageWebp.h"

#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <vector>

#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

// 3 × 2 pixels, top row first. The half-transparent pixels show whether the
// colour comes back straight or premultiplied by its alpha.
const std::vector<CGPixel> kPixels = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
    {200, 100, 50, 128}, {255, 255, 255, 64}, {10, 20, 30, 255},
};
constexpr int kWidth = 3;
constexpr int kHeight = 2;

Bytes losslessWebp() {
  Bytes rgba;
  for (const CGPixel& p : kPixels) rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
  std::uint8_t* out = nullptr;
  std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), kWidth, kHeight, kWidth * 4, &out);
  Bytes webp(out, out + size);
  WebPFree(out);
  return webp;
}

TEST(ImageWebp, DecodesTheExactPixelsOfALosslessPicture) {
  Bytes webp = losslessWebp();
  ASSERT_FALSE(webp.empty());
  auto image = ImageWebp::imageWithWebPData(webp);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size().width, kWidth);
  EXPECT_EQ(image->size().height, kHeight);
  EXPECT_EQ(image->scale(), 1);
  const CGImageRef& bitmap = image->CGImage();
  ASSERT_EQ(bitmap->width(), 3u);
  ASSERT_EQ(bitmap->height(), 2u);
  for (std::size_t y = 0; y < 2; ++y) {
    for (std::size_t x = 0; x < 3; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      const CGPixel& want = kPixels[y * 3 + x];
      const CGPixel got = bitmap->pixelAt(x, y);
      EXPECT_EQ(got, want) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
  }
}

TEST(ImageWebp, ScaledDecodingHasTheScaledSize) {
  WebPDecoderConfig config;
  ASSERT_TRUE(WebPInitDecoderConfig(&config));
  config.options.use_scaling = 1;
  config.options.scaled_width = 6;
  config.options.scaled_height = 4;
  auto image = ImageWebp::imageWithWebPData(losslessWebp(), config);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->CGImage()->width(), 6u);
  EXPECT_EQ(image->CGImage()->height(), 4u);
  EXPECT_EQ(image->size().width, 6);
}

TEST(ImageWebp, BytesThatAreNoWebpPictureGiveNothing) {
  Bytes webp = losslessWebp();
  Bytes riffHeaderOnly(webp.begin(), webp.begin() + 12);
  Bytes cut(webp.begin(), webp.begin() + static_cast<std::ptrdiff_t>(webp.size() - 4));
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes* bytes : {&riffHeaderOnly, &cut, &png}) {
    EXPECT_EQ(ImageWebp::imageWithWebPData(*bytes), nullptr);
  }
  EXPECT_EQ(ImageWebp::imageWithWebPData(Bytes{}), nullptr);
}

}  // namespace
}  // namespace kelvo
