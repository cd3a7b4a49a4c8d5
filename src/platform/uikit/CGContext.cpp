#include "platform/uikit/CGContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/uikit/CGFont.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {
namespace {

double clampUnit(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

CGColorRGBA clampColor(CGColorRGBA c) { return {clampUnit(c.r), clampUnit(c.g), clampUnit(c.b), clampUnit(c.a)}; }

cairo_matrix_t toCairo(const CGAffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

// The slant of an italic face: x moves left by this much per unit up.
constexpr double kItalicSlant = 0.2;

// The part `sourceRect` (standardized, clipped to the image, not empty) of
// an image as a pattern over user-space `rect`. The image's premultiplied
// copy is made once and only read here.
struct ImagePattern {
  ImagePattern(CGRect rect, const CGImage& image, CGRect sourceRect, cairo_extend_t extend, cairo_filter_t filter) {
    const int w = static_cast<int>(image.width()), h = static_cast<int>(image.height());
    auto* pixels = const_cast<unsigned char*>(image.premultipliedPixels());
    whole = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, w * 4);
    const bool part = sourceRect.size.width < w || sourceRect.size.height < h;
    cairo_surface_t* source = part ? cairo_surface_create_for_rectangle(whole, sourceRect.origin.x,
                                                                        sourceRect.origin.y, sourceRect.size.width,
                                                                        sourceRect.size.height)
                                   : cairo_surface_reference(whole);
    pattern = cairo_pattern_create_for_surface(source);
    cairo_surface_destroy(source);
    cairo_matrix_t m;
    // Pattern space maps user space to the source's pixels.
    cairo_matrix_init_scale(&m, sourceRect.size.width / rect.size.width, sourceRect.size.height / rect.size.height);
    cairo_matrix_translate(&m, -rect.origin.x, -rect.origin.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, extend);
    cairo_pattern_set_filter(pattern, filter);
  }
  ~ImagePattern() {
    cairo_pattern_destroy(pattern);
    // Nothing keeps reading the image's pixels after the draw.
    cairo_surface_finish(whole);
    cairo_surface_destroy(whole);
  }
  ImagePattern(const ImagePattern&) = delete;
  ImagePattern& operator=(const ImagePattern&) = delete;

  cairo_surface_t* whole = nullptr;
  cairo_pattern_t* pattern = nullptr;
};

// Pixel memory for `count` premultiplied words, zeroed when `cleared`;
// null when there is not enough.
std::shared_ptr<std::uint32_t> allocatePixels(std::size_t count, bool cleared) {
  void* memory = cleared ? std::calloc(count, sizeof(std::uint32_t)) : std::malloc(count * sizeof(std::uint32_t));
  if (memory == nullptr) return nullptr;
  return std::shared_ptr<std::uint32_t>(static_cast<std::uint32_t*>(memory), [](std::uint32_t* p) { std::free(p); });
}

// A surface drawing into `pixels`: one word per pixel, rows without padding
// (what CGImage's premultiplied pixels are); its alpha byte is ignored when
// opaque. An empty surface without pixels.
cairo_surface_t* createSurface(std::uint32_t* pixels, std::size_t width, std::size_t height, bool opaque) {
  const cairo_format_t format = opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  if (pixels == nullptr) return cairo_image_surface_create(format, 0, 0);
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), format,
                                             static_cast<int>(width), static_cast<int>(height),
                                             static_cast<int>(width * 4));
}

void useTextOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  // Glyph outlines as designed, so that the same text draws the same pixels
  // whatever the hinting settings of the machine are.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// The clip in pixels, as whole-pixel rectangles; an error list when it is
// not made of them.
cairo_rectangle_list_t* clipInPixels(cairo_t* cr) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  cairo_restore(cr);
  return clip;
}

// ---- The turned draw of createBitmapWithImage ----

// Four channels of two neighbouring pixels, widened to 16 bits each.
using PairLanes = std::uint16_t __attribute__((vector_size(16)));
using PairBytes = std::uint8_t __attribute__((vector_size(8)));
using PixelLanes = std::uint16_t __attribute__((vector_size(8)));
using PixelBytes = std::uint8_t __attribute__((vector_size(4)));

// Bilinear weights of 7 bits, as the drawing library samples images.
constexpr int kWeightBits = 7;
constexpr std::uint16_t kWeightOne = 1 << kWeightBits;
// Pixel positions in fixed point with this many bits of fraction.
constexpr int kPositionBits = 16;
// A source pixel farther than this from the origin is never sampled: the
// fixed-point walk along a row stays far from overflowing.
constexpr double kFarthestPosition = 1 << 24;

