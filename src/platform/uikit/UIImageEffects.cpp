// UIImage's frosted-glass effect (declared in UIImage.h). The pixels are
// worked on premultiplied, as a bitmap context holds them, so that a blur
// never bleeds the colour of transparent pixels into their neighbours.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

// Below this a radius or a factor's distance from 1 counts as none, as the
// effect's callers expect of a float comparison.
constexpr CGFloat kEpsilon = 1.1920929e-07;

// Divides the sum of a box of `size` samples, rounded, by a multiplication
// and a shift: a division per channel and pixel would cost more than the
// rest of the pass. The product's high half plus the top bit of its low half
// is (sum × multiplier + 2^15) >> 16, and in 16-bit lanes it takes the
// vector units' high and low multiplications and no widening. For the small
// boxes of everyday blurs the high half alone of (sum + bias) × another
// multiplier gives the same means, one multiplication a lane; the bias then
// rides in the running sums.
struct BoxDivider {
  explicit BoxDivider(std::uint32_t size) : multiplier(((1u << 16) + size / 2) / size) {
    constexpr std::uint32_t kLargestChecked = 31;
    if (size > kLargestChecked) return;
    const std::uint32_t high = ((1u << 16) + size - 1) / size;
    const std::uint32_t bias = size / 2;
    for (std::uint32_t sum = 0; sum <= 255 * size; ++sum) {
      if (((sum + bias) * high) >> 16 != std::min<std::uint32_t>(255, (sum * multiplier + (1u << 15)) >> 16)) return;
    }
    highOnly = {high, bias};
  }
  std::uint32_t multiplier;
  struct HighOnly {
    std::uint32_t multiplier, bias;
  };
  std::optional<HighOnly> highOnly;
};

// Vector units wider than the baseline's where the processor has them: the
// box passes and the saturation are nearly all of the effect's time. The
// loader picks the clone before ThreadSanitizer's runtime has started, and
// its instrumented picker crashes there, so that build keeps one version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define KELVO_WIDE_VECTORS [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#else
#define KELVO_WIDE_VECTORS
#endif

// One box pass along `count` steps of `lanes` side by side samples, from
// `in` into `out` (not the same; each step `stride` samples on): each sample
// becomes the mean of the 2r + 1 samples around it along the pass, the edge
// step standing in beyond the edges. The running sums are kept in `Sum`:
// 16 bits while 255 × (2r + 1) fits, so that a vector holds the most lanes;
// then no mean exceeds 255 either. Between passes the samples stay 16-bit,
// saving the narrowing and widening. Lanes is the fixed lane count of a
// whole strip, or 0 for the `lanes` given. HighOnly: the means are the
// high halves of (sum + bias) × m, as BoxDivider's highOnly gives them.
template <typename Sum, bool HighOnly, std::size_t Lanes, typename In, typename Out>
[[gnu::always_inline]] inline void boxPass(const In* __restrict in, std::size_t inStride, Out* __restrict out,
                                           std::size_t outStride, std::size_t count, std::size_t lanes,
                                           std::size_t r, Sum m, Sum bias) {
  constexpr std::size_t kMaxLanes = 64;
  if constexpr (Lanes != 0) lanes = Lanes;
  const std::size_t last = count - 1;
  const auto step = [&](std::size_t i) { return in + std::min(i, last) * inStride; };
  Sum sum[kMaxLanes];
  for (std::size_t j = 0; j < lanes; ++j) sum[j] = static_cast<Sum>(in[j] * (r + 1) + bias);
  for (std::size_t i = 1; i <= r; ++i) {
    const In* p = step(i);
    for (std::size_t j = 0; j < lanes; ++j) sum[j] = static_cast<Sum>(sum[j] + p[j]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    Out* o = out + i * outStride;
    const In* enter = step(i + r + 1);
    const In* leave = in + (i > r ? i - r : 0) * inStride;
    for (std::size_t j = 0; j < lanes; ++j) {
      const Sum high = static_cast<Sum>((std::uint32_t{sum[j]} * m) >> 16);
      if constexpr (HighOnly) {
        o[j] = static_cast<Out>(high);
      } else if constexpr (sizeof(Sum) == 2) {
        o[j] = static_cast<Out>(high + (static_cast<std::uint16_t>(sum[j] * m) >> 15));
      } else {
        o[j] = static_cast<Out>(std::min<Sum>(255, high + (static_cast<std::uint16_t>(sum[j] * m) >> 15)));
      }
      sum[j] = static_cast<Sum>(sum[j] + enter[j] - leave[j]);
    }
  }
}

// Three box passes along `count` steps of `lanes` samples, from `in` through
// `one` and `other` (each `lanes` wide, packed) into `out`.
template <typename Sum, bool HighOnly>
KELVO_WIDE_VECTORS void boxThreeTimes(const std::uint8_t* in, std::size_t inStride, std::uint16_t* one,
                                      std::uint16_t* other, std::uint8_t* out, std::size_t outStride,
                                      std::size_t count, std::size_t lanes, std::size_t r, Sum multiplier,
                                      Sum bias) {
  constexpr std::size_t kStrip = 64;
  if (lanes == kStrip) {
    boxPass<Sum, HighOnly, kStrip>(in, inStride, one, kStrip, count, lanes, r, multiplier, bias);
    boxPass<Sum, HighOnly, kStrip>(one, kStrip, other, kStrip, count, lanes, r, multiplier, bias);
    boxPass<Sum, HighOnly, kStrip>(other, kStrip, out, outStride, count, lanes, r, multiplier, bias);
  } else {
    boxPass<Sum, HighOnly, 0>(in, inStride, one, lanes, count, lanes, r, multiplier, bias);
    boxPass<Sum, HighOnly, 0>(one, lanes, other, lanes, count, lanes, r, multiplier, bias);
    boxPass<Sum, HighOnly, 0>(other, lanes, out, outStride, count, lanes, r, multiplier, bias);
  }
}

// Each colour of a premultiplied word moved from its luminance (Rec. 709
// weights, in 1/256) by `factor` (in 1/256); premultiplied values stay at
// most their alpha. One pixel a lane.
KELVO_WIDE_VECTORS void saturate(std::uint32_t* words, std::size_t count, std::int32_t factor) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = words[i];
    const auto alpha = static_cast<std::int32_t>(p >> 24);
    const auto red = static_cast<std::int32_t>((p >> 16) & 0xFF);
    const auto green = static_cast<std::int32_t>((p >> 8) & 0xFF);
    const auto blue = static_cast<std::int32_t>(p & 0xFF);
    const std::int32_t luminance = (54 * red + 183 * green + 19 * blue + 128) >> 8;
    const auto move = [&](std::int32_t c) {
      return static_cast<std::uint32_t>(std::clamp(luminance + ((factor * (c - luminance) + 128) >> 8), 0, alpha));
    };
    words[i] = static_cast<std::uint32_t>(alpha) << 24 | move(red) << 16 | move(green) << 8 | move(blue);
  }
}

