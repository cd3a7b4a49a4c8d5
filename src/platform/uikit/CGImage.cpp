#include "platform/uikit/CGImage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/uikit/PixelRect.h"

namespace kelvo {

CGImage::CGImage(std::size_t width, std::size_t height, Bytes rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

CGImageRef CGImage::create(std::size_t width, std::size_t height, Bytes rgba) {
  if (width == 0 || height == 0 || rgba.size() / 4 / width != height || rgba.size() != width * height * 4) {
    throw Exception(kInvalidArgumentException, "CGImage of " + std::to_string(width) + "x" +
                                                   std::to_string(height) + " needs " +
                                                   "width*height*4 bytes, got " + std::to_string(rgba.size()));
  }
  return CGImageRef(new CGImage(width, height, std::move(rgba)));
}

CGPixel CGImage::pixelAt(std::size_t x, std::size_t y) const {
  if (x >= width_ || y >= height_) {
    throw Exception(kRangeException, "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                         ") outside " + std::to_string(width_) + "x" + std::to_string(height_));
  }
  const std::uint8_t* p = rgba_.data() + (y * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool CGImage::isOpaque() const {
  for (std::size_t i = 3; i < rgba_.size(); i += 4) {
    if (rgba_[i] != 255) return false;
  }
  return true;
}

const std::uint8_t* CGImage::premultipliedPixels() const {
  std::call_once(premultipliedOnce_, [this] {
    const std::size_t count = width_ * height_;
    premultiplied_.reset(new std::uint32_t[count]);
    const std::uint8_t* p = rgba_.data();
    std::uint32_t* out = premultiplied_.get();
    for (std::size_t i = 0; i < count; ++i, p += 4) {
      const std::uint32_t a = p[3];
      if (a == 255) {
        // Opaque (every pixel of a photo): the colour as it is.
        out[i] = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        continue;
      }
      const auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      out[i] = (a << 24) | (times(p[0]) << 16) | (times(p[1]) << 8) | times(p[2]);
    }
  });
  return reinterpret_cast<const std::uint8_t*>(premultiplied_.get());
}

CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect) {
  if (!image) return nullptr;
  const auto cut = CGRectIntegralInBitmap(rect, image->width(), image->height());
  if (!cut) return nullptr;
  const auto left = static_cast<std::size_t>(cut->origin.x), top = static_cast<std::size_t>(cut->origin.y);
  const auto width = static_cast<std::size_t>(cut->size.width), height = static_cast<std::size_t>(cut->size.height);
  Bytes out(width * height * 4);
  const Bytes& in = image->bytes();
  for (std::size_t y = 0; y < height; ++y) {
    const auto from = in.begin() + static_cast<std::ptrdiff_t>(((top + y) * image->width() + left) * 4);
    std::copy(from, from + static_cast<std::ptrdiff_t>(width * 4),
              out.begin() + static_cast<std::ptrdiff_t>(y * width * 4));
  }
  return CGImage::create(width, height, std::move(out));
}

}  // namespace kelvo