PairLanes widenPair(const std::uint32_t* pixels) {
  PairBytes bytes;
  std::memcpy(&bytes, pixels, sizeof bytes);
  return __builtin_convertvector(bytes, PairLanes);
}

PairLanes widenPair(std::uint32_t left, std::uint32_t right) {
  const std::uint32_t words[2] = {left, right};
  return widenPair(words);
}

// The bilinear mix of a pixel's 2 × 2 neighbourhood (`top` and `bottom`
// rows of pixel pairs, premultiplied) at fractions fx, fy of kWeightOne.
std::uint32_t mixBilinear(PairLanes top, PairLanes bottom, std::uint16_t fx, std::uint16_t fy) {
  const PairLanes rows = (top * static_cast<std::uint16_t>(kWeightOne - fy) + bottom * fy + 64) >> kWeightBits;
  const PixelLanes left = {rows[0], rows[1], rows[2], rows[3]};
  const PixelLanes right = {rows[4], rows[5], rows[6], rows[7]};
  const PixelLanes mixed = (left * static_cast<std::uint16_t>(kWeightOne - fx) + right * fx + 64) >> kWeightBits;
  const PixelBytes bytes = __builtin_convertvector(mixed, PixelBytes);
  std::uint32_t word;
  std::memcpy(&word, &bytes, sizeof word);
  return word;
}

#if defined(__x86_64__)
// The bilinear blend of eight pixels a step with AVX2 (as mixBilinear
// computes it, to the bit): per pixel the source's top and bottom pairs are
// read with two 8-byte loads, each channel's top and bottom bytes are mixed
// with one multiply-add over byte pairs (the bytes taken as signed, less
// 128, with the bias put back after) and the left and right results with
// one over word pairs. Writes the run `out` (count pixels) from the start
// (x, y), stepping (stepX, stepY), as far as whole steps of eight reach;
// returns how many it wrote. Positions only pass their low bits to the
// 32-bit lanes, which hold the weights; the addresses are worked out whole.
__attribute__((target("avx2"))) std::size_t blendRunAvx2(std::uint32_t* out, std::size_t count, std::int64_t x,
                                                         std::int64_t y, std::int64_t stepX, std::int64_t stepY,
                                                         const std::uint32_t* source, std::size_t sourceWidth,
                                                         std::uint32_t alpha, std::uintptr_t ahead) {
  constexpr std::size_t kStep = 8;
  if (count < kStep) return 0;
  const auto low = [](std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); };
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i laneX = _mm256_add_epi32(_mm256_set1_epi32(low(x)), _mm256_mullo_epi32(_mm256_set1_epi32(low(stepX)), lanes));
  __m256i laneY = _mm256_add_epi32(_mm256_set1_epi32(low(y)), _mm256_mullo_epi32(_mm256_set1_epi32(low(stepY)), lanes));
  const __m256i stepX8 = _mm256_set1_epi32(low(stepX * static_cast<std::int64_t>(kStep)));
  const __m256i stepY8 = _mm256_set1_epi32(low(stepY * static_cast<std::int64_t>(kStep)));
  const __m256i fraction = _mm256_set1_epi32(kWeightOne - 1);
  const __m256i one = _mm256_set1_epi32(kWeightOne);
  const __m256i toSigned = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i unbiasAndRound = _mm256_set1_epi16(128 * 128 + 64);
  const __m256i round = _mm256_set1_epi32(64);
  const __m256i alpha8 = _mm256_set1_epi32(static_cast<int>(alpha));
  // The bytes of [top pair | bottom pair] as (top, bottom) byte pairs, the
  // left and the right pixel's alternating for each channel.
  const __m256i interleave = _mm256_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15, 0, 8, 4, 12, 1,
                                              9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
  // Register j holds pixels j and j + 4 (in its two halves): these spread
  // their weights over the half, two bytes or four at a time.
  __m256i spreadY[4], spreadX[4];
  for (int j = 0; j < 4; ++j) {
    const char b = static_cast<char>(4 * j);
    spreadY[j] = _mm256_setr_epi8(b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b,
                                  b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1);
    spreadX[j] = _mm256_setr_epi8(b, b + 1, b + 2, b + 3, b, b + 1, b + 2, b + 3, b, b + 1, b + 2, b + 3, b, b + 1,
                                  b + 2, b + 3, b, b + 1, b + 2, b + 3, b, b + 1, b + 2, b + 3, b, b + 1, b + 2, b + 3,
                                  b, b + 1, b + 2, b + 3);
  }
  const auto width = static_cast<std::int64_t>(sourceWidth);
  std::size_t done = 0;
  for (; done + kStep <= count; done += kStep) {
    const std::uint32_t* first = source + (y >> kPositionBits) * width + (x >> kPositionBits);
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(first) + ahead));
    __m128i pairs[kStep];
    for (std::size_t k = 0; k < kStep; ++k, x += stepX, y += stepY) {
      const std::uint32_t* near = source + (y >> kPositionBits) * width + (x >> kPositionBits);
      pairs[k] = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(near)),
                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(near + sourceWidth)));
    }
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(laneX, kPositionBits - kWeightBits), fraction);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(laneY, kPositionBits - kWeightBits), fraction);
    laneX = _mm256_add_epi32(laneX, stepX8);
    laneY = _mm256_add_epi32(laneY, stepY8);
    // Each pixel's bytes (128 - fy, fy) and words (128 - fx, fx).
    const __m256i weightsY = _mm256_or_si256(_mm256_slli_epi32(fy, 8), _mm256_sub_epi32(one, fy));
    const __m256i weightsX = _mm256_or_si256(_mm256_slli_epi32(fx, 16), _mm256_sub_epi32(one, fx));
    __m256i mixed[4];
    for (int j = 0; j < 4; ++j) {
      const __m256i both = _mm256_xor_si256(_mm256_shuffle_epi8(_mm256_setr_m128i(pairs[j], pairs[j + 4]), interleave),
                                            toSigned);
      const __m256i down = _mm256_srli_epi16(
          _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(weightsY, spreadY[j]), both), unbiasAndRound),
          kWeightBits);
      mixed[j] = _mm256_srli_epi32(
          _mm256_add_epi32(_mm256_madd_epi16(down, _mm256_shuffle_epi8(weightsX, spreadX[j])), round), kWeightBits);
    }
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packus_epi32(mixed[0], mixed[1]), _mm256_packus_epi32(mixed[2], mixed[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done), _mm256_or_si256(bytes, alpha8));
  }
  return done;
}
#endif

