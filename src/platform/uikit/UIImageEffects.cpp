// UIImage's frosted-glass effect (declared in UIImage.h). The pixels are
// worked on premultiplied, as a bitmap context holds them, so that a blur
// never bleeds the colour of transparent pixels into their neighbours.
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/CGImage.h"

namespace kelvo {
namespace {

// Below this a radius or a factor's distance from 1 counts as none, as the
// effect's callers expect of a float comparison.
constexpr CGFloat kEpsilon = 1.1920929e-07;

// Divides the sum of a box of `size` samples, rounded, by one multiplication:
// a division per channel and pixel would cost more than the rest of the pass.
struct BoxDivider {
  explicit BoxDivider(std::uint32_t size)
      : half(size / 2), multiplier((std::uint64_t{1} << 32) / size + 1) {}
  std::uint8_t operator()(std::uint32_t sum) const {
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, ((sum + half) * multiplier) >> 32));
  }
  std::uint32_t half;
  std::uint64_t multiplier;
};

// One box pass along the rows: each sample becomes the mean of the 2r + 1
// samples around it in its row, the edge pixel standing in beyond the edges.
void boxAlongRows(const std::uint8_t* in, std::uint8_t* out, std::size_t width, std::size_t height, std::size_t r) {
  const BoxDivider divide(static_cast<std::uint32_t>(2 * r + 1));
  const auto last = static_cast<std::ptrdiff_t>(width) - 1;
  const auto at = [last](std::ptrdiff_t x) { return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(x, 0, last)); };
  const auto radius = static_cast<std::ptrdiff_t>(r);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = in + y * width * 4;
    std::uint8_t* target = out + y * width * 4;
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (std::ptrdiff_t x = -radius; x <= radius; ++x) {
      const std::uint8_t* p = row + at(x) * 4;
      for (int c = 0; c < 4; ++c) sum[c] += p[c];
    }
    for (std::ptrdiff_t x = 0; x <= last; ++x) {
      std::uint8_t* o = target + x * 4;
      const std::uint8_t* enter = row + at(x + radius + 1) * 4;
      const std::uint8_t* leave = row + at(x - radius) * 4;
      for (int c = 0; c < 4; ++c) {
        o[c] = divide(sum[c]);
        sum[c] += enter[c];
        sum[c] -= leave[c];
      }
    }
  }
}

// The same along the columns, a whole row of running sums at a time so that
// memory is read in order.
void boxAlongColumns(const std::uint8_t* in, std::uint8_t* out, std::size_t width, std::size_t height,
                     std::size_t r, std::vector<std::uint32_t>& sums) {
  const BoxDivider divide(static_cast<std::uint32_t>(2 * r + 1));
  const std::size_t stride = width * 4;
  const auto last = static_cast<std::ptrdiff_t>(height) - 1;
  const auto row = [&](std::ptrdiff_t y) { return in + static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(y, 0, last)) * stride; };
  const auto radius = static_cast<std::ptrdiff_t>(r);
  sums.assign(stride, 0);
  for (std::ptrdiff_t y = -radius; y <= radius; ++y) {
    const std::uint8_t* p = row(y);
    for (std::size_t i = 0; i < stride; ++i) sums[i] += p[i];
  }
  for (std::ptrdiff_t y = 0; y <= last; ++y) {
    std::uint8_t* o = out + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* enter = row(y + radius + 1);
    const std::uint8_t* leave = row(y - radius);
    for (std::size_t i = 0; i < stride; ++i) {
      o[i] = divide(sums[i]);
      sums[i] += enter[i];
      sums[i] -= leave[i];
    }
  }
}

// The box width whose three passes come closest to a Gaussian of standard
// deviation `sigma` pixels: sigma × 3 × sqrt(2π) / 4, rounded, made odd.
std::size_t boxSizeForRadius(CGFloat sigma) {
  auto size = static_cast<std::size_t>(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
  if (size % 2 == 0) ++size;
  return size;
}

}  // namespace

