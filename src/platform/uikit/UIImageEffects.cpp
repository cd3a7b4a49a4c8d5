// UIImage's frosted-glass effect (declared in UIImage.h). The pixels are
// worked on premultiplied, as a bitmap context holds them, so that a blur
// never bleeds the colour of transparent pixels into their neighbours.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

// Below this a radius or a factor's distance from 1 counts as none, as the
// effect's callers expect of a float comparison.
constexpr CGFloat kEpsilon = 1.1920929e-07;

// Divides the sum of a box of `size` samples, rounded, by a multiplication
// and a shift: a division per channel and pixel would cost more than the
// rest of the pass.
struct BoxDivider {
  explicit BoxDivider(std::uint32_t size) : multiplier(((1u << 16) + size / 2) / size) {}
  std::uint8_t operator()(std::uint32_t sum) const {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum * multiplier + (1u << 15)) >> 16));
  }
  std::uint32_t multiplier;
};

// Three box passes along the rows, in place: each sample becomes the mean of
// the 2r + 1 samples around it in its row, the edge pixel standing in beyond
// the edges. Bands of kBand rows are turned so that the same column of the
// band's rows lies side by side: the running sums then move along a column
// of kBand pixels at a time, which vectorises, and the band stays in cache
// for the three passes.
void boxRowsThreeTimes(std::uint8_t* data, std::size_t width, std::size_t height, std::size_t r,
                       const BoxDivider& divide) {
  constexpr std::size_t kBand = 16;
  constexpr std::size_t kLane = kBand * 4;
  const std::size_t paddedWidth = width + 2 * (r + 1);
  std::vector<std::uint8_t> padded(paddedWidth * kLane);
  std::vector<std::uint8_t> turned(width * kLane);
  std::uint32_t sum[kLane];
  const std::uint32_t multiplier = divide.multiplier;
  for (std::size_t y0 = 0; y0 < height; y0 += kBand) {
    const std::size_t rows = std::min(kBand, height - y0);
    // turned[x][row][channel] from the band's rows.
    for (std::size_t row = 0; row < rows; ++row) {
      const std::uint8_t* in = data + (y0 + row) * width * 4;
      for (std::size_t x = 0; x < width; ++x) std::copy(in + x * 4, in + x * 4 + 4, &turned[x * kLane + row * 4]);
    }
    for (int pass = 0; pass < 3; ++pass) {
      // Column x of the band is padded[x + r + 1]; the box of x spans
      // padded[x + 1 .. x + 2r + 1].
      for (std::size_t i = 0; i <= r; ++i) {
        std::copy(&turned[0], &turned[0] + kLane, &padded[i * kLane]);
        std::copy(&turned[(width - 1) * kLane], &turned[(width - 1) * kLane] + kLane,
                  &padded[(r + 1 + width + i) * kLane]);
      }
      std::copy(turned.begin(), turned.end(), padded.begin() + static_cast<std::ptrdiff_t>((r + 1) * kLane));
      std::fill(sum, sum + kLane, 0);
      for (std::size_t i = 1; i <= 2 * r + 1; ++i) {
        const std::uint8_t* p = &padded[i * kLane];
        for (std::size_t j = 0; j < kLane; ++j) sum[j] += p[j];
      }
      for (std::size_t x = 0; x < width; ++x) {
        std::uint8_t* o = &turned[x * kLane];
        const std::uint8_t* enter = &padded[(x + 2 * r + 2) * kLane];
        const std::uint8_t* leave = &padded[(x + 1) * kLane];
        for (std::size_t j = 0; j < kLane; ++j) {
          const std::uint32_t v = (sum[j] * multiplier + (1u << 15)) >> 16;
          o[j] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
          sum[j] = sum[j] + enter[j] - leave[j];
        }
      }
    }
    for (std::size_t row = 0; row < rows; ++row) {
      std::uint8_t* out = data + (y0 + row) * width * 4;
      for (std::size_t x = 0; x < width; ++x)
        std::copy(&turned[x * kLane + row * 4], &turned[x * kLane + row * 4] + 4, out + x * 4);
    }
  }
}