// Fills `out` (width × height words) with `source` (premultiplied words,
// sourceWidth × sourceHeight) sampled bilinearly where `toSource` (pixel
// space to the source's pixels, the drawing library's matrix) sends each
// pixel's centre; beyond the source's edges transparent black, which the
// edge pixels fade into. Every pixel is written once; `alpha` is or-ed into
// each (0xff000000 for an opaque bitmap). False, with nothing written, when
// the mapping reaches too far for the fixed-point walk.
bool drawTurned(std::uint32_t* out, std::size_t width, std::size_t height, const std::uint32_t* source,
                std::size_t sourceWidth, std::size_t sourceHeight, const cairo_matrix_t& toSource,
                std::uint32_t alpha) {
  const double corners[4][2] = {{0, 0}, {static_cast<double>(width), 0}, {0, static_cast<double>(height)},
                                {static_cast<double>(width), static_cast<double>(height)}};
  for (const auto& corner : corners) {
    double x = corner[0], y = corner[1];
    cairo_matrix_transform_point(&toSource, &x, &y);
    if (!(std::abs(x) < kFarthestPosition) || !(std::abs(y) < kFarthestPosition)) return false;
  }
  const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(v * (1 << kPositionBits))); };
  const std::int64_t stepX = fixed(toSource.xx), stepY = fixed(toSource.yx);
  const auto lastX = static_cast<std::int64_t>(sourceWidth) - 1, lastY = static_cast<std::int64_t>(sourceHeight) - 1;
  const auto at = [&](std::int64_t x, std::int64_t y) -> std::uint32_t {
    return x >= 0 && x <= lastX && y >= 0 && y <= lastY
               ? source[static_cast<std::size_t>(y) * sourceWidth + static_cast<std::size_t>(x)]
               : 0;
  };
  // Each row's first sample, and the columns whose 2 × 2 neighbourhood lies
  // inside the source: along a row both coordinates move steadily, so they
  // are one run.
  struct Row {
    std::int64_t x, y;
    std::size_t begin, end;
  };
  std::vector<Row> rows(height);
  const auto weightX = [](std::int64_t x) {
    return static_cast<std::uint16_t>((x >> (kPositionBits - kWeightBits)) & (kWeightOne - 1));
  };
  for (std::size_t r = 0; r < height; ++r) {
    // The first pixel's centre, less half a pixel: samples sit on the
    // source's pixel centres.
    double startX = 0.5, startY = static_cast<double>(r) + 0.5;
    cairo_matrix_transform_point(&toSource, &startX, &startY);
    Row& row = rows[r];
    row.x = fixed(startX - 0.5);
    row.y = fixed(startY - 0.5);
    const auto inside = [&](std::size_t column) {
      const auto c = static_cast<std::int64_t>(column);
      const std::int64_t left = (row.x + c * stepX) >> kPositionBits, top = (row.y + c * stepY) >> kPositionBits;
      return left >= 0 && left < lastX && top >= 0 && top < lastY;
    };
    row.begin = 0;
    while (row.begin < width && !inside(row.begin)) ++row.begin;
    row.end = width;
    while (row.end > row.begin && !inside(row.end - 1)) --row.end;
    // The pixels beside the run: at the source's edges or beyond them.
    std::uint32_t* line = out + r * width;
    for (std::size_t column = 0; column < width; ++column) {
      if (column == row.begin) column = row.end;
      if (column >= width) break;
      const auto c = static_cast<std::int64_t>(column);
      const std::int64_t x = row.x + c * stepX, y = row.y + c * stepY;
      const std::int64_t left = x >> kPositionBits, top = y >> kPositionBits;
      std::uint32_t pixel = 0;
      if (left >= -1 && left <= lastX && top >= -1 && top <= lastY) {
        pixel = mixBilinear(widenPair(at(left, top), at(left + 1, top)),
                            widenPair(at(left, top + 1), at(left + 1, top + 1)), weightX(x), weightX(y));
      }
      line[column] = pixel | alpha;
    }
  }
  // The runs, in bands of columns, so that the part of the source a band
  // reads stays in the cache from one row to the next.
  constexpr std::size_t kBand = 64;
  // A turned walk defeats the processor's own prefetching: each sample asks
  // for the source a few rows further down the band, well before it is read.
  constexpr double kRowsAhead = 4;
  const std::uintptr_t ahead =
      static_cast<std::uintptr_t>(std::llround(kRowsAhead * toSource.yy) * static_cast<std::int64_t>(sourceWidth) +
                                  std::llround(kRowsAhead * toSource.xy)) *
      sizeof(std::uint32_t);