// The buffers the blur passes go through, kept from one blur to the next
// on each thread: small, but made afresh they would cost more to fault in
// than the passes cost.
struct BlurScratch {
  std::vector<std::uint16_t> one, other;
  std::vector<std::uint32_t> band;
};
BlurScratch& blurScratch() {
  thread_local BlurScratch scratch;
  return scratch;
}

// Word (row, column) of `rows` × `columns` words at `from` to word
// (column, row) at `to`, each stride words a row. Blocks of 4 × 4 words are
// turned in registers where the processor has them, the rest word by word.
void turnWords(const std::uint32_t* from, std::size_t fromStride, std::uint32_t* to, std::size_t toStride,
               std::size_t rows, std::size_t columns) {
  std::size_t blockRows = 0, blockColumns = 0;
#if defined(__SSE2__)
  blockRows = rows / 4 * 4;
  blockColumns = columns / 4 * 4;
  for (std::size_t y = 0; y < blockRows; y += 4) {
    const std::uint32_t* in = from + y * fromStride;
    for (std::size_t x = 0; x < blockColumns; x += 4) {
      const auto load = [&](std::size_t row) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + row * fromStride + x));
      };
      const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
      const __m128i low01 = _mm_unpacklo_epi32(r0, r1), low23 = _mm_unpacklo_epi32(r2, r3);
      const __m128i high01 = _mm_unpackhi_epi32(r0, r1), high23 = _mm_unpackhi_epi32(r2, r3);
      const auto store = [&](std::size_t column, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + (x + column) * toStride + y), v);
      };
      store(0, _mm_unpacklo_epi64(low01, low23));
      store(1, _mm_unpackhi_epi64(low01, low23));
      store(2, _mm_unpacklo_epi64(high01, high23));
      store(3, _mm_unpackhi_epi64(high01, high23));
    }
  }
#endif
  for (std::size_t y = 0; y < rows; ++y) {
    for (std::size_t x = y < blockRows ? blockColumns : 0; x < columns; ++x) {
      to[x * toStride + y] = from[y * fromStride + x];
    }
  }
}

