/*
 * Holds a bitmap in one of two forms, straight RGBA bytes or premultiplied 32-bit words, and makes
 * the other form the first time a reader asks for it. Three factories choose the form: create
 * takes bytes, createWithPremultipliedPixels takes words, and createWithPixelsOnFirstUse stores a
 * source that makePixels runs once before any reader looks at the pixels. Each reader calls
 * makePixels first and then branches on drawn_. The conversion into the missing form runs under
 * madeOnce_, so readers on several threads share a single conversion. Cropping copies rows in
 * whichever form the source image holds.
 */
#include "platform/uikit/CGImage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/uikit/PixelRect.h"

namespace kelvo {

// drawn_ starts true exactly when words were handed over; the deferred factory overrides it
// afterwards.
CGImage::CGImage(std::size_t width, std::size_t height, Bytes rgba, std::shared_ptr<const std::uint32_t> premultiplied)
    : width_(width),
      height_(height),
      drawn_(premultiplied != nullptr),
      rgba_(std::move(rgba)),
      premultiplied_(std::move(premultiplied)) {}

CGImageRef CGImage::create(std::size_t width, std::size_t height, Bytes rgba) {
  // The division test catches a width × height × 4 that wraps around size_t, which the product
  // comparison alone would miss; e.g. 2×3 needs 24 bytes, and 24 / 4 / 2 gives back 3.
  if (width == 0 || height == 0 || rgba.size() / 4 / width != height || rgba.size() != width * height * 4) {
    throw Exception(kInvalidArgumentException, "CGImage of " + std::to_string(width) + "x" +
                                                   std::to_string(height) + " needs " +
                                                   "width*height*4 bytes, got " + std::to_string(rgba.size()));
  }
  return CGImageRef(new CGImage(width, height, std::move(rgba), nullptr));
}

CGImageRef CGImage::createWithPremultipliedPixels(std::size_t width, std::size_t height,
                                                  std::shared_ptr<const std::uint32_t> pixels) {
  // Dividing kMaxPixels by height keeps the area test from overflowing: 8192×8192 is exactly
  // kMaxPixels and passes, while 8193×8192 is refused.
  if (width == 0 || height == 0 || width > kMaxPixels / height || !pixels) {
    throw Exception(kInvalidArgumentException, "CGImage of " + std::to_string(width) + "x" +
                                                   std::to_string(height) + " needs its pixels");
  }
  return CGImageRef(new CGImage(width, height, {}, std::move(pixels)));
}

CGImageRef CGImage::createWithPixelsOnFirstUse(std::size_t width, std::size_t height, bool premultiplied,
                                              PixelSource source) {
  if (width == 0 || height == 0 || width > kMaxPixels / height || !source) {
    throw Exception(kInvalidArgumentException, "CGImage of " + std::to_string(width) + "x" +
                                                   std::to_string(height) + " needs a source of its pixels");
  }
  auto* image = new CGImage(width, height, {}, nullptr);
  // Here drawn_ records which form the source will fill, not what is present yet.
  image->drawn_ = premultiplied;
  image->source_ = std::move(source);
  // Readers return from makePixels at once unless this is set, so images from the other factories
  // never touch pixelsOnce_.
  image->deferred_ = true;
  return CGImageRef(image);
}

void CGImage::makePixels() const {
  if (!deferred_) return;
  std::call_once(pixelsOnce_, [this] {
    // Moving the source out and clearing the member releases whatever it captured as soon as it
    // has run.
    PixelSource source = std::move(source_);
    source_ = nullptr;
    source(rgba_, premultiplied_);
    const std::size_t count = width_ * height_;
    // A source that left its form empty gives a fully transparent image: the words are
    // value-initialised to zero here, and the bytes are refilled with zeros when their size is
    // wrong.
    if (drawn_ && !premultiplied_) {
      std::shared_ptr<std::uint32_t> clear(new std::uint32_t[count](), std::default_delete<std::uint32_t[]>());
      premultiplied_ = std::move(clear);
    } else if (!drawn_ && rgba_.size() != count * 4) {
      rgba_.assign(count * 4, 0);
    }
  });
}

const Bytes& CGImage::bytes() const {
  makePixels();
  if (!drawn_) return rgba_;
  // Turns words back into straight bytes once. Each colour is multiplied by 255 and divided by
  // alpha with rounding, then clamped to 255; e.g. r 64 at alpha 128 gives (64·255 + 64) / 128 =
  // 128. Opaque pixels copy directly, and alpha 0 leaves the colour bytes as the resize left them.
  std::call_once(madeOnce_, [this] {
    rgba_.resize(width_ * height_ * 4);
    const std::uint32_t* in = premultiplied_.get();
    std::uint8_t* out = rgba_.data();
    for (std::size_t i = 0, count = width_ * height_; i < count; ++i, out += 4) {
      const std::uint32_t p = in[i];
      const std::uint32_t a = p >> 24;
      const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (a == 255) {
        out[0] = static_cast<std::uint8_t>(r);
        out[1] = static_cast<std::uint8_t>(g);
        out[2] = static_cast<std::uint8_t>(b);
      } else if (a != 0) {
        out[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (r * 255 + a / 2) / a));
        out[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (g * 255 + a / 2) / a));
        out[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (b * 255 + a / 2) / a));
      }
      out[3] = static_cast<std::uint8_t>(a);
    }
  });
  return rgba_;
}

