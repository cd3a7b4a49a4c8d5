#include "capture/photo/ImagePropertyOrientationResetter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/uikit/ImageCodec.h"

namespace kelvo {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTiffShort = 3;
constexpr std::uint16_t kTiffLong = 4;

// Sets the orientation entry of IFD0 in an APP1 payload to 1, in place. A
// payload that is not EXIF, or whose structure runs outside the segment, is
// left alone: the decoder reads no orientation from it either.
void resetOrientation(std::uint8_t* app1, std::size_t length) {
  if (length < sizeof kExifHeader + 8 || std::memcmp(app1, kExifHeader, sizeof kExifHeader) != 0) return;
  std::uint8_t* tiff = app1 + sizeof kExifHeader;
  const std::size_t size = length - sizeof kExifHeader;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    little = true;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    little = false;
  } else {
    return;
  }
  auto u16 = [&](std::size_t at) -> std::uint16_t {
    return little ? static_cast<std::uint16_t>(tiff[at] | tiff[at + 1] << 8)
                  : static_cast<std::uint16_t>(tiff[at] << 8 | tiff[at + 1]);
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    const std::uint32_t b0 = tiff[at], b1 = tiff[at + 1], b2 = tiff[at + 2], b3 = tiff[at + 3];
    return little ? (b0 | b1 << 8 | b2 << 16 | b3 << 24) : (b0 << 24 | b1 << 16 | b2 << 8 | b3);
  };
  if (u16(2) != 42) return;
  const std::size_t ifd = u32(4);
  if (ifd < 8 || ifd > size || size - ifd < 2) return;
  const std::size_t count = u16(ifd);
  const std::size_t entries = ifd + 2;
  if ((size - entries) / 12 < count) return;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = entries + i * 12;
    if (u16(entry) != kOrientationTag || u32(entry + 4) != 1) continue;
    // A single value sits left-justified in the entry's 4-byte value field.
    std::uint8_t* value = tiff + entry + 8;
    const std::uint16_t type = u16(entry + 2);
    if (type == kTiffShort) {
      value[0] = little ? 1 : 0;
      value[1] = little ? 0 : 1;
    } else if (type == kTiffLong) {
      std::memset(value, 0, 4);
      value[little ? 0 : 3] = 1;
    }
  }
}

// Walks the segments up to the image data, resetting each EXIF orientation.
// False when the stream does not reach its image data in good order.
bool resetJpegOrientation(Bytes& jpeg) {
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != kMarkerPrefix) return false;
    const std::uint8_t marker = jpeg[at + 1];
    if (marker == kMarkerPrefix) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == kStartOfScan) return true;
    if (marker == kEndOfImage || marker == kStartOfImage || (marker >= 0xD0 && marker <= 0xD7)) return false;
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (length < 2 || at + 2 + length > jpeg.size()) return false;
    if (marker == kApp1) resetOrientation(jpeg.data() + at + 4, length - 2);
    at += 2 + length;
  }
  return false;
}

}  // namespace

Bytes ImagePropertyOrientationResetter::getImagePropertyOrientationResettedImageWithSrcData(const Bytes& data) {
  if (ImageCodec::looksLikePng(data)) return data;
  if (!ImageCodec::looksLikeJpeg(data)) return {};
  Bytes copy = data;
  if (!resetJpegOrientation(copy)) return {};
  return copy;
}

}  // namespace kelvo