#if defined(__x86_64__)
  static const bool withAvx2 = __builtin_cpu_supports("avx2");
#endif
  for (std::size_t band = 0; band < width; band += kBand) {
    for (std::size_t r = 0; r < height; ++r) {
      const Row& row = rows[r];
      const std::size_t begin = std::max(row.begin, band), end = std::min(row.end, band + kBand);
      if (begin >= end) continue;
      std::uint32_t* line = out + r * width;
      std::int64_t x = row.x + static_cast<std::int64_t>(begin) * stepX;
      std::int64_t y = row.y + static_cast<std::int64_t>(begin) * stepY;
      std::size_t column = begin;
#if defined(__x86_64__)
      if (withAvx2) {
        const std::size_t done =
            blendRunAvx2(line + begin, end - begin, x, y, stepX, stepY, source, sourceWidth, alpha, ahead);
        column += done;
        x += static_cast<std::int64_t>(done) * stepX;
        y += static_cast<std::int64_t>(done) * stepY;
      }
#endif
      for (; column < end; ++column, x += stepX, y += stepY) {
        const std::uint32_t* near =
            source + static_cast<std::size_t>(y >> kPositionBits) * sourceWidth + static_cast<std::size_t>(x >> kPositionBits);
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(near) + ahead));
        line[column] = mixBilinear(widenPair(near), widenPair(near + sourceWidth), weightX(x), weightX(y)) | alpha;
      }
    }
  }
  return true;
}

}  // namespace

CGContext::CGContext(std::size_t width, std::size_t height, CGFloat scale, bool opaque, bool cleared)
    : width_(width), height_(height), scale_(scale), opaque_(opaque) {
  // A bitmap about to be covered whole is not cleared first; fresh memory
  // from calloc is clear already, without a pass over it.
  pixels_ = allocatePixels(width * height, cleared);
  surface_ = createSurface(pixels_.get(), width, height, opaque);
  cr_ = cairo_create(surface_);
  cairo_scale(cr_, scale, scale);
  cairo_set_line_width(cr_, 1);
  useTextOptions(cr_);
}

CGContext::~CGContext() {
  cairo_destroy(cr_);
  cairo_surface_finish(surface_);
  cairo_surface_destroy(surface_);
}