std::shared_ptr<UIImage> UIImage::applyBlurWithRadius(CGFloat blurRadius, std::optional<UIColor> tintColor,
                                                      CGFloat saturationDeltaFactor,
                                                      const std::shared_ptr<UIImage>& maskImage) const {
  const CGSize points = size();
  if (points.width * scale_ < 1 || points.height * scale_ < 1) return nullptr;
  if (maskImage && !maskImage->CGImage()) return nullptr;
  const std::shared_ptr<UIImage> upright =
      orientation_ == UIImageOrientation::Up ? nullptr : imageByRedrawingUpright();
  const CGImageRef source = upright ? upright->CGImage() : image_;
  if (!source) return nullptr;
  const std::size_t width = source->width();
  const std::size_t height = source->height();
  const std::size_t count = width * height * 4;

  const Bytes& straight = source->bytes();
  std::vector<std::uint8_t> effect(count);
  for (std::size_t i = 0; i < count; i += 4) {
    const unsigned a = straight[i + 3];
    for (int c = 0; c < 3; ++c) effect[i + c] = static_cast<std::uint8_t>((straight[i + c] * a + 127) / 255);
    effect[i + 3] = static_cast<std::uint8_t>(a);
  }

  const bool blurs = blurRadius > kEpsilon;
  if (blurs) {
    const std::size_t box = boxSizeForRadius(blurRadius * scale_);
    if (box > 1) {
      std::vector<std::uint8_t> scratch(count);
      std::vector<std::uint32_t> sums;
      for (int pass = 0; pass < 3; ++pass) {
        boxAlongRows(effect.data(), scratch.data(), width, height, box / 2);
        boxAlongColumns(scratch.data(), effect.data(), width, height, box / 2, sums);
      }
    }
  }

  if (std::fabs(saturationDeltaFactor - 1) > kEpsilon) {
    // Each colour moved from its luminance (Rec. 709 weights) by the factor;
    // premultiplied values stay at most their alpha.
    const double s = saturationDeltaFactor;
    for (std::size_t i = 0; i < count; i += 4) {
      const double luminance = 0.2126 * effect[i] + 0.7152 * effect[i + 1] + 0.0722 * effect[i + 2];
      const double alpha = effect[i + 3];
      for (int c = 0; c < 3; ++c) {
        const double v = luminance + s * (effect[i + c] - luminance);
        effect[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, alpha)));
      }
    }
  }

  if (tintColor && tintColor->alpha() > 0) {
    const double ta = tintColor->alpha();
    const double tint[3] = {tintColor->red() * ta * 255, tintColor->green() * ta * 255, tintColor->blue() * ta * 255};
    for (std::size_t i = 0; i < count; i += 4) {
      for (int c = 0; c < 3; ++c) effect[i + c] = static_cast<std::uint8_t>(std::lround(tint[c] + effect[i + c] * (1 - ta)));
      effect[i + 3] = static_cast<std::uint8_t>(std::lround(ta * 255 + effect[i + 3] * (1 - ta)));
    }
  }

  if (maskImage) {
    // The mask's alpha, stretched over the image, chooses between the
    // effect and the original (premultiplied) pixel.
    const CGImageRef mask = maskImage->CGImage();
    for (std::size_t y = 0; y < height; ++y) {
      const std::size_t my = std::min(mask->height() - 1, y * mask->height() / height);
      for (std::size_t x = 0; x < width; ++x) {
        const std::size_t mx = std::min(mask->width() - 1, x * mask->width() / width);
        const unsigned m = mask->pixelAt(mx, my).a;
        const std::size_t i = (y * width + x) * 4;
        const unsigned a = straight[i + 3];
        for (int c = 0; c < 4; ++c) {
          const unsigned original = c == 3 ? a : (straight[i + c] * a + 127) / 255;
          effect[i + c] = static_cast<std::uint8_t>((effect[i + c] * m + original * (255 - m) + 127) / 255);
        }
      }
    }
  }

  Bytes out(count);
  for (std::size_t i = 0; i < count; i += 4) {
    const unsigned a = effect[i + 3];
    for (int c = 0; c < 3; ++c) {
      out[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (effect[i + c] * 255u + a / 2) / a));
    }
    out[i + 3] = static_cast<std::uint8_t>(a);
  }
  auto result = imageWithCGImage(CGImage::create(width, height, std::move(out)), scale_);
  if (result) result->name_ = name_;
  return result;
}

}  // namespace kelvo
