#include "foundation/data/ImageWebp.h"

#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdint>
#include <vector>

#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {
namespace image_webp_test {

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
      SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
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

// A one-colour lossless picture takes no bits per pixel, so its 38 bytes
// decode to any size its header states: this one states `width` × `height`.
Bytes oneColourWebpClaiming(std::uint32_t width, std::uint32_t height) {
  const std::uint8_t pixel[4] = {10, 20, 30, 255};
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(pixel, 1, 1, 4, &out);
  Bytes webp(out, out + size);
  WebPFree(out);
  // After the signature byte: 14 bits of width - 1, 14 of height - 1, then
  // the alpha and version bits, least significant first.
  const std::size_t at = 21;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(webp[at + i]) << (8 * i);
  bits = (bits & 0xF0000000u) | (width - 1) | ((height - 1) << 14);
  for (int i = 0; i < 4; ++i) webp[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return webp;
}

TEST(ImageWebp, APictureDeclaredLargerThanTheBitmapLimitIsRefusedBeforeDecoding) {
  struct Row {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    bool decoded;
  };
  const Row rows[] = {
      {"100 x 100", 100, 100, true},
      // 38 bytes that would take over a gigabyte.
      {"16383 x 16383", 16383, 16383, false},
      {"one row past the limit", 8192, 8193, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes webp = oneColourWebpClaiming(row.width, row.height);
    ASSERT_EQ(webp.size(), 38u);
    auto image = ImageWebp::imageWithWebPData(webp);
    EXPECT_EQ(image != nullptr, row.decoded);
    if (image) {
      EXPECT_EQ(image->size().width, row.width);
    }
  }
}

}  // namespace image_webp_test
}  // namespace
}  // namespace kelvo