std::shared_ptr<CGContext> CGContext::makeBitmap(std::size_t widthPx, std::size_t heightPx, CGFloat scale,
                                                 bool opaque, bool cleared) {
  if (widthPx == 0 || heightPx == 0 || widthPx > CGImage::kMaxPixels / heightPx) return nullptr;
  // The drawing library addresses at most 32767 pixels a side.
  if (widthPx > 32767 || heightPx > 32767) return nullptr;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  auto context = std::shared_ptr<CGContext>(new CGContext(widthPx, heightPx, scale, opaque, cleared));
  if (!context->pixels_ || cairo_status(context->cr_) != CAIRO_STATUS_SUCCESS) return nullptr;
  return context;
}

std::shared_ptr<CGContext> CGContext::createBitmap(std::size_t widthPx, std::size_t heightPx, CGFloat scale,
                                                   bool opaque) {
  return makeBitmap(widthPx, heightPx, scale, opaque, true);
}

std::shared_ptr<CGContext> CGContext::createBitmapWithImage(std::size_t widthPx, std::size_t heightPx,
                                                            CGFloat scale, bool opaque, CGAffineTransform transform,
                                                            CGRect rect, const CGImageRef& image) {
  rect = CGRectStandardize(rect);
  cairo_matrix_t m = toCairo(transform);
  cairo_matrix_t check = m;
  const bool drawable = image && std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
                        std::isfinite(rect.size.width) && std::isfinite(rect.size.height) && !CGRectIsEmpty(rect) &&
                        std::isfinite(transform.a) && std::isfinite(transform.b) && std::isfinite(transform.c) &&
                        std::isfinite(transform.d) && std::isfinite(transform.tx) && std::isfinite(transform.ty) &&
                        cairo_matrix_invert(&check) == CAIRO_STATUS_SUCCESS;
  auto context = makeBitmap(widthPx, heightPx, scale, opaque, !drawable);
  if (!context || !drawable) return context;
  // Pixel space to the image's pixels: the inverse of the base scale and
  // `transform`, then the stretch of `rect` over the image.
  cairo_matrix_t toSource;
  cairo_matrix_init_scale(&toSource, 1 / context->scale_, 1 / context->scale_);
  cairo_matrix_t fromUser = m;
  cairo_matrix_invert(&fromUser);
  cairo_matrix_multiply(&toSource, &toSource, &fromUser);
  cairo_matrix_t stretch;
  cairo_matrix_init_scale(&stretch, static_cast<double>(image->width()) / rect.size.width,
                          static_cast<double>(image->height()) / rect.size.height);
  cairo_matrix_translate(&stretch, -rect.origin.x, -rect.origin.y);
  cairo_matrix_multiply(&toSource, &toSource, &stretch);
  if (drawTurned(context->pixels_.get(), widthPx, heightPx,
                 reinterpret_cast<const std::uint32_t*>(image->premultipliedPixels()), image->width(),
                 image->height(), toSource, opaque ? 0xff000000u : 0)) {
    cairo_surface_mark_dirty(context->surface_);
    context->alphaSet_ = opaque;
    return context;
  }
  // Too far out for the walk above: the drawing library samples it.
  cairo_t* cr = context->cr_;
  cairo_save(cr);
  cairo_transform(cr, &m);
  ImagePattern source(rect, *image, CGRectMake(0, 0, static_cast<CGFloat>(image->width()),
                                               static_cast<CGFloat>(image->height())),
                      CAIRO_EXTEND_NONE, CAIRO_FILTER_BILINEAR);
  cairo_set_source(cr, source.pattern);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
  return context;
}

// ---- Moving off shared pixels ----

bool CGContext::drawingMovable() const {
  if (!saved_.empty() || !layers_.empty()) return false;
  cairo_rectangle_list_t* clip = clipInPixels(cr_);
  const bool wholePixels = clip->status == CAIRO_STATUS_SUCCESS;
  cairo_rectangle_list_destroy(clip);
  return wholePixels;
}