CGPixel CGImage::pixelAt(std::size_t x, std::size_t y) const {
  if (x >= width_ || y >= height_) {
    throw Exception(kRangeException, "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                         ") outside " + std::to_string(width_) + "x" + std::to_string(height_));
  }
  // Goes through bytes() so a drawn image is converted before indexing; the offset is row-major,
  // four bytes per pixel.
  const std::uint8_t* p = bytes().data() + (y * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool CGImage::isOpaque() const {
  makePixels();
  // Reads alpha from the top byte of each word rather than forcing a conversion to bytes.
  if (drawn_) {
    const std::uint32_t* words = premultiplied_.get();
    return std::all_of(words, words + width_ * height_, [](std::uint32_t p) { return p >> 24 == 255; });
  }
  for (std::size_t i = 3; i < rgba_.size(); i += 4) {
    if (rgba_[i] != 255) return false;
  }
  return true;
}

const std::uint8_t* CGImage::premultipliedPixels() const {
  makePixels();
  if (drawn_) return reinterpret_cast<const std::uint8_t*>(premultiplied_.get());
  // Builds the words once from straight bytes. bytes() never takes its conversion path for the
  // same image, so the two can share madeOnce_.
  std::call_once(madeOnce_, [this] {
    const std::size_t count = width_ * height_;
    std::shared_ptr<std::uint32_t> words(new std::uint32_t[count], std::default_delete<std::uint32_t[]>());
    const std::uint8_t* p = rgba_.data();
    std::uint32_t* out = words.get();
    for (std::size_t i = 0; i < count; ++i, p += 4) {
      const std::uint32_t a = p[3];
      if (a == 255) {
        // Opaque (every pixel of a photo): the colour as it is.
        out[i] = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        continue;
      }
      // Multiplies by alpha, rounding to nearest: colour 200 at alpha 128 gives (200·128 + 127) /
      // 255 = 100.
      const auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      out[i] = (a << 24) | (times(p[0]) << 16) | (times(p[1]) << 8) | times(p[2]);
    }
    // Stored only after every word is written; other readers see it once call_once has returned.
    premultiplied_ = std::move(words);
  });
  return reinterpret_cast<const std::uint8_t*>(premultiplied_.get());
}

CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect) {
  if (!image) return nullptr;
  // The cut is in whole pixels inside the image, so the casts below lose nothing and every row
  // read stays in range.
  const auto cut = CGRectIntegralInBitmap(rect, image->width(), image->height());
  if (!cut) return nullptr;
  const auto left = static_cast<std::size_t>(cut->origin.x), top = static_cast<std::size_t>(cut->origin.y);
  const auto width = static_cast<std::size_t>(cut->size.width), height = static_cast<std::size_t>(cut->size.height);
  if (image->holdsPremultipliedPixels()) {
    // A drawn image's part stays in the drawn form: no straight copy of the whole.
    std::shared_ptr<std::uint32_t> words(new std::uint32_t[width * height], std::default_delete<std::uint32_t[]>());
    const auto* in = reinterpret_cast<const std::uint32_t*>(image->premultipliedPixels());
    for (std::size_t y = 0; y < height; ++y) {
      // Row y of the part starts (top + y) rows down plus left: with image width 100, left 10 and
      // top 5, row 0 starts at word 510.
      const std::uint32_t* from = in + (top + y) * image->width() + left;
      std::copy(from, from + width, words.get() + y * width);
    }
    return CGImage::createWithPremultipliedPixels(width, height, std::move(words));
  }
  Bytes out(width * height * 4);
  const Bytes& in = image->bytes();
  for (std::size_t y = 0; y < height; ++y) {
    // The same offset counted in bytes, four per pixel, so that example's row 0 starts at byte
    // 2040.
    const auto from = in.begin() + static_cast<std::ptrdiff_t>(((top + y) * image->width() + left) * 4);
    std::copy(from, from + static_cast<std::ptrdiff_t>(width * 4),
              out.begin() + static_cast<std::ptrdiff_t>(y * width * 4));
  }
  return CGImage::create(width, height, std::move(out));
}

}  // namespace kelvo
