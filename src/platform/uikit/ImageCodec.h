// JPEG (libjpeg-turbo) and PNG (libpng) reading and writing for UIImage, plus
// the EXIF orientation of a JPEG. Pixels are CGImage's; opaque pictures are
// decoded straight into the words drawing reads (premultipliedPixels()).
// Undecodable input is an error result, never a crash or an exit.
// Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/CGImage.h"

namespace kelvo::ImageCodec {

inline constexpr const char* kErrorDomain = "ImageCodec";

// A box, in pixels as shown, that a picture is decoded to fill at least
// where it fits inside.
struct DecodeTarget {
  std::size_t width = 0;
  std::size_t height = 0;
};

struct DecodedJpeg {
  CGImageRef image;
  // The EXIF orientation tag (1..8), 1 when the file has none or it is broken.
  int exifOrientation = 1;
};

bool looksLikeJpeg(const Bytes& data);
bool looksLikePng(const Bytes& data);
// Whether `data` is a PNG stream whose chunks are all there, each with its
// checksum right, from the header to the end chunk: a download cut short or
// damaged on the way is not. No pixel is decoded.
bool pngIsWhole(const Bytes& data);

// A JPEG whose data ends early (libjpeg's premature-end warning, raised while
// scanlines are still missing or, at the latest, for a missing end marker) is
// refused: the platform would show the grey-filled rest, but nothing the
// client shows, sends or caches may be a cut-off picture. CMYK JPEGs are
// refused too (no conversion to RGBA).
//
// With `fitting`, a picture larger than it is shown is decoded reduced by
// libjpeg (by 2, 4 or 8): as far as it can be while it still covers the
// picture scaled down to fit inside `fitting` (a box as shown: its sides
// swap for an EXIF orientation that turns the picture sideways). A box with
// a side of 0 asks for every pixel.
Result<DecodedJpeg> decodeJpeg(const Bytes& data, DecodeTarget fitting = {});
// The reduction decodeJpeg takes for a stored width × height picture of
// that EXIF orientation: 1, 2, 4 or 8.
unsigned jpegScaleDenominator(std::size_t width, std::size_t height, DecodeTarget fitting, int orientation);
// The EXIF orientation tag (1..8) of a JPEG, read from its header alone, so a
// stream cut short or one decodeJpeg refuses still tells it; 1 when the bytes
// are no JPEG, carry no tag, or the header cannot be read.
int jpegExifOrientation(const Bytes& data);
// `quality` 0..1 (clamped). Alpha is dropped after premultiplying, so a
// transparent pixel comes out black. An `exifOrientation` other than 1 is
// written as an EXIF APP1 segment with that orientation tag.
Result<Bytes> encodeJpeg(const CGImage& image, double quality, int exifOrientation);

Result<CGImageRef> decodePng(const Bytes& data);
// A PNG whose header is read now (the errors of a stream that is no PNG, or
// too large, come at once) and whose pixels are decoded when first read.
// Pixels that then fail to decode are left clear, with a line on standard
// error: for pictures the application ships, not for ones from outside.
Result<CGImageRef> decodePngOnFirstUse(std::shared_ptr<const Bytes> data);
// Lossless: RGBA, 8 bits per channel.
Result<Bytes> encodePng(const CGImage& image);

// The orientation tag (1..8) of an APP1 segment's payload ("Exif\0\0" and a
// TIFF structure, either byte order); nullopt when it is absent, out of range,
// or the structure is cut short or points outside the payload.
std::optional<int> exifOrientation(const std::uint8_t* app1, std::size_t length);

}  // namespace kelvo::ImageCodec