cairo_t* CGContext::cr() {
  // Whatever draws next may leave the alpha bytes of an opaque bitmap unset.
  alphaSet_ = false;
  if (pixels_.use_count() <= 1) return cr_;
  // A snapshot still holds the pixels: go on drawing on a copy of them. The
  // snapshot was taken with nothing saved and no layer open (see makeImage),
  // and every change since begins here, so what drawing goes on with is the
  // transform, line width, anti-aliasing, a clip of whole pixels and the
  // path being built; colours, operators and fill rules are set per call.
  auto pixels = allocatePixels(width_ * height_, false);
  if (!pixels) throw std::bad_alloc();
  std::memcpy(pixels.get(), pixels_.get(), width_ * height_ * 4);
  cairo_surface_t* surface = createSurface(pixels.get(), width_, height_, opaque_);
  cairo_t* next = cairo_create(surface);
  useTextOptions(next);
  cairo_set_line_width(next, cairo_get_line_width(cr_));
  cairo_set_antialias(next, cairo_get_antialias(cr_));
  cairo_rectangle_list_t* clip = clipInPixels(cr_);
  if (clip->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      cairo_rectangle(next, r.x, r.y, r.width, r.height);
    }
    if (clip->num_rectangles == 0) cairo_rectangle(next, 0, 0, 0, 0);
    cairo_clip(next);
  }
  cairo_rectangle_list_destroy(clip);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr_, &matrix);
  cairo_identity_matrix(cr_);
  cairo_path_t* path = cairo_copy_path(cr_);
  if (path->status == CAIRO_STATUS_SUCCESS) cairo_append_path(next, path);
  cairo_path_destroy(path);
  cairo_set_matrix(next, &matrix);
  cairo_destroy(cr_);
  cairo_surface_finish(surface_);
  cairo_surface_destroy(surface_);
  cr_ = next;
  surface_ = surface;
  pixels_ = std::move(pixels);
  return cr_;
}

// ---- State ----

void CGContext::setFillColor(CGColorRGBA color) { state_.fill = clampColor(color); }
void CGContext::setStrokeColor(CGColorRGBA color) { state_.stroke = clampColor(color); }
CGColorRGBA CGContext::fillColor() const { return state_.fill; }
void CGContext::setLineWidth(CGFloat width) {
  if (std::isfinite(width) && width >= 0) cairo_set_line_width(cr(), width);
}
void CGContext::setAlpha(CGFloat alpha) { state_.alpha = clampUnit(alpha); }
CGFloat CGContext::alpha() const { return state_.alpha; }
void CGContext::setInterpolationQuality(CGInterpolationQuality quality) { state_.interpolation = quality; }
void CGContext::setShouldAntialias(bool antialias) {
  cairo_set_antialias(cr(), antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CGContext::useColor(const CGColorRGBA& c) { cairo_set_source_rgba(cr(), c.r, c.g, c.b, c.a * state_.alpha); }

bool CGContext::finiteRect(CGRect r) const {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}

void CGContext::saveGState() {
  cairo_save(cr());
  saved_.push_back(state_);
}

void CGContext::restoreGState() {
  if (saved_.empty()) return;
  cairo_restore(cr());
  state_ = saved_.back();
  saved_.pop_back();
}

void CGContext::beginTransparencyLayer() {
  saveGState();
  layers_.push_back(state_);
  state_.alpha = 1;
  cairo_push_group(cr());
}

void CGContext::endTransparencyLayer() {
  if (layers_.empty()) return;
  const GState outer = layers_.back();
  layers_.pop_back();
  cairo_pop_group_to_source(cr());
  cairo_paint_with_alpha(cr(), outer.alpha);
  restoreGState();
}

// ---- Transform ----

void CGContext::translateCTM(CGFloat tx, CGFloat ty) { concatCTM(CGAffineTransformMakeTranslation(tx, ty)); }
void CGContext::scaleCTM(CGFloat sx, CGFloat sy) { concatCTM(CGAffineTransformMakeScale(sx, sy)); }
void CGContext::rotateCTM(CGFloat angle) { concatCTM(CGAffineTransformMakeRotation(angle)); }
void CGContext::concatCTM(CGAffineTransform t) {
  cairo_matrix_t m = toCairo(t);
  cairo_matrix_t check = m;
  if (!std::isfinite(t.a) || !std::isfinite(t.b) || !std::isfinite(t.c) || !std::isfinite(t.d) ||
      !std::isfinite(t.tx) || !std::isfinite(t.ty) || cairo_matrix_invert(&check) != CAIRO_STATUS_SUCCESS) {
    // A transform that flattens space: nothing drawn from here on shows (the
    // drawing library would otherwise stop drawing for good).
    cairo_new_path(cr());
    cairo_rectangle(cr(), 0, 0, 0, 0);
    cairo_clip(cr());
    return;
  }
  cairo_transform(cr(), &m);
}

CGAffineTransform CGContext::getCTM() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// ---- Rectangles and paths ----

void CGContext::fillRect(CGRect rect) {
  cairo_new_path(cr());
  addRect(rect);
  fillPath();
}

void CGContext::strokeRect(CGRect rect) {
  cairo_new_path(cr());
  addRect(rect);
  strokePath();
}

void CGContext::clearRect(CGRect rect) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect) || CGRectIsEmpty(rect)) return;
  cairo_save(cr());
  cairo_new_path(cr());
  cairo_rectangle(cr(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_set_operator(cr(), CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr());
  cairo_restore(cr());
}

void CGContext::fillEllipseInRect(CGRect rect) {
  cairo_new_path(cr());
  addEllipseInRect(rect);
  fillPath();
}

void CGContext::beginPath() { cairo_new_path(cr()); }
void CGContext::moveToPoint(CGFloat x, CGFloat y) { cairo_move_to(cr(), x, y); }
void CGContext::addLineToPoint(CGFloat x, CGFloat y) {
  if (cairo_has_current_point(cr())) {
    cairo_line_to(cr(), x, y);
  } else {
    cairo_move_to(cr(), x, y);
  }
}

void CGContext::addRect(CGRect rect) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect)) return;
  cairo_rectangle(cr(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void CGContext::addRoundedRect(CGRect rect, CGFloat radius) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect)) return;
  radius = std::min({radius, rect.size.width / 2, rect.size.height / 2});
  if (!(radius > 0)) {
    addRect(rect);
    return;
  }
  const double x0 = rect.origin.x, y0 = rect.origin.y;
  const double x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
  constexpr double pi = std::numbers::pi;
  cairo_new_sub_path(cr());
  cairo_arc(cr(), x1 - radius, y0 + radius, radius, -pi / 2, 0);
  cairo_arc(cr(), x1 - radius, y1 - radius, radius, 0, pi / 2);
  cairo_arc(cr(), x0 + radius, y1 - radius, radius, pi / 2, pi);
  cairo_arc(cr(), x0 + radius, y0 + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr());
}