// One box pass along the columns, in place, a whole row of running sums at
// a time so that memory is read in order (and the inner loop vectorises).
// The rows already written are kept as they were in `ring` (the last r + 1
// of them) for the sums to drop: one picture-sized buffer is all the blur
// allocates, fresh memory being costly to fault in.
void boxColumnsInPlace(std::uint8_t* data, std::size_t width, std::size_t height, std::size_t r,
                       const BoxDivider& divide, std::vector<std::uint32_t>& sums, std::vector<std::uint8_t>& ring) {
  const std::size_t stride = width * 4;
  const auto last = static_cast<std::ptrdiff_t>(height) - 1;
  const auto clampRow = [last](std::ptrdiff_t y) {
    return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(y, 0, last));
  };
  const auto radius = static_cast<std::ptrdiff_t>(r);
  ring.resize(stride * (r + 1));
  sums.assign(stride, 0);
  std::uint32_t* sum = sums.data();
  for (std::ptrdiff_t y = -radius; y <= radius; ++y) {
    const std::uint8_t* p = data + clampRow(y) * stride;
    for (std::size_t i = 0; i < stride; ++i) sum[i] += p[i];
  }
  const std::uint32_t multiplier = divide.multiplier;
  for (std::ptrdiff_t y = 0; y <= last; ++y) {
    std::uint8_t* o = data + static_cast<std::size_t>(y) * stride;
    std::copy(o, o + stride, ring.data() + (static_cast<std::size_t>(y) % (r + 1)) * stride);
    for (std::size_t i = 0; i < stride; ++i) {
      const std::uint32_t v = (sum[i] * multiplier + (1u << 15)) >> 16;
      o[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
    // Rows after y are still as they were; rows up to y are in the ring.
    const std::size_t entering = clampRow(y + radius + 1);
    const std::uint8_t* enter =
        entering > static_cast<std::size_t>(y) ? data + entering * stride : ring.data() + (entering % (r + 1)) * stride;
    const std::uint8_t* leave = ring.data() + (clampRow(y - radius) % (r + 1)) * stride;
    for (std::size_t i = 0; i < stride; ++i) sum[i] = sum[i] + enter[i] - leave[i];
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
  const std::shared_ptr<UIImage> upright = orientation_ == UIImageOrientation::Up ? nullptr : imageByRedrawingUpright();
  const CGImageRef source = upright ? upright->CGImage() : image_;
  if (!source) return nullptr;
  const std::size_t width = source->width();
  const std::size_t height = source->height();
  const std::size_t count = width * height * 4;

  const Bytes& straight = source->bytes();
  // An opaque picture (a snapshot of a screen) is its own premultiplied form.
  const bool opaque = source->isOpaque();
  std::vector<std::uint8_t> effect(straight.begin(), straight.end());
  if (!opaque) {
    for (std::size_t i = 0; i < count; i += 4) {
      const unsigned a = straight[i + 3];
      for (int c = 0; c < 3; ++c) effect[i + c] = static_cast<std::uint8_t>((straight[i + c] * a + 127) / 255);
    }
  }

  if (blurRadius > kEpsilon) {
    const std::size_t box = boxSizeForRadius(blurRadius * scale_);
    if (box > 1) {
      const std::size_t r = box / 2;
      const BoxDivider divide(static_cast<std::uint32_t>(box));
      boxRowsThreeTimes(effect.data(), width, height, r, divide);
      std::vector<std::uint32_t> sums;
      std::vector<std::uint8_t> ring;
      for (int pass = 0; pass < 3; ++pass) boxColumnsInPlace(effect.data(), width, height, r, divide, sums, ring);
    }
  }

  if (std::fabs(saturationDeltaFactor - 1) > kEpsilon) {
    // Each colour moved from its luminance (Rec. 709 weights, in 1/256) by
    // the factor (in 1/256); premultiplied values stay at most their alpha.
    const auto factor = static_cast<std::int32_t>(std::lround(saturationDeltaFactor * 256));
    for (std::size_t i = 0; i < count; i += 4) {
      const std::int32_t luminance = (54 * effect[i] + 183 * effect[i + 1] + 19 * effect[i + 2] + 128) >> 8;
      const std::int32_t alpha = effect[i + 3];
      for (int c = 0; c < 3; ++c) {
        const std::int32_t v = luminance + ((factor * (effect[i + c] - luminance) + 128) >> 8);
        effect[i + c] = static_cast<std::uint8_t>(std::clamp(v, 0, alpha));
      }
    }
  }

  if (tintColor && tintColor->alpha() > 0) {
    const double ta = tintColor->alpha();
    const double tint[3] = {tintColor->red() * ta * 255, tintColor->green() * ta * 255, tintColor->blue() * ta * 255};
    for (std::size_t i = 0; i < count; i += 4) {
      for (int c = 0; c < 3; ++c)
        effect[i + c] = static_cast<std::uint8_t>(std::lround(tint[c] + effect[i + c] * (1 - ta)));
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

  Bytes out(std::move(effect));
  for (std::size_t i = 0; i < count; i += 4) {
    const unsigned a = out[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) {
      out[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (out[i + c] * 255u + a / 2) / a));
    }
  }
  auto result = imageWithCGImage(CGImage::create(width, height, std::move(out)), scale_);
  if (result) result->name_ = name_;
  return result;
}

}  // namespace kelvo
