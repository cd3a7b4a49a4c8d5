// UIImage's frosted-glass effect (declared in UIImage.h). The pixels are
// worked on premultiplied, as a bitmap context holds them, so that a blur
// never bleeds the colour of transparent pixels into their neighbours.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// for the three passes, going back and forth between two padded copies.
void boxRowsThreeTimes(std::uint8_t* data, std::size_t width, std::size_t height, std::size_t r,
                       const BoxDivider& divide) {
  constexpr std::size_t kBand = 16;
  constexpr std::size_t kLane = kBand * 4;
  const std::size_t pad = r + 1;
  const std::size_t paddedWidth = width + 2 * pad;
  std::vector<std::uint8_t> one(paddedWidth * kLane), other(paddedWidth * kLane);
  std::uint32_t sum[kLane];
  const std::uint32_t multiplier = divide.multiplier;
  // Column x of the band is lane block x + pad; the box of x spans blocks
  // x + 1 .. x + 2r + 1.
  const auto lanes = [](std::vector<std::uint8_t>& b, std::size_t block) { return b.data() + block * kLane; };
  const auto padEdges = [&](std::vector<std::uint8_t>& b) {
    for (std::size_t i = 0; i < pad; ++i) {
      std::copy(lanes(b, pad), lanes(b, pad) + kLane, lanes(b, i));
      std::copy(lanes(b, pad + width - 1), lanes(b, pad + width - 1) + kLane, lanes(b, pad + width + i));
    }
  };
  for (std::size_t y0 = 0; y0 < height; y0 += kBand) {
    const std::size_t rows = std::min(kBand, height - y0);
    // Pixel (x, row) of the band to lanes [row * 4, row * 4 + 4) of block x.
    for (std::size_t row = 0; row < rows; ++row) {
      const std::uint8_t* in = data + (y0 + row) * width * 4;
      for (std::size_t x = 0; x < width; ++x) std::memcpy(lanes(one, pad + x) + row * 4, in + x * 4, 4);
    }
    std::vector<std::uint8_t>* from = &one;
    std::vector<std::uint8_t>* to = &other;
    for (int pass = 0; pass < 3; ++pass) {
      padEdges(*from);
      std::fill(sum, sum + kLane, 0);
      for (std::size_t i = 1; i <= 2 * r + 1; ++i) {
        const std::uint8_t* p = lanes(*from, i);
        for (std::size_t j = 0; j < kLane; ++j) sum[j] += p[j];
      }
      for (std::size_t x = 0; x < width; ++x) {
        std::uint8_t* o = lanes(*to, pad + x);
        const std::uint8_t* enter = lanes(*from, x + 2 * r + 2);
        const std::uint8_t* leave = lanes(*from, x + 1);
        for (std::size_t j = 0; j < kLane; ++j) {
          const std::uint32_t v = (sum[j] * multiplier + (1u << 15)) >> 16;
          o[j] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
          sum[j] = sum[j] + enter[j] - leave[j];
        }
      }
      std::swap(from, to);
    }
    for (std::size_t row = 0; row < rows; ++row) {
      std::uint8_t* out = data + (y0 + row) * width * 4;
      for (std::size_t x = 0; x < width; ++x) std::memcpy(out + x * 4, lanes(*from, pad + x) + row * 4, 4);
    }
  }
}

// One box pass along the columns from `in` into `out` (not the same), a
// whole row of running sums at a time so that memory is read in order and
// the inner loops vectorise.
void boxColumns(const std::uint8_t* in, std::uint8_t* out, std::size_t width, std::size_t height, std::size_t r,
                const BoxDivider& divide, std::vector<std::uint32_t>& sums) {
  const std::size_t stride = width * 4;
  const auto last = static_cast<std::ptrdiff_t>(height) - 1;
  const auto row = [&](std::ptrdiff_t y) { return in + static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(y, 0, last)) * stride; };
  const auto radius = static_cast<std::ptrdiff_t>(r);
  sums.assign(stride, 0);
  std::uint32_t* sum = sums.data();
  for (std::ptrdiff_t y = -radius; y <= radius; ++y) {
    const std::uint8_t* p = row(y);
    for (std::size_t i = 0; i < stride; ++i) sum[i] += p[i];
  }
  const std::uint32_t multiplier = divide.multiplier;
  for (std::ptrdiff_t y = 0; y <= last; ++y) {
    std::uint8_t* o = out + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* enter = row(y + radius + 1);
    const std::uint8_t* leave = row(y - radius);
    for (std::size_t i = 0; i < stride; ++i) {
      const std::uint32_t v = (sum[i] * multiplier + (1u << 15)) >> 16;
      o[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
      sum[i] = sum[i] + enter[i] - leave[i];
    }
  }
}

