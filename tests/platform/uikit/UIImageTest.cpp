/*
 * Tests how UIImage turns JPEG and PNG bytes into pictures and back, and the loading and image
 * operations built on that: EXIF orientation, reduced JPEG decodes, files with @2x neighbours,
 * bundle lookups with their cache, sizes in points, resizable copies, CGImage pixels made on first
 * use, and the blur with its saturation and mask. The helpers above the tests build pictures
 * (letter blocks and seeded noise), encode them, and splice hand-made EXIF segments into the JPEG
 * bytes, so each row of a table test varies one property of the input. The bundle tests share
 * process state: each calls makeBundle, which writes its files and then points Sandbox at them
 * before any lookup.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIImage.h"
#include "support/PixelTesting.h"
#include "support/TestSandbox.h"
#include "PixelPatterns.h"

namespace kelvo {
namespace {

using testing::imageOfLetters;

// `letters` (see PixelPatterns.h) with every pixel grown to a block × block
// square, so that JPEG compression keeps each colour recognisable.
CGImageRef blocks(const std::string& letters, std::size_t block) {
  // Each letter becomes one pixel here, and a slash in the string starts a new row, as the size
  // comments in the tests show; "RB" with a block of 8 gives a 2 × 1 picture grown to 16 × 8.
  const CGImageRef small = imageOfLetters(letters);
  const std::size_t width = small->width() * block, height = small->height() * block;
  Bytes rgba;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      // Integer division maps each output pixel back to its source pixel; with a block of 8, x =
      // 13 reads source column 1.
      const CGPixel p = small->pixelAt(x / block, y / block);
      // Pixels are appended row by row, four bytes each, so the buffer ends up width × height × 4
      // long.
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return CGImage::create(width, height, std::move(rgba));
}

// Deterministic noise, so that a JPEG of it has long scan data to cut.
CGImageRef noise(std::size_t side) {
  Bytes rgba;
  // A fixed seed gives the same pixels on every run, so file sizes and cut points in the tests
  // stay the same.
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < side * side; ++i) {
    // A linear congruential step; unsigned arithmetic wraps modulo 2^32 by the language's rules.
    state = state * 1103515245u + 12345u;
    // Three different byte slices of the state become red, green and blue; alpha stays 255, so the
    // picture is opaque.
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(state >> 24), static_cast<std::uint8_t>(state >> 16),
                             static_cast<std::uint8_t>(state >> 8), 255});
  }
  return CGImage::create(side, side, std::move(rgba));
}

Bytes jpegOf(const CGImageRef& image, double quality = 0.9) {
  // The encoder takes a UIImage, so the CGImage is wrapped first; the quality goes straight
  // through.
  return UIImageJPEGRepresentation(UIImage::imageWithCGImage(image), quality);
}

// `jpeg` with a marker segment inserted right after its start-of-image marker.
Bytes withSegment(const Bytes& jpeg, std::uint8_t marker, const Bytes& payload) {
  // A JPEG segment's length counts its own two bytes plus the payload but not the marker: a
  // 10-byte payload gives 12, written high byte first as 0x00 0x0C.
  const std::size_t length = payload.size() + 2;
  // A new start-of-image marker opens the output, followed by the new segment's marker and its
  // length.
  Bytes out = {0xFF, 0xD8, 0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  out.insert(out.end(), payload.begin(), payload.end());
  // Skips the input's own start-of-image bytes, so the result holds exactly one and the new
  // segment sits before all of the input's segments.
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// An EXIF APP1 payload: TIFF header, IFD0 with a camera-make entry (its text
// stored after the directory) and then the orientation entry.
Bytes exifPayload(bool littleEndian, std::uint16_t orientation) {
  // The explicit length keeps the two zero bytes, which the string constructor would otherwise
  // stop at.
  Bytes out = bytesOf(std::string("Exif\0\0", 6));
  // Writes a 16-bit value in the chosen byte order: 42 goes out as 2A 00 in Intel order and as 00
  // 2A in Motorola order.
  auto put16 = [&](std::uint16_t v) {
    const std::uint8_t hi = static_cast<std::uint8_t>(v >> 8), lo = static_cast<std::uint8_t>(v);
    out.insert(out.end(), littleEndian ? std::initializer_list<std::uint8_t>{lo, hi} : std::initializer_list<std::uint8_t>{hi, lo});
  };
  // A 32-bit value is written as two 16-bit halves, with the low half first in Intel order.
  auto put32 = [&](std::uint32_t v) {
    if (littleEndian) {
      put16(static_cast<std::uint16_t>(v));
      put16(static_cast<std::uint16_t>(v >> 16));
    } else {
      put16(static_cast<std::uint16_t>(v >> 16));
      put16(static_cast<std::uint16_t>(v));
    }
  };
  const Bytes order = bytesOf(littleEndian ? "II" : "MM");
  out.insert(out.end(), order.begin(), order.end());
  // 42 is the TIFF magic number; the "wrong magic number" row in BrokenExifIsIgnored uses 43.
  put16(42);
  // TIFF offsets count from the byte-order mark, so the 8-byte header ends exactly where the
  // directory begins.
  put32(8);  // IFD0 right after the header
  // Two entries. The make is placed first, so the reader has to walk past an entry before it
  // reaches the orientation.
  put16(2);
  // The make: ASCII, 6 bytes at offset 38.
  put16(0x010F);
  put16(2);
  put32(6);
  // 38 = 8 header bytes + 2 for the count + 2 entries × 12 bytes + 4 for the next-directory
  // offset, which is exactly where the text is appended below.
  put32(38);
  // The orientation: SHORT, one value, left-justified in the value field.
  put16(0x0112);
  put16(3);
  put32(1);
  put16(orientation);
  // Pads the rest of the 4-byte value field; the short alone takes its first two bytes.
  put16(0);
  put32(0);  // no further IFD
  // Six bytes including the trailing zero, matching the count of 6 declared in the make entry.
  const Bytes make = bytesOf(std::string("Maker\0", 6));
  out.insert(out.end(), make.begin(), make.end());
  return out;
}

TEST(UIImage, JpegDecodeTakesTheExifOrientation) {
  // One row per input: the byte order and the tag value go into the EXIF payload, and orientation
  // is what the decode must report.
  struct Row {
    const char* name;
    bool littleEndian;
    std::uint16_t tag;
    UIImageOrientation orientation;
    bool afterXmp = false;
  };
  const Row rows[] = {
      {"1 up, Intel order", true, 1, UIImageOrientation::Up},
      {"2 up mirrored, Motorola order", false, 2, UIImageOrientation::UpMirrored},
      {"3 down", true, 3, UIImageOrientation::Down},
      {"4 down mirrored", false, 4, UIImageOrientation::DownMirrored},
      {"5 left mirrored", true, 5, UIImageOrientation::LeftMirrored},
      {"6 right, Intel order", true, 6, UIImageOrientation::Right},
      {"6 right, Motorola order", false, 6, UIImageOrientation::Right},
      {"7 right mirrored", false, 7, UIImageOrientation::RightMirrored},
      {"8 left", true, 8, UIImageOrientation::Left},
      {"EXIF after another APP1 segment", false, 6, UIImageOrientation::Right, true},
  };
  // "RB" with a block of 8 is stored 16 × 8 pixels: red on the left, blue on the right.
  const Bytes plain = jpegOf(blocks("RB", 8));  // 16 × 8, no EXIF
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes data = withSegment(plain, 0xE1, exifPayload(row.littleEndian, row.tag));
    // withSegment always inserts right after the start marker, so this second APP1 segment lands
    // before the EXIF one. The decoder has to look past a non-EXIF APP1 segment to find the
    // orientation.
    if (row.afterXmp) data = withSegment(data, 0xE1, bytesOf(std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 34)));
    const auto image = UIImage::imageWithData(data);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageOrientation(), row.orientation);
    EXPECT_EQ(image->CGImage()->width(), 16u) << "the stored pixels are not turned";
    // Tags 5 to 8 turn the picture a quarter turn, so its size in points swaps width and height
    // while the stored pixels stay 16 × 8.
    const bool sideways = row.tag >= 5;
    EXPECT_EQ(image->size(), sideways ? CGSizeMake(8, 16) : CGSizeMake(16, 8));
  }
}

TEST(UIImage, JpegShownSmallerDecodesReducedAndKeepsItsOrientation) {
  // Stored 64 × 32: a red half and a blue half.
  struct Row {
    const char* name;
    CGSize box;  // as shown
    std::uint16_t tag;
    std::size_t width, height;  // stored pixels decoded
  };
  // For tag 6 the shown size is 32 × 64. Fitting it into 16 × 8 gives a scale of 0.125, so an
  // eighth: 8 × 4 stored. Fitting it into 8 × 16 gives 0.25, so a quarter: 16 × 8. A box that is
  // empty, or larger than the picture, never enlarges it.
  const Row rows[] = {
      {"no box: every pixel", {0, 0}, 1, 64, 32},
      {"a box the picture fits in", {100, 100}, 1, 64, 32},
      {"its own size", {64, 32}, 1, 64, 32},
      {"half", {32, 16}, 1, 32, 16},
      {"a little over an eighth: a quarter", {10, 10}, 1, 16, 8},
      {"an eighth exactly", {8, 4}, 1, 8, 4},
      {"a side of 0 asks for every pixel", {0, 8}, 1, 64, 32},
      {"turned right, the box as shown", {16, 8}, 6, 8, 4},
      {"turned right, a box of the stored shape", {8, 16}, 6, 16, 8},
      {"mirrored down", {16, 8}, 4, 16, 8},
  };
  const Bytes plain = jpegOf(blocks("RB", 32));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes data = row.tag == 1 ? plain : withSegment(plain, 0xE1, exifPayload(true, row.tag));
    const auto image = UIImage::imageWithData(data, row.box);
    ASSERT_NE(image, nullptr);
    // Checks that a reduced decode reads the same orientation as a full decode of the same bytes.
    EXPECT_EQ(image->imageOrientation(), UIImage::imageWithData(data)->imageOrientation());
    const CGImageRef& pixels = image->CGImage();
    EXPECT_EQ(pixels->width(), row.width);
    EXPECT_EQ(pixels->height(), row.height);
    // Decoded straight into what drawing reads, the halves' colours kept.
    EXPECT_TRUE(pixels->holdsPremultipliedPixels());
    // Samples at a quarter and at three quarters across the mid-height row, inside the red half
    // and inside the blue half, each within 12 of the pure colour.
    testing::expectNear(pixels->pixelAt(row.width / 4, row.height / 2), {255, 0, 0, 255}, 12);
    testing::expectNear(pixels->pixelAt(row.width * 3 / 4, row.height / 2), {0, 0, 255, 255}, 12);
  }
}

TEST(UIImage, AReducedDecodeOfACutJpegIsRefusedAndSaysWhy) {
  // Noise compresses poorly, so half the file lands inside the scan data rather than the headers.
  const Bytes jpeg = jpegOf(noise(64));
  struct Row {
    const char* name;
    Bytes data;
    const char* says;
  };
  const Row rows[] = {
      {"cut in its scan data", Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)),
       "premature end of data"},
      {"without its end marker", Bytes(jpeg.begin(), jpeg.end() - 2), "premature end of data"},
      {"no JPEG", bytesOf("not an image"), "not a JPEG stream"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UIImage::imageWithData(row.data, CGSizeMake(8, 8)), nullptr);
    // The codec's own result carries a reason when it fails. The UIImage call above only gives
    // null, so the reason is checked here, as "JPEG: " followed by the row's text.
    const auto decoded = ImageCodec::decodeJpeg(row.data, {8, 8});
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().description, std::string("JPEG: ") + row.says);
  }
}

TEST(UIImage, AnUprightRedrawOfARightJpegPutsTheStoredLeftOnTop) {
  // A phone held upright stores its photo on its side with tag 6.
  const auto image = UIImage::imageWithData(withSegment(jpegOf(blocks("RB", 8)), 0xE1, exifPayload(true, 6)));
  ASSERT_NE(image, nullptr);
  const auto upright = image->imageByRedrawingUpright();
  ASSERT_NE(upright, nullptr);
  // Redrawing upright writes the pixels as shown, so the stored width and height swap to 8 × 16.
  ASSERT_EQ(upright->CGImage()->width(), 8u);
  ASSERT_EQ(upright->CGImage()->height(), 16u);
  // Rows 3 and 12 lie well inside the top and bottom halves, away from the JPEG blur along the
  // seam at row 8.
  const CGPixel top = upright->CGImage()->pixelAt(4, 3), bottom = upright->CGImage()->pixelAt(4, 12);
  EXPECT_TRUE(top.r > 200 && top.b < 60) << int(top.r) << "," << int(top.g) << "," << int(top.b);
  EXPECT_TRUE(bottom.b > 200 && bottom.r < 60) << int(bottom.r) << "," << int(bottom.g) << "," << int(bottom.b);
}

TEST(UIImage, BrokenExifIsIgnored) {
  // Each payload goes in an APP1 segment; the picture must still decode, upright.
  struct Row {
    const char* name;
    Bytes payload;
  };
  const Bytes exif = bytesOf(std::string("Exif\0\0", 6));
  // Prefixes the 6-byte EXIF signature to a hand-written TIFF block, so each row below can damage
  // just one field.
  auto exifWith = [&](Bytes tiff) {
    Bytes out = exif;
    out.insert(out.end(), tiff.begin(), tiff.end());
    return out;
  };
  // The rows cut the data at every level in turn: signature, header, directory offset, entry count
  // and entry. They also give offsets that point past the end, into the header, or at 0xFFFFFFFF,
  // where adding a base must not wrap around, and orientations that are out of the range 1 to 8 or
  // stored with the wrong type or count. Every row must still decode, upright.
  const std::vector<Row> rows = {
      {"empty segment", {}},
      {"signature cut short", bytesOf("Exif")},
      {"signature only", exif},
      {"header cut short", exifWith({'M', 'M', 0, 42, 0, 0})},
      {"unknown byte order", exifWith({'I', 'M', 0, 42, 0, 0, 0, 8, 0, 0})},
      {"wrong magic number", exifWith({'M', 'M', 0, 43, 0, 0, 0, 8, 0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0})},
      {"directory past the end", exifWith({'M', 'M', 0, 42, 0x7F, 0xFF, 0xFF, 0xF0})},
      {"directory offset at the top of the range", exifWith({'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"directory inside the header", exifWith({'M', 'M', 0, 42, 0, 0, 0, 2, 0, 1})},
      {"entry count without room", exifWith({'M', 'M', 0, 42, 0, 0, 0, 8})},
      {"more entries claimed than present",
       exifWith({'M', 'M', 0, 42, 0, 0, 0, 8, 0xFF, 0xFF, 1, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0})},
      {"entry cut in the middle", exifWith({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 0x12, 0, 3, 0, 0})},
      {"orientation 0", exifWith({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0})},
      {"orientation 9", exifWith({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1, 0, 9, 0, 0})},
      {"orientation 0xFFFF", exifWith({'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0})},
      {"orientation as a LONG", exifWith({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 0x12, 0, 4, 0, 0, 0, 1, 0, 0, 0, 6})},
      {"orientation with two values", exifWith({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 0x12, 0, 3, 0, 0, 0, 2, 0, 6, 0, 6})},
  };
  // The same 16 × 8 picture for every row, so a size of 16 × 8 shows that no turn was applied.
  const Bytes plain = jpegOf(blocks("RB", 8));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto image = UIImage::imageWithData(withSegment(plain, 0xE1, row.payload));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageOrientation(), UIImageOrientation::Up);
    EXPECT_EQ(image->size(), CGSizeMake(16, 8));
  }
}

TEST(UIImage, JpegAtLowQualityDecodesBackToTheSameSizeAndColours) {
  // Four letters across and three rows, each letter 10 pixels square.
  const CGImageRef source = blocks("RGBY/MCKW/RGBY", 10);  // 40 × 30
  const Bytes low = jpegOf(source, 0.3);
  const auto decoded = UIImage::imageWithData(low);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->size(), CGSizeMake(40, 30));
  EXPECT_EQ(decoded->scale(), 1);
  EXPECT_EQ(decoded->imageOrientation(), UIImageOrientation::Up);
  // Block centres keep their colour within JPEG's error.
  for (std::size_t y = 5; y < 30; y += 10) {
    for (std::size_t x = 5; x < 40; x += 10) {
      const CGPixel want = source->pixelAt(x, y), got = decoded->CGImage()->pixelAt(x, y);
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_NEAR(got.r, want.r, 48);
      EXPECT_NEAR(got.g, want.g, 48);
      EXPECT_NEAR(got.b, want.b, 48);
      EXPECT_EQ(got.a, 255);
    }
  }
  // Seeded noise encodes the same at both qualities except for the quality itself, so a smaller
  // file can only come from the quality reaching the encoder.
  EXPECT_LT(jpegOf(noise(64), 0.3).size(), jpegOf(noise(64), 1.0).size()) << "quality reaches the encoder";
}

// The encoder writes into room sized from the picture and grows it when a
// picture compresses worse: noise at full quality takes several bytes a
// pixel, a one-pixel picture far less than its headers' room. Each comes
// back whole, every pixel's brightness where it was.
TEST(UIImage, JpegComesOutWholeWhateverItsSize) {
  // One pixel gives a file made almost entirely of headers; 160 × 160 noise at full quality gives
  // a large file.
  struct Row {
    const char* name;
    CGImageRef image;
  } rows[] = {{"one pixel", noise(1)}, {"noise many times its first room", noise(160)}};
  // Weighted brightness of a pixel, so only brightness errors count, not colour shifts.
  const auto luma = [](const CGPixel& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes jpeg = jpegOf(row.image, 1.0);
    ASSERT_GE(jpeg.size(), 4u);
    // FF D9 must be the last two bytes; anything left over from a larger buffer would come after
    // them.
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9) << "ends with its end-of-image marker, nothing after";
    const auto decoded = UIImage::imageWithData(jpeg);
    ASSERT_NE(decoded, nullptr);
    const auto side = row.image->width();
    ASSERT_EQ(decoded->CGImage()->width(), side);
    ASSERT_EQ(decoded->CGImage()->height(), side);
    // Counts the pixels whose brightness moved by more than 32; none may.
    int far = 0;
    for (std::size_t y = 0; y < side; ++y) {
      for (std::size_t x = 0; x < side; ++x) {
        if (std::abs(luma(decoded->CGImage()->pixelAt(x, y)) - luma(row.image->pixelAt(x, y))) > 32) ++far;
      }
    }
    EXPECT_EQ(far, 0);
  }
}

TEST(UIImage, JpegKeepsTheOrientationInTheFile) {
  for (int raw = 0; raw < 8; ++raw) {
    // Each of the eight orientation values in turn, written into the file by the encoder.
    const auto orientation = static_cast<UIImageOrientation>(raw);
    SCOPED_TRACE(raw);
    const auto image = UIImage::imageWithCGImage(blocks("RB", 8), 1, orientation);
    const auto decoded = UIImage::imageWithData(UIImageJPEGRepresentation(image, 0.5));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->imageOrientation(), orientation);
    // Size in points depends on the orientation, so equal sizes show the turn came back too.
    EXPECT_EQ(decoded->size(), image->size());
  }
}

TEST(UIImage, JpegOfTransparentPixelsIsBlack) {
  // 8 × 8 pixels with red at 255 and alpha at 0 everywhere.
  Bytes clearRed(8 * 8 * 4, 0);
  for (std::size_t i = 0; i < clearRed.size(); i += 4) clearRed[i] = 255;
  const auto image = UIImage::imageWithCGImage(CGImage::create(8, 8, clearRed));
  const auto decoded = UIImage::imageWithData(UIImageJPEGRepresentation(image, 1));
  ASSERT_NE(decoded, nullptr);
  const CGPixel p = decoded->CGImage()->pixelAt(4, 4);
  // JPEG has no alpha. Once the colour is premultiplied by an alpha of 0, red 255 becomes 0, which
  // decodes as opaque black rather than red.
  EXPECT_LT(p.r, 8);
  EXPECT_EQ(p.a, 255);
  // A null image gives empty data rather than throwing.
  EXPECT_TRUE(UIImageJPEGRepresentation(nullptr, 0.5).empty());
}

TEST(UIImage, PngRoundTripIsPixelExact) {
  // Alphas of 1, 64, 128 and 200 are included. Premultiplied, 12,34,56 at alpha 1 would round to
  // 0,0,0, so identical bytes back show the straight values are kept.
  const CGImageRef source = CGImage::create(3, 2, {255, 0, 0, 255,   0, 255, 0, 200,    0, 0, 255, 64,
                                                   12, 34, 56, 1,    250, 251, 252, 255, 1, 2, 3, 128});
  const auto decoded = UIImage::imageWithData(UIImagePNGRepresentation(UIImage::imageWithCGImage(source)));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->CGImage()->bytes(), source->bytes());
  EXPECT_EQ(decoded->imageOrientation(), UIImageOrientation::Up);

  // PNG keeps no orientation: a sideways image reads back as stored.
  const auto sideways = UIImage::imageWithCGImage(source, 1, UIImageOrientation::Right);
  const auto reread = UIImage::imageWithData(UIImagePNGRepresentation(sideways));
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->imageOrientation(), UIImageOrientation::Up);
  EXPECT_EQ(reread->size(), CGSizeMake(3, 2));
  EXPECT_TRUE(UIImagePNGRepresentation(nullptr).empty());
}

TEST(UIImage, UndecodableDataGivesNoImage) {
  const Bytes jpeg = jpegOf(noise(64));
  const Bytes png = UIImagePNGRepresentation(UIImage::imageWithCGImage(noise(32)));
  // Both sound files decode, so each failure below comes from the damage the row applies.
  ASSERT_NE(UIImage::imageWithData(jpeg), nullptr);
  ASSERT_NE(UIImage::imageWithData(png), nullptr);
  auto cut = [](const Bytes& b, std::size_t keep) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(keep)); };
  Bytes flippedPng = png;
  flippedPng[png.size() / 2] ^= 0x5A;  // inside the image data: its checksum fails
  Bytes garbledJpeg = jpeg;
  // Overwrites bytes 4 to 39, the segments right after the start marker, with i × 37 modulo 256.
  for (std::size_t i = 4; i < 40; ++i) garbledJpeg[i] = static_cast<std::uint8_t>(i * 37);
  struct Row {
    const char* name;
    Bytes data;
  };
  const std::vector<Row> rows = {
      {"empty", {}},
      {"text", bytesOf("not an image")},
      {"PNG signature only", cut(png, 8)},
      {"JPEG start marker only", {0xFF, 0xD8, 0xFF}},
      {"JPEG ending before any frame", {0xFF, 0xD8, 0xFF, 0xD9}},
      {"JPEG cut in its scan data", cut(jpeg, jpeg.size() * 6 / 10)},
      {"JPEG cut in its header", cut(jpeg, 120)},
      {"JPEG without its end marker", cut(jpeg, jpeg.size() - 2)},
      {"JPEG with a garbled header", garbledJpeg},
      {"PNG cut in half", cut(png, png.size() / 2)},
      {"PNG with a damaged chunk", flippedPng},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UIImage::imageWithData(row.data), nullptr);
  }
}

TEST(UIImage, FilesThatAreMissingOrBrokenGiveNoImage) {
  // broken.png exists but holds text; missing.png is never written.
  const std::string dir = Sandbox::tmpPath();
  ASSERT_TRUE(Files::writeAtomically(dir + "/broken.png", std::string("PNG? no")).ok());
  EXPECT_EQ(UIImage::imageWithContentsOfFile(dir + "/missing.png"), nullptr);
  EXPECT_EQ(UIImage::imageWithContentsOfFile(dir + "/broken.png"), nullptr);
}

TEST(UIImage, FileOnADoubleScaleScreenPrefersTheDoubleScaleFileBesideIt) {
  const std::string dir = Sandbox::tmpPath() + "/scales";
  // Pictures of 8 × 8 and 16 × 16 pixels, so a 16 × 16 file at scale 2 still measures 8 × 8
  // points.
  const Bytes small = UIImagePNGRepresentation(UIImage::imageWithCGImage(noise(8)));
  const Bytes large = UIImagePNGRepresentation(UIImage::imageWithCGImage(noise(16)));
  ASSERT_TRUE(Files::writeAtomically(dir + "/skin.png", small).ok());
  ASSERT_TRUE(Files::writeAtomically(dir + "/plain.png", small).ok());
  ASSERT_TRUE(Files::writeAtomically(dir + "/skin@2x.png", large).ok());
  ASSERT_TRUE(Files::writeAtomically(dir + "/broken.png", small).ok());
  // broken.png is sound but its @2x neighbour is not, which exercises the fall-back.
  ASSERT_TRUE(Files::writeAtomically(dir + "/broken@2x.png", std::string("PNG? no")).ok());
  struct Row {
    const char* name;
    std::string file;
    CGFloat scale;
    CGSize size;
  };
  // The rows expect an @2x neighbour to be used at scale 2 when it decodes, a file asked for by
  // its @2x name to be read at scale 2, and the plain file at scale 1 otherwise.
  const std::vector<Row> rows = {
      {"the @2x file beside it", "skin.png", 2, {8, 8}},
      {"no @2x file", "plain.png", 1, {8, 8}},
      {"asked by its @2x name", "skin@2x.png", 2, {8, 8}},
      {"an unreadable @2x file falls back", "broken.png", 1, {8, 8}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto image = UIImage::imageWithContentsOfFile(dir + "/" + row.file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->scale(), row.scale);
    EXPECT_EQ(image->size(), row.size);
  }
}

TEST(UIImage, SizeIsInPointsAndUpright) {
  struct Row {
    CGFloat scale;
    UIImageOrientation orientation;
    CGSize size;
  };
  // Size in points is pixels divided by scale, with the sides swapped for the sideways
  // orientations: 4 × 6 at scale 2, turned Left, gives 3 × 2.
  const Row rows[] = {
      {1, UIImageOrientation::Up, {4, 6}},
      {2, UIImageOrientation::Up, {2, 3}},
      {2, UIImageOrientation::Down, {2, 3}},
      {2, UIImageOrientation::Left, {3, 2}},
      {1, UIImageOrientation::RightMirrored, {6, 4}},
      {0, UIImageOrientation::Up, {4, 6}},  // no scale means 1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.orientation));
    // "RB/GY/MC" with a block of 2: two letters across and three rows give 4 × 6 pixels.
    const auto image = UIImage::imageWithCGImage(blocks("RB/GY/MC", 2), row.scale, row.orientation);  // 4 × 6 pixels
    EXPECT_EQ(image->size(), row.size);
  }
  EXPECT_EQ(UIImage::imageWithCGImage(nullptr), nullptr);
}

TEST(UIImage, ResizableCopyKeepsPixelsAndCapsAndLeavesTheOriginal) {
  // A picture of 8 × 4 pixels at scale 2, turned Down, so the copy has a scale and an orientation
  // to keep.
  const auto image = UIImage::imageWithCGImage(blocks("RB", 4), 2, UIImageOrientation::Down);
  const UIEdgeInsets caps = UIEdgeInsetsMake(1, 2, 1, 0.5);
  const auto tiled = image->resizableImageWithCapInsets(caps);
  const auto stretched = image->resizableImageWithCapInsets(caps, UIImageResizingMode::Stretch);
  EXPECT_EQ(tiled->capInsets(), caps);
  EXPECT_EQ(tiled->resizingMode(), UIImageResizingMode::Tile);
  EXPECT_EQ(stretched->resizingMode(), UIImageResizingMode::Stretch);
  // The copy shares the same CGImage object, not merely equal pixels.
  EXPECT_EQ(tiled->CGImage(), image->CGImage());
  EXPECT_EQ(tiled->size(), image->size());
  EXPECT_EQ(tiled->imageOrientation(), UIImageOrientation::Down);
  // Making a copy leaves the original's caps at zero.
  EXPECT_EQ(image->capInsets(), UIEdgeInsetsZero);
}

// A bundle folder of its own, made before the first bundle lookup.
std::string makeBundle() {
  const std::string root = testing::sandboxRoot() + "/bundle";
  // An ASSERT inside the lambda returns only from the lambda, so makeBundle goes on writing the
  // rest of the files.
  auto png = [&](const std::string& file, const CGImageRef& pixels) {
    ASSERT_TRUE(Files::writeAtomically(root + "/" + file, UIImagePNGRepresentation(UIImage::imageWithCGImage(pixels))).ok());
  };
  png("tip.png", blocks("RB", 1));          // 2 × 1
  png("tip@2x.png", blocks("RB/GY", 2));     // 4 × 4
  png("plain.png", blocks("RGB", 1));       // 3 × 1
  png("icons/star.png", blocks("Y", 1));
  // retinaonly has only an @2x file, so a lookup must find it without a plain file beside it.
  png("retinaonly@2x.png", blocks("W", 2));
  EXPECT_TRUE(Files::writeAtomically(root + "/photo.jpg", jpegOf(blocks("RB", 8))).ok());
  EXPECT_TRUE(Files::writeAtomically(root + "/broken.png", std::string("not a picture")).ok());
  // Every test that calls makeBundle rewrites the files and sets the same root.
  Sandbox::setBundleRoot(root);
  return root;
}

TEST(UIImage, ImageNamedPrefersTheDoubleScaleFile) {
  makeBundle();
  struct Row {
    const char* name;
    bool found;
    CGFloat scale;
    CGSize size;
  };
  // The rows expect a name with no extension to look for PNG, so "photo" misses photo.jpg. tip
  // resolves to its @2x file at 2 × 2 points, and an empty name finds nothing.
  const Row rows[] = {
      {"tip", true, 2, {2, 2}},
      {"tip.png", true, 2, {2, 2}},
      {"plain", true, 1, {3, 1}},
      {"photo.jpg", true, 1, {16, 8}},
      {"icons/star", true, 1, {1, 1}},
      {"retinaonly", true, 2, {1, 1}},
      {"photo", false, 0, {}},  // no extension means PNG
      {"absent", false, 0, {}},
      {"broken", false, 0, {}},
      {"", false, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto image = UIImage::imageNamed(row.name);
    if (!row.found) {
      EXPECT_EQ(image, nullptr);
      continue;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->scale(), row.scale);
    EXPECT_EQ(image->size(), row.size);
    // The image keeps the name exactly as it was asked for, extension included.
    EXPECT_EQ(image->name(), row.name);
  }
}

TEST(UIImage, ImageNamedKeepsWhatItLoaded) {
  const std::string root = makeBundle();
  const auto first = UIImage::imageNamed("plain");
  ASSERT_NE(first, nullptr);
  // Removing the file from disk is allowed to fail the lookup unless the first result is kept.
  ASSERT_TRUE(Files::remove(root + "/plain.png").ok());
  // The same shared object comes back, which shows the result was cached rather than decoded
  // again.
  EXPECT_EQ(UIImage::imageNamed("plain"), first);
}

// A bundle PNG is read when asked for and decoded when first drawn or
// read: the same pixels, in the same form, as decoding it at once.
TEST(UIImage, ANamedPngDecodesWhenFirstReadToThePixelsOfAnEagerDecode) {
  const std::string root = makeBundle();
  // The second pixel has alpha 128, so its premultiplied and straight forms differ.
  const CGImageRef translucent = CGImage::create(2, 1, {10, 20, 30, 255, 200, 100, 50, 128});
  ASSERT_TRUE(Files::writeAtomically(root + "/translucent.png",
                                     UIImagePNGRepresentation(UIImage::imageWithCGImage(translucent)))
                  .ok());
  for (const char* name : {"plain", "translucent"}) {
    SCOPED_TRACE(name);
    const auto file = Files::read(root + "/" + name + ".png");
    ASSERT_TRUE(file.ok());
    // The eager decode of the same bytes, used as the reference for the named image.
    const auto eager = ImageCodec::decodePng(*file);
    ASSERT_TRUE(eager.ok());
    const auto named = UIImage::imageNamed(name);
    ASSERT_NE(named, nullptr);
    const CGImageRef pixels = named->CGImage();
    EXPECT_EQ(pixels->holdsPremultipliedPixels(), (*eager)->holdsPremultipliedPixels());
    EXPECT_EQ(pixels->bytes(), (*eager)->bytes());
    EXPECT_EQ(pixels->isOpaque(), (*eager)->isOpaque());
    // Compares the first two pixels' premultiplied words byte for byte.
    EXPECT_EQ(std::memcmp(pixels->premultipliedPixels(), (*eager)->premultipliedPixels(), 2 * 1 * 4), 0);
  }
  // Read back through pixelAt, the translucent pixel gives its straight values again.
  EXPECT_EQ(UIImage::imageNamed("translucent")->CGImage()->pixelAt(1, 0), (CGPixel{200, 100, 50, 128}));
}

// A shipped picture whose image data is damaged past its header keeps its
// place and size and shows nothing, rather than failing a screen later.
TEST(UIImage, ANamedPngWhosePixelsDoNotDecodeIsClearAtItsSize) {
  const std::string root = makeBundle();
  Bytes png = UIImagePNGRepresentation(UIImage::imageWithCGImage(noise(32)));
  // Flips a byte in the middle of the image data, past the header that holds the size.
  png[png.size() / 2] ^= 0x5A;
  ASSERT_TRUE(Files::writeAtomically(root + "/damaged.png", png).ok());
  // The same damaged file read directly gives no image, while the named lookup below gives one.
  ASSERT_EQ(UIImage::imageWithContentsOfFile(root + "/damaged.png"), nullptr);
  const auto named = UIImage::imageNamed("damaged");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->size(), CGSizeMake(32, 32));
  const Bytes& rgba = named->CGImage()->bytes();
  ASSERT_EQ(rgba.size(), 32u * 32u * 4u);
  // Every byte is zero, so every pixel is clear.
  EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](std::uint8_t b) { return b == 0; }));
}

// The deferred pixels are made once, by whichever reader comes first, and
// not for reading the size.
TEST(CGImage, PixelsOnFirstUseAreMadeOnceWhenFirstRead) {
  std::atomic<int> made{0};
  // The filler is called with the pixel buffer to fill; it counts its own calls.
  const CGImageRef image = CGImage::createWithPixelsOnFirstUse(
      2, 2, false, [&made](Bytes& rgba, std::shared_ptr<const std::uint32_t>&) {
        ++made;
        // 16 bytes of 255 is 2 × 2 opaque white pixels.
        rgba.assign(16, 255);
      });
  EXPECT_EQ(image->width(), 2u);
  EXPECT_EQ(image->height(), 2u);
  EXPECT_FALSE(image->holdsPremultipliedPixels());
  // Reading the width, height and premultiplied flag has not made the pixels yet.
  EXPECT_EQ(made.load(), 0);
  std::vector<std::thread> readers;
  // Four threads read at once; the count afterwards shows that only one of them ran the filler.
  for (int i = 0; i < 4; ++i) readers.emplace_back([&] { EXPECT_TRUE(image->isOpaque()); });
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(made.load(), 1);
  EXPECT_EQ(image->pixelAt(1, 1), (CGPixel{255, 255, 255, 255}));
  // A width of 0 throws at creation, before any filler could run.
  EXPECT_THROW(CGImage::createWithPixelsOnFirstUse(0, 2, false, [](Bytes&, std::shared_ptr<const std::uint32_t>&) {}),
               Exception);
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// A black picture with one white column (or row) in its middle.
std::shared_ptr<UIImage> whiteColumn(std::size_t side, CGFloat scale, bool row = false) {
  Bytes rgba(side * side * 4, 0);
  for (std::size_t y = 0; y < side; ++y) {
    for (std::size_t x = 0; x < side; ++x) {
      const std::size_t i = (y * side + x) * 4;
      // The column (or row) side / 2 is white and everything else is black; every pixel is opaque.
      const std::uint8_t v = (row ? y : x) == side / 2 ? 255 : 0;
      rgba[i] = rgba[i + 1] = rgba[i + 2] = v;
      rgba[i + 3] = 255;
    }
  }
  return UIImage::imageWithCGImage(CGImage::create(side, side, std::move(rgba)), scale);
}

TEST(UIImageBlur, SpreadsLikeAGaussianOfTheRadiusAtTheImagesScale) {
  struct Row {
    const char* name;
    CGFloat radius;
    CGFloat scale;
    // Expected spread in pixels: the radius times the image's scale.
    double sigmaPixels;
    bool alongColumns;
  };
  // radius 2 at scale 2 and radius 4 at scale 1 both give a spread of 4 pixels.
  const Row rows[] = {
      {"radius 4 at scale 1", 4, 1, 4, false},
      {"radius 2 at scale 2", 2, 2, 4, false},  // the same spread in pixels
      {"radius 4 at scale 2", 4, 2, 8, false},
      {"radius 2 at scale 2, a row spreading up and down", 2, 2, 4, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::size_t side = 121;
    const auto line = whiteColumn(side, r.scale, r.alongColumns);
    // Called with no tint colour, a saturation factor of 1 and no mask, so only the blur acts.
    const auto blurred = line->applyBlurWithRadius(r.radius, std::nullopt, 1, nullptr);
    // Looked at turned, a row is a column.
    const auto at = [&](std::size_t x, std::size_t y) {
      // Swaps the coordinates, so that a blurred row is checked with the same code as a blurred
      // column.
      return r.alongColumns ? blurred->CGImage()->pixelAt(y, x) : blurred->CGImage()->pixelAt(x, y);
    };
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ(blurred->scale(), r.scale);
    ASSERT_EQ(blurred->CGImage()->width(), side);
    // The brightness along a middle row: its spread around the column.
    double mass = 0, spread = 0;
    for (std::size_t x = 0; x < side; ++x) {
      const double v = at(x, side / 2).r;
      const double d = static_cast<double>(x) - static_cast<double>(side / 2);
      mass += v;
      spread += v * d * d;
    }
    // The line holds one white pixel of 255 per row, so its blurred row must still add up to about
    // 255.
    EXPECT_NEAR(mass, 255, 255 * 0.05);  // nothing lost or added
    const double variance = spread / mass;
    // The variance should be close to sigma²: for 4 pixels, between 12.8 and 22.4.
    EXPECT_GT(variance, 0.8 * r.sigmaPixels * r.sigmaPixels);
    EXPECT_LT(variance, 1.4 * r.sigmaPixels * r.sigmaPixels);
    // Far from the column the picture stays black, and every row alike.
    EXPECT_EQ(at(5, 7).r, 0);
    // The top and bottom rows match at the column, so the edges are handled like the middle.
    EXPECT_EQ(at(side / 2, 0), at(side / 2, side - 1));
  }
}

// The blur worked plainly, one channel of the premultiplied words at a
// time: three rounded box passes down the columns, then three along the rows,
// the edge pixel standing in beyond the edges.
std::vector<std::uint8_t> plainBoxBlur(const CGImage& image, std::size_t box) {
  const std::size_t width = image.width(), height = image.height();
  const std::uint8_t* words = image.premultipliedPixels();
  std::vector<std::uint8_t> pixels(words, words + width * height * 4);
  // The reciprocal of the box in 16.16 fixed point, rounded: for a box of 5, 65538 / 5 = 13107.
  const std::uint32_t multiplier = ((1u << 16) + static_cast<std::uint32_t>(box) / 2) / static_cast<std::uint32_t>(box);
  // Half-width of the box: a box of 5 reads from i − 2 to i + 2.
  const auto r = static_cast<std::ptrdiff_t>(box / 2);
  const auto pass = [&](std::size_t count, std::size_t lines, auto at) {
    std::vector<std::uint8_t> line(count);
    for (std::size_t l = 0; l < lines; ++l) {
      for (std::size_t c = 0; c < 4; ++c) {
        // Copies the channel out first, so values written during this pass never feed the sums of
        // later pixels.
        for (std::size_t i = 0; i < count; ++i) line[i] = pixels[at(l, i) * 4 + c];
        for (std::size_t i = 0; i < count; ++i) {
          std::uint32_t sum = 0;
          for (std::ptrdiff_t k = -r; k <= r; ++k) {
            sum += line[static_cast<std::size_t>(
                std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(i) + k, 0, static_cast<std::ptrdiff_t>(count) - 1))];
          }
          // Adding 2^15 before the shift rounds the result. With a box of 5 and sum 1275: 1275 ×
          // 13107 + 32768 = 16744193, and shifting right by 16 gives 255. The min keeps rounding
          // from passing 255.
          pixels[at(l, i) * 4 + c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum * multiplier + (1u << 15)) >> 16));
        }
      }
    }
  };
  // Each line l is a column and i runs down it, so these passes go down the columns.
  for (int i = 0; i < 3; ++i) pass(height, width, [&](std::size_t x, std::size_t y) { return y * width + x; });
  // These passes go along the rows, after all three column passes.
  for (int i = 0; i < 3; ++i) pass(width, height, [&](std::size_t y, std::size_t x) { return y * width + x; });
  return pixels;
}

TEST(UIImageBlur, EveryBoxSizeGivesThePlainPassesPixels) {
  // Translucent noise of odd sides, so that no row or column fills whole
  // vector strips or bands.
  Bytes rgba;
  std::uint32_t seed = 7;
  // 37 × 23 pixels; every third pixel is opaque and the rest get the seed's top byte as alpha.
  for (int i = 0; i < 37 * 23; ++i) {
    seed = seed * 1103515245u + 12345u;
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>(seed >> 16),
                             static_cast<std::uint8_t>(seed >> 4),
                             static_cast<std::uint8_t>(i % 3 == 0 ? 255 : seed >> 24)});
  }
  const auto image = UIImage::imageWithCGImage(CGImage::create(37, 23, std::move(rgba)));
  struct Row {
    const char* name;
    CGFloat radius;
    std::size_t box;
  };
  // Each radius is paired with the box the blur should use. For the largest, 377 × 255 = 96135,
  // which does not fit in 16 bits.
  const Row rows[] = {
      {"the smallest box", 1, 3},
      {"a box of everyday blurs", 2, 5},
      {"a box of 17", 9, 17},
      {"a box past the small ones", 30, 57},
      {"a box whose sums outgrow 16 bits", 200, 377},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto blurred = image->applyBlurWithRadius(r.radius, std::nullopt, 1, nullptr);
    ASSERT_NE(blurred, nullptr);
    const std::vector<std::uint8_t> expected = plainBoxBlur(*image->CGImage(), r.box);
    const std::uint8_t* got = blurred->CGImage()->premultipliedPixels();
    std::size_t differing = 0;
    // Counts the differing bytes across all premultiplied words; the blur must match the plain
    // passes exactly.
    for (std::size_t i = 0; i < expected.size(); ++i) differing += got[i] != expected[i];
    EXPECT_EQ(differing, 0u);
  }
}

TEST(UIImageBlur, SaturationMovesColoursFromTheirGrey) {
  // One colour all over: the blur leaves it, the factor alone acts.
  Bytes rgba;
  for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {200, 100, 50, 255});
  const auto image = UIImage::imageWithCGImage(CGImage::create(16, 16, std::move(rgba)));
  struct Row {
    const char* name;
    CGFloat factor;
    CGPixel expected;
  };
  // With grey g = 117.65, each channel becomes g + factor × (c − g), clamped to 0–255. At 1.8: red
  // 265.9 → 255, green 85.9 → 86, blue −4.1 → 0.
  const Row rows[] = {
      {"1 keeps the colour", 1, {200, 100, 50, 255}},
      {"0 gives its grey (luminance 117.65)", 0, {118, 118, 118, 255}},
      {"1.8 pushes every channel away from the grey", 1.8, {255, 86, 0, 255}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A radius of 2 over a single colour changes nothing, and a clear tint leaves the colour as it
    // is in these rows.
    const auto out = image->applyBlurWithRadius(2, UIColor::clearColor(), r.factor, nullptr);
    ASSERT_NE(out, nullptr);
    testing::expectNear(out->CGImage()->pixelAt(8, 8), r.expected, 1);
  }
}

TEST(UIImageBlur, TheMaskKeepsTheOriginalWhereItIsClear) {
  const auto image = whiteColumn(41, 1);
  Bytes mask(41 * 41 * 4, 0);
  for (std::size_t y = 0; y < 41; ++y) {
    // The mask is opaque in rows 0 to 19 and clear from row 20 down.
    for (std::size_t x = 0; x < 41; ++x) mask[(y * 41 + x) * 4 + 3] = y < 20 ? 255 : 0;
  }
  const auto masked = image->applyBlurWithRadius(
      3, std::nullopt, 1, UIImage::imageWithCGImage(CGImage::create(41, 41, std::move(mask))));
  ASSERT_NE(masked, nullptr);
  // Column 20 (41 / 2) is the white one: dimmed by the blur above, untouched below.
  EXPECT_LT(masked->CGImage()->pixelAt(20, 5).r, 200);     // blurred above
  EXPECT_EQ(masked->CGImage()->pixelAt(20, 35).r, 255);    // original below
  // Column 21 picks up light from the blur above, and stays black below where the original is
  // kept.
  EXPECT_GT(masked->CGImage()->pixelAt(21, 5).r, 0);
  EXPECT_EQ(masked->CGImage()->pixelAt(21, 35).r, 0);
}

}  // namespace
}  // namespace kelvo