void CGContext::addEllipseInRect(CGRect rect) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect) || CGRectIsEmpty(rect)) return;
  cairo_save(cr());
  cairo_translate(cr(), rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
  cairo_scale(cr(), rect.size.width / 2, rect.size.height / 2);
  cairo_new_sub_path(cr());
  cairo_arc(cr(), 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr());
  cairo_restore(cr());
}

void CGContext::addArc(CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise) {
  if (!(radius >= 0) || !std::isfinite(radius)) return;
  if (clockwise) {
    cairo_arc(cr(), x, y, radius, startAngle, endAngle);
  } else {
    cairo_arc_negative(cr(), x, y, radius, startAngle, endAngle);
  }
}

void CGContext::addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (!(radius >= 0) || !std::isfinite(radius)) return;
  if (!cairo_has_current_point(cr())) {
    cairo_move_to(cr(), x1, y1);
    return;
  }
  double x0 = 0;
  double y0 = 0;
  cairo_get_current_point(cr(), &x0, &y0);
  // Unit vectors from the corner (x1, y1) to either neighbour.
  const double ax = x0 - x1, ay = y0 - y1;
  const double bx = x2 - x1, by = y2 - y1;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  const double cross = ax * by - ay * bx;
  if (radius == 0 || la == 0 || lb == 0 || std::abs(cross) <= 1e-12 * la * lb) {
    cairo_line_to(cr(), x1, y1);
    return;
  }
  const double ux = ax / la, uy = ay / la;
  const double vx = bx / lb, vy = by / lb;
  const double angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
  // The tangent points lie this far from the corner; the centre on the
  // bisector.
  const double along = radius / std::tan(angle / 2);
  const double toCentre = radius / std::sin(angle / 2);
  const double sx = ux + vx, sy = uy + vy;
  const double ls = std::hypot(sx, sy);
  const double cx = x1 + sx / ls * toCentre, cy = y1 + sy / ls * toCentre;
  const double t1x = x1 + ux * along, t1y = y1 + uy * along;
  const double t2x = x1 + vx * along, t2y = y1 + vy * along;
  const double start = std::atan2(t1y - cy, t1x - cx);
  const double end = std::atan2(t2y - cy, t2x - cx);
  cairo_line_to(cr(), t1x, t1y);
  // The arc between the tangent points is always the shorter one.
  double sweep = end - start;
  while (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
  while (sweep <= -std::numbers::pi) sweep += 2 * std::numbers::pi;
  if (sweep >= 0) {
    cairo_arc(cr(), cx, cy, radius, start, start + sweep);
  } else {
    cairo_arc_negative(cr(), cx, cy, radius, start, start + sweep);
  }
}

void CGContext::closePath() { cairo_close_path(cr()); }

