// A bitmap image: width × height pixels of 8-bit RGBA with straight (not
// premultiplied) alpha, top row first, four bytes per pixel, no row padding.
// Immutable once made, so it is shared freely (`CGImageRef`) and read from any
// thread. UIImage wraps one with a scale and an orientation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/Geometry.h"

namespace kelvo {

// One pixel, straight alpha.
struct CGPixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const CGPixel&) const = default;
};

class CGImage;
using CGImageRef = std::shared_ptr<const CGImage>;

class CGImage {
 public:
  // The largest bitmap decoders and contexts make (256 MB of pixels); a file
  // or a size asking for more is refused rather than allocated.
  static constexpr std::size_t kMaxPixels = std::size_t{64} * 1024 * 1024;

  // Requires: width and height above zero and `rgba` exactly width × height × 4
  // bytes; otherwise throws kelvo::Exception (NSInvalidArgumentException).
  static CGImageRef create(std::size_t width, std::size_t height, Bytes rgba);
  // The pixels a drawing context hands over without copying them: width ×
  // height premultiplied words as premultipliedPixels() gives them, no row
  // padding, shared with the giver, which changes them no more while any
  // image holds them. The straight RGBA bytes are made on first use.
  // Requires: width and height above zero and pixels not null (throws
  // NSInvalidArgumentException otherwise).
  static CGImageRef createWithPremultipliedPixels(std::size_t width, std::size_t height,
                                                  std::shared_ptr<const std::uint32_t> pixels);
  // Fills the pixels of an image made by createWithPixelsOnFirstUse: the
  // premultiplied words when it was made `premultiplied`, else the straight
  // RGBA bytes, each of the image's size. Left empty (a decoder that fails),
  // they are taken as fully transparent.
  using PixelSource = std::function<void(Bytes& rgba, std::shared_ptr<const std::uint32_t>& premultiplied)>;
  // An image whose size and form are known now and whose pixels `source`
  // makes when something first reads them (a picture loaded but never
  // drawn costs no decoding); safe from any thread. Requires: width and
  // height above zero and within kMaxPixels, and a source (throws
  // NSInvalidArgumentException otherwise).
  static CGImageRef createWithPixelsOnFirstUse(std::size_t width, std::size_t height, bool premultiplied,
                                               PixelSource source);

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  // Made from the premultiplied pixels on first use when the image was made
  // from them; safe from any thread.
  const Bytes& bytes() const;
  // Requires: x < width(), y < height() (throws NSRangeException otherwise).
  CGPixel pixelAt(std::size_t x, std::size_t y) const;
  // Every pixel has alpha 255.
  bool isOpaque() const;
  // The pixels as drawing reads them: premultiplied, one native-endian 32-bit
  // word per pixel (alpha in the top byte, then red, green, blue). Made on
  // first use and kept with the image; safe from any thread.
  const std::uint8_t* premultipliedPixels() const;
  // The image was made from premultiplied pixels (a drawn context's), so
  // premultipliedPixels() costs nothing and bytes() would cost a conversion.
  bool holdsPremultipliedPixels() const { return drawn_; }

 private:
  CGImage(std::size_t width, std::size_t height, Bytes rgba, std::shared_ptr<const std::uint32_t> premultiplied);
  // Runs the pixel source, once, for an image made with one.
  void makePixels() const;

  std::size_t width_;
  std::size_t height_;
  bool drawn_;
  // Whichever of the two the image was not made from is made on first use.
  mutable std::once_flag madeOnce_;
  mutable Bytes rgba_;
  // Left uninitialised until filled: zeroing a photo's worth of words only
  // to overwrite them costs as much as the conversion.
  mutable std::shared_ptr<const std::uint32_t> premultiplied_;
  // The deferred pixels' maker, dropped once it has run.
  mutable std::once_flag pixelsOnce_;
  mutable PixelSource source_;
  bool deferred_ = false;
};

// The part of `image` inside `rect`, in pixels with the origin at the top left.
// The rect is first grown to whole pixels and clipped to the image, as the
// platform does; null when nothing of the image is left.
CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect);

}  // namespace kelvo