// The buffers the blur passes go through, kept from one blur to the next
// on each thread: a picture's worth of fresh memory costs more to fault in
// than the passes cost.
struct BlurScratch {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint32_t> sums;
};
BlurScratch& blurScratch() {
  thread_local BlurScratch scratch;
  return scratch;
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

  // The work is done on the premultiplied words drawing uses (bytes blue,
  // green, red, alpha in memory), which a drawn picture holds already.
  const std::uint8_t* original = source->premultipliedPixels();
  Bytes effect(count);
  std::size_t box = blurRadius > kEpsilon ? boxSizeForRadius(blurRadius * scale_) : 1;
  if (box > 1) {
    // Columns first, the first pass straight from the picture: three passes
    // between the effect and the scratch end in the effect, which the row
    // passes then work in place.
    const std::size_t r = box / 2;
    const BoxDivider divide(static_cast<std::uint32_t>(box));
    BlurScratch& scratch = blurScratch();
    if (scratch.pixels.size() < count) scratch.pixels.resize(count);
    boxColumns(original, effect.data(), width, height, r, divide, scratch.sums);
    boxColumns(effect.data(), scratch.pixels.data(), width, height, r, divide, scratch.sums);
    boxColumns(scratch.pixels.data(), effect.data(), width, height, r, divide, scratch.sums);
    boxRowsThreeTimes(effect.data(), width, height, r, divide);
  } else {
    std::memcpy(effect.data(), original, count);
  }

  // A native-endian word of alpha, red, green, blue lies in memory as below.
  static_assert(std::endian::native == std::endian::little);
  constexpr int kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3;
  if (std::fabs(saturationDeltaFactor - 1) > kEpsilon) {
    // Each colour moved from its luminance (Rec. 709 weights, in 1/256) by
    // the factor (in 1/256); premultiplied values stay at most their alpha.
    const auto factor = static_cast<std::int32_t>(std::lround(saturationDeltaFactor * 256));
    for (std::size_t i = 0; i < count; i += 4) {
      std::uint8_t* p = &effect[i];
      const std::int32_t luminance = (54 * p[kRed] + 183 * p[kGreen] + 19 * p[kBlue] + 128) >> 8;
      const std::int32_t alpha = p[kAlpha];
      for (int c : {kBlue, kGreen, kRed}) {
        const std::int32_t v = luminance + ((factor * (p[c] - luminance) + 128) >> 8);
        p[c] = static_cast<std::uint8_t>(std::clamp(v, 0, alpha));
      }
    }
  }

  if (tintColor && tintColor->alpha() > 0) {
    const double ta = tintColor->alpha();
    double tint[4] = {};
    tint[kRed] = tintColor->red() * ta * 255;
    tint[kGreen] = tintColor->green() * ta * 255;
    tint[kBlue] = tintColor->blue() * ta * 255;
    tint[kAlpha] = ta * 255;
    for (std::size_t i = 0; i < count; i += 4) {
      for (int c = 0; c < 4; ++c) effect[i + c] = static_cast<std::uint8_t>(std::lround(tint[c] + effect[i + c] * (1 - ta)));
    }
  }

  if (maskImage) {
    // The mask's alpha, stretched over the image, chooses between the
    // effect and the original pixel.
    const CGImageRef mask = maskImage->CGImage();
    for (std::size_t y = 0; y < height; ++y) {
      const std::size_t my = std::min(mask->height() - 1, y * mask->height() / height);
      for (std::size_t x = 0; x < width; ++x) {
        const std::size_t mx = std::min(mask->width() - 1, x * mask->width() / width);
        const unsigned m = mask->pixelAt(mx, my).a;
        const std::size_t i = (y * width + x) * 4;
        for (int c = 0; c < 4; ++c) {
          effect[i + c] = static_cast<std::uint8_t>((effect[i + c] * m + original[i + c] * (255 - m) + 127) / 255);
        }
      }
    }
  }

  // Back to straight RGBA.
  for (std::size_t i = 0; i < count; i += 4) {
    std::uint8_t* p = &effect[i];
    const unsigned a = p[kAlpha];
    const auto straight = [a](unsigned c) {
      return a == 255 ? c : a == 0 ? 0u : std::min(255u, (c * 255u + a / 2) / a);
    };
    const std::uint8_t red = static_cast<std::uint8_t>(straight(p[kRed]));
    const std::uint8_t blue = static_cast<std::uint8_t>(straight(p[kBlue]));
    p[1] = static_cast<std::uint8_t>(straight(p[kGreen]));
    p[0] = red;
    p[2] = blue;
  }
  auto result = imageWithCGImage(CGImage::create(width, height, std::move(effect)), scale_);
  if (result) result->name_ = name_;
  return result;
}

}  // namespace kelvo