void CGContext::fillPath() {
  cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
  useColor(state_.fill);
  cairo_fill(cr());
}

void CGContext::eoFillPath() {
  cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_EVEN_ODD);
  useColor(state_.fill);
  cairo_fill(cr());
  cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
}

void CGContext::strokePath() {
  useColor(state_.stroke);
  cairo_stroke(cr());
}

void CGContext::clip() {
  cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr());
}

void CGContext::clipToRect(CGRect rect) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect)) rect = CGRectZero;
  cairo_new_path(cr());
  cairo_rectangle(cr(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_clip(cr());
}

// ---- Images ----

void CGContext::drawImage(CGRect rect, const CGImageRef& image) {
  if (!image) return;
  drawImage(rect, image,
            CGRectMake(0, 0, static_cast<CGFloat>(image->width()), static_cast<CGFloat>(image->height())));
}

void CGContext::drawImage(CGRect rect, const CGImageRef& image, CGRect sourceRect) {
  if (!image) return;
  rect = CGRectStandardize(rect);
  sourceRect = CGRectIntersection(CGRectStandardize(sourceRect),
                                  CGRectMake(0, 0, static_cast<CGFloat>(image->width()),
                                             static_cast<CGFloat>(image->height())));
  if (!finiteRect(rect) || CGRectIsEmpty(rect) || !finiteRect(sourceRect) || CGRectIsEmpty(sourceRect)) return;
  ImagePattern source(rect, *image, sourceRect, CAIRO_EXTEND_PAD,
                      state_.interpolation == CGInterpolationQuality::None ? CAIRO_FILTER_NEAREST
                                                                           : CAIRO_FILTER_BILINEAR);
  cairo_new_path(cr());
  cairo_rectangle(cr(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_set_source(cr(), source.pattern);
  if (state_.alpha < 1) {
    cairo_save(cr());
    cairo_clip(cr());
    cairo_paint_with_alpha(cr(), state_.alpha);
    cairo_restore(cr());
    cairo_new_path(cr());
  } else {
    cairo_fill(cr());
  }
}

// ---- Text ----

CGFloat CGContext::showTextAtPoint(CGFloat x, CGFloat y, std::string_view text, const UIFont& font) {
  const double size = font.pointSize();
  const auto typeface = CGFont::systemFont();
  if (!typeface || !(size > 0) || !std::isfinite(size)) return x + TextMetrics::widthOfString(text, font);
  CGFloat width = 0;
  const std::vector<TextGlyph> glyphs = TextMetrics::glyphRun(text, font, &width);
  cairo_save(cr());
  cairo_set_font_face(cr(), typeface->cairoFace(font.isBold()));
  useColor(state_.fill);
  // Glyphs of equal squeeze go out together; a run ends where it changes.
  std::vector<cairo_glyph_t> run;
  double runSqueeze = 1;
  const auto flush = [&] {
    if (run.empty()) return;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, size * runSqueeze, 0, font.isItalic() ? -kItalicSlant * size : 0, size, 0, 0);
    cairo_set_font_matrix(cr(), &matrix);
    // Glyph positions are in user space, independent of the font matrix.
    cairo_show_glyphs(cr(), run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  for (const TextGlyph& glyph : glyphs) {
    if (glyph.squeeze != runSqueeze) {
      flush();
      runSqueeze = glyph.squeeze;
    }
    run.push_back({glyph.index, x + glyph.x, y + glyph.y});
  }
  flush();
  cairo_restore(cr());
  return x + width;
}

// ---- Pixels ----

CGImageRef CGContext::makeImage() const {
  cairo_surface_flush(surface_);
  const std::size_t count = width_ * height_;
  // Snapshots taken since the last change share the pixels already (their
  // alpha bytes set).
  if (pixels_.use_count() > 1) return CGImage::createWithPremultipliedPixels(width_, height_, pixels_);
  std::shared_ptr<std::uint32_t> pixels = pixels_;
  if (!drawingMovable()) {
    pixels = allocatePixels(count, false);
    if (!pixels) throw std::bad_alloc();
    std::memcpy(pixels.get(), pixels_.get(), count * 4);
  }
  if (opaque_ && !alphaSet_) {
    // The surface leaves the alpha byte of an opaque bitmap undefined.
    std::uint32_t* words = pixels.get();
    for (std::size_t i = 0; i < count; ++i) words[i] |= 0xff000000u;
  }
  return CGImage::createWithPremultipliedPixels(width_, height_, std::move(pixels));
}

}  // namespace kelvo
