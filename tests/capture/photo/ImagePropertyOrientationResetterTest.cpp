#include "capture/photo/ImagePropertyOrientationResetter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {

using testing::decodePicture;
using testing::jpegWithOrientation;

Bytes reset(const Bytes& data) {
  return ImagePropertyOrientationResetter::getImagePropertyOrientationResettedImageWithSrcData(data);
}

TEST(ImagePropertyOrientationResetter, EveryOrientationComesBackUpWithThePixelsAsStored) {
  struct Row {
    UIImageOrientation orientation;
    int exif;
  };
  const std::vector<Row> rows = {
      {UIImageOrientation::Up, 1},           {UIImageOrientation::Down, 3},
      {UIImageOrientation::Left, 8},         {UIImageOrientation::Right, 6},
      {UIImageOrientation::UpMirrored, 2},   {UIImageOrientation::DownMirrored, 4},
      {UIImageOrientation::LeftMirrored, 5}, {UIImageOrientation::RightMirrored, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.exif);
    const Bytes original = jpegWithOrientation(row.orientation);
    auto before = decodePicture(original);
    ASSERT_TRUE(before.has_value());
    ASSERT_EQ(before->exifOrientation, row.exif);

    const Bytes upright = reset(original);
    auto after = decodePicture(upright);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->exifOrientation, 1);
    EXPECT_EQ(UIImage::imageWithData(upright)->imageOrientation(), UIImageOrientation::Up);
    // Not re-encoded: the stored pixels are exactly those of the original.
    EXPECT_EQ(after->width, before->width);
    EXPECT_EQ(after->height, before->height);
    EXPECT_EQ(after->rgba, before->rgba);
    // Only the orientation value changed.
    ASSERT_EQ(upright.size(), original.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < original.size(); ++i) changed += original[i] != upright[i];
    EXPECT_LE(changed, 2u);
  }
}

// An APP1 payload in little-endian ("II") byte order with two IFD0 entries,
// the orientation second, as cameras write it.
Bytes littleEndianExif(std::uint8_t orientation) {
  return {
      'E', 'x', 'i', 'f', 0, 0,                     // EXIF header
      'I', 'I', 42, 0, 8, 0, 0, 0,                  // TIFF header, IFD0 at 8
      2, 0,                                         // two entries
      0x0F, 0x01, 2, 0, 4, 0, 0, 0, 'K', 'X', 'Z', 0,  // Make, ASCII, 4 bytes inline
      0x12, 0x01, 3, 0, 1, 0, 0, 0, orientation, 0, 0, 0,  // Orientation, SHORT, 1 value
      0, 0, 0, 0,                                   // no next IFD
  };
}

Bytes withApp1(const Bytes& jpeg, const Bytes& payload) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);  // start of image
  const std::size_t length = payload.size() + 2;
  out.insert(out.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  out.insert(out.end(), payload.begin(), payload.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

TEST(ImagePropertyOrientationResetter, ResetsALittleEndianTagAndKeepsTheOtherProperties) {
  const Bytes turned = withApp1(jpegWithOrientation(UIImageOrientation::Up), littleEndianExif(6));
  ASSERT_EQ(decodePicture(turned)->exifOrientation, 6);

  const Bytes upright = reset(turned);
  ASSERT_EQ(decodePicture(upright)->exifOrientation, 1);
  EXPECT_EQ(upright, withApp1(jpegWithOrientation(UIImageOrientation::Up), littleEndianExif(1)));
}

TEST(ImagePropertyOrientationResetter, PicturesWithoutATurnComeBackAsTheyAre) {
  const Bytes plainJpeg = jpegWithOrientation(UIImageOrientation::Up);
  const Bytes png = UIImagePNGRepresentation(UIImage::imageWithCGImage(testing::quarteredBitmap()));
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(reset(plainJpeg), plainJpeg);
  EXPECT_EQ(reset(png), png);
}

TEST(ImagePropertyOrientationResetter, BytesThatAreNoPictureGiveNothing) {
  const Bytes jpeg = jpegWithOrientation(UIImageOrientation::Down);
  Bytes segmentPastTheEnd(jpeg.begin(), jpeg.begin() + 2);
  segmentPastTheEnd.insert(segmentPastTheEnd.end(), {0xFF, 0xE1, 0x40, 0x00, 'E', 'x', 'i', 'f'});
  struct Row {
    const char* name;
    Bytes data;
  };
  const std::vector<Row> rows = {
      {"nothing", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"start of image only", {0xFF, 0xD8, 0xFF}},
      {"cut inside its first segments", Bytes(jpeg.begin(), jpeg.begin() + 40)},
      {"a segment longer than the file", segmentPastTheEnd},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(reset(row.data).empty());
  }
}

}  // namespace
}  // namespace kelvo