// Three box passes down the columns, then three along the rows, from
// `source` into `out` (both width × height words), then the `saturation`
// factor when there is one. The columns go in strips of 64 bytes, each
// strip's passes staying in cache; the rows go in bands of 16 rows turned so
// that the same column of the band's rows lies side by side, and then a
// band's passes are the same walk as a strip's.
template <typename Sum, bool HighOnly>
void blurBoxes(const std::uint32_t* source, std::uint32_t* out, std::size_t width, std::size_t height,
               std::size_t r, Sum multiplier, Sum bias, std::optional<std::int32_t> saturation) {
  constexpr std::size_t kStrip = 64;
  constexpr std::size_t kBand = kStrip / 4;
  const std::size_t stride = width * 4;
  BlurScratch& scratch = blurScratch();
  const std::size_t steps = std::max(width, height);
  for (auto* b : {&scratch.one, &scratch.other}) {
    if (b->size() < steps * kStrip) b->resize(steps * kStrip);
  }
  if (scratch.band.size() < width * kBand) scratch.band.resize(width * kBand);
  const auto* in = reinterpret_cast<const std::uint8_t*>(source);
  auto* bytes = reinterpret_cast<std::uint8_t*>(out);
  for (std::size_t x = 0; x < stride; x += kStrip) {
    boxThreeTimes<Sum, HighOnly>(in + x, stride, scratch.one.data(), scratch.other.data(), bytes + x, stride,
                                 height, std::min(kStrip, stride - x), r, multiplier, bias);
  }
  std::uint32_t* band = scratch.band.data();
  auto* bandBytes = reinterpret_cast<std::uint8_t*>(band);
  for (std::size_t y0 = 0; y0 < height; y0 += kBand) {
    const std::size_t rows = std::min(kBand, height - y0);
    // Pixel (x, row) of the band to word row of block x, and back.
    turnWords(out + y0 * width, width, band, kBand, rows, width);
    boxThreeTimes<Sum, HighOnly>(bandBytes, kStrip, scratch.one.data(), scratch.other.data(), bandBytes, kStrip,
                                 width, rows * 4, r, multiplier, bias);
    // Saturated while the band is at hand (the words of a last, short
    // band's missing rows are worked too, and left).
    if (saturation) saturate(band, width * kBand, *saturation);
    turnWords(band, kBand, out + y0 * width, width, width, rows);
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

  // The work is done on the premultiplied words drawing uses (bytes blue,
  // green, red, alpha in memory), which a drawn picture holds already, and
  // the result keeps them: drawing it takes them as they are, and its
  // straight bytes are made only if something reads them.
  const auto* original = reinterpret_cast<const std::uint32_t*>(source->premultipliedPixels());
  std::shared_ptr<std::uint32_t> words(new std::uint32_t[width * height], std::default_delete<std::uint32_t[]>());
  std::size_t box = blurRadius > kEpsilon ? boxSizeForRadius(blurRadius * scale_) : 1;
  std::optional<std::int32_t> saturation;
  if (std::fabs(saturationDeltaFactor - 1) > kEpsilon) {
    saturation = static_cast<std::int32_t>(std::lround(saturationDeltaFactor * 256));
  }
  if (box > 1) {
    const std::size_t r = box / 2;
    const BoxDivider divide(static_cast<std::uint32_t>(box));
    if (box * 255 > 0xFFFF) {
      blurBoxes<std::uint32_t, false>(original, words.get(), width, height, r, divide.multiplier, 0, saturation);
    } else if (divide.highOnly) {
      blurBoxes<std::uint16_t, true>(original, words.get(), width, height, r,
                                     static_cast<std::uint16_t>(divide.highOnly->multiplier),
                                     static_cast<std::uint16_t>(divide.highOnly->bias), saturation);
    } else {
      blurBoxes<std::uint16_t, false>(original, words.get(), width, height, r,
                                      static_cast<std::uint16_t>(divide.multiplier), 0, saturation);
    }
  } else {
    std::copy(original, original + width * height, words.get());
    if (saturation) saturate(words.get(), width * height, *saturation);
  }

  // A native-endian word of alpha, red, green, blue lies in memory as below.
  static_assert(std::endian::native == std::endian::little);
  constexpr int kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3;
  auto* effect = reinterpret_cast<std::uint8_t*>(words.get());
  const auto* originalBytes = reinterpret_cast<const std::uint8_t*>(original);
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
          effect[i + c] = static_cast<std::uint8_t>((effect[i + c] * m + originalBytes[i + c] * (255 - m) + 127) / 255);
        }
      }
    }
  }

  auto result = imageWithCGImage(CGImage::createWithPremultipliedPixels(width, height, std::move(words)), scale_);
  if (result) result->name_ = name_;
  return result;
}

}  // namespace kelvo
