#include "platform/uikit/CGContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>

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

}  // namespace

CGContext::CGContext(std::size_t width, std::size_t height, CGFloat scale, bool opaque, bool cleared)
    : width_(width), height_(height), scale_(scale), opaque_(opaque) {
  const cairo_format_t format = opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  const int stride = cairo_format_stride_for_width(format, static_cast<int>(width));
  const std::size_t bytes = static_cast<std::size_t>(stride) * height;
  // A bitmap about to be covered whole is not cleared first; fresh memory
  // from calloc is clear already, without a pass over it.
  pixels_ = static_cast<unsigned char*>(cleared ? std::calloc(bytes, 1) : std::malloc(bytes));
  surface_ = pixels_ ? cairo_image_surface_create_for_data(pixels_, format, static_cast<int>(width),
                                                           static_cast<int>(height), stride)
                     : cairo_image_surface_create(format, 0, 0);
  cr_ = cairo_create(surface_);
  cairo_scale(cr_, scale, scale);
  cairo_set_line_width(cr_, 1);
  cairo_font_options_t* options = cairo_font_options_create();
  // Glyph outlines as designed, so that the same text draws the same pixels
  // whatever the hinting settings of the machine are.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
}

CGContext::~CGContext() {
  cairo_destroy(cr_);
  cairo_surface_finish(surface_);
  cairo_surface_destroy(surface_);
  std::free(pixels_);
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

// ---- State ----

void CGContext::setFillColor(CGColorRGBA color) { state_.fill = clampColor(color); }
void CGContext::setStrokeColor(CGColorRGBA color) { state_.stroke = clampColor(color); }
CGColorRGBA CGContext::fillColor() const { return state_.fill; }
void CGContext::setLineWidth(CGFloat width) {
  if (std::isfinite(width) && width >= 0) cairo_set_line_width(cr_, width);
}
void CGContext::setAlpha(CGFloat alpha) { state_.alpha = clampUnit(alpha); }
CGFloat CGContext::alpha() const { return state_.alpha; }
void CGContext::setInterpolationQuality(CGInterpolationQuality quality) { state_.interpolation = quality; }
void CGContext::setShouldAntialias(bool antialias) {
  cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CGContext::useColor(const CGColorRGBA& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * state_.alpha); }

bool CGContext::finiteRect(CGRect r) const {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}

void CGContext::saveGState() {
  cairo_save(cr_);
  saved_.push_back(state_);
}

void CGContext::restoreGState() {
  if (saved_.empty()) return;
  cairo_restore(cr_);
  state_ = saved_.back();
  saved_.pop_back();
}

void CGContext::beginTransparencyLayer() {
  saveGState();
  layers_.push_back(state_);
  state_.alpha = 1;
  cairo_push_group(cr_);
}

void CGContext::endTransparencyLayer() {
  if (layers_.empty()) return;
  const GState outer = layers_.back();
  layers_.pop_back();
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, outer.alpha);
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
    cairo_new_path(cr_);
    cairo_rectangle(cr_, 0, 0, 0, 0);
    cairo_clip(cr_);
    return;
  }
  cairo_transform(cr_, &m);
}

CGAffineTransform CGContext::getCTM() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// ---- Rectangles and paths ----

void CGContext::fillRect(CGRect rect) {
  cairo_new_path(cr_);
  addRect(rect);
  fillPath();
}

void CGContext::strokeRect(CGRect rect) {
  cairo_new_path(cr_);
  addRect(rect);
  strokePath();
}

void CGContext::clearRect(CGRect rect) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect) || CGRectIsEmpty(rect)) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void CGContext::fillEllipseInRect(CGRect rect) {
  cairo_new_path(cr_);
  addEllipseInRect(rect);
  fillPath();
}

void CGContext::beginPath() { cairo_new_path(cr_); }
void CGContext::moveToPoint(CGFloat x, CGFloat y) { cairo_move_to(cr_, x, y); }
void CGContext::addLineToPoint(CGFloat x, CGFloat y) {
  if (cairo_has_current_point(cr_)) {
    cairo_line_to(cr_, x, y);
  } else {
    cairo_move_to(cr_, x, y);
  }
}

void CGContext::addRect(CGRect rect) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect)) return;
  cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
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
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x1 - radius, y0 + radius, radius, -pi / 2, 0);
  cairo_arc(cr_, x1 - radius, y1 - radius, radius, 0, pi / 2);
  cairo_arc(cr_, x0 + radius, y1 - radius, radius, pi / 2, pi);
  cairo_arc(cr_, x0 + radius, y0 + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr_);
}

void CGContext::addEllipseInRect(CGRect rect) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect) || CGRectIsEmpty(rect)) return;
  cairo_save(cr_);
  cairo_translate(cr_, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
  cairo_scale(cr_, rect.size.width / 2, rect.size.height / 2);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
  cairo_restore(cr_);
}

void CGContext::addArc(CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise) {
  if (!(radius >= 0) || !std::isfinite(radius)) return;
  if (clockwise) {
    cairo_arc(cr_, x, y, radius, startAngle, endAngle);
  } else {
    cairo_arc_negative(cr_, x, y, radius, startAngle, endAngle);
  }
}

void CGContext::addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (!(radius >= 0) || !std::isfinite(radius)) return;
  if (!cairo_has_current_point(cr_)) {
    cairo_move_to(cr_, x1, y1);
    return;
  }
  double x0 = 0;
  double y0 = 0;
  cairo_get_current_point(cr_, &x0, &y0);
  // Unit vectors from the corner (x1, y1) to either neighbour.
  const double ax = x0 - x1, ay = y0 - y1;
  const double bx = x2 - x1, by = y2 - y1;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  const double cross = ax * by - ay * bx;
  if (radius == 0 || la == 0 || lb == 0 || std::abs(cross) <= 1e-12 * la * lb) {
    cairo_line_to(cr_, x1, y1);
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
  cairo_line_to(cr_, t1x, t1y);
  // The arc between the tangent points is always the shorter one.
  double sweep = end - start;
  while (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
  while (sweep <= -std::numbers::pi) sweep += 2 * std::numbers::pi;
  if (sweep >= 0) {
    cairo_arc(cr_, cx, cy, radius, start, start + sweep);
  } else {
    cairo_arc_negative(cr_, cx, cy, radius, start, start + sweep);
  }
}

void CGContext::closePath() { cairo_close_path(cr_); }

void CGContext::fillPath() {
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  useColor(state_.fill);
  cairo_fill(cr_);
}

void CGContext::eoFillPath() {
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  useColor(state_.fill);
  cairo_fill(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CGContext::strokePath() {
  useColor(state_.stroke);
  cairo_stroke(cr_);
}

void CGContext::clip() {
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr_);
}

void CGContext::clipToRect(CGRect rect) {
  rect = CGRectStandardize(rect);
  if (!finiteRect(rect)) rect = CGRectZero;
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_clip(cr_);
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
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_set_source(cr_, source.pattern);
  if (state_.alpha < 1) {
    cairo_save(cr_);
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, state_.alpha);
    cairo_restore(cr_);
    cairo_new_path(cr_);
  } else {
    cairo_fill(cr_);
  }
}

// ---- Text ----

CGFloat CGContext::showTextAtPoint(CGFloat x, CGFloat y, std::string_view text, const UIFont& font) {
  const double size = font.pointSize();
  const auto typeface = CGFont::systemFont();
  if (!typeface || !(size > 0) || !std::isfinite(size)) return x + TextMetrics::widthOfString(text, font);
  CGFloat width = 0;
  const std::vector<TextGlyph> glyphs = TextMetrics::glyphRun(text, font, &width);
  cairo_save(cr_);
  cairo_set_font_face(cr_, typeface->cairoFace(font.isBold()));
  useColor(state_.fill);
  // Glyphs of equal squeeze go out together; a run ends where it changes.
  std::vector<cairo_glyph_t> run;
  double runSqueeze = 1;
  const auto flush = [&] {
    if (run.empty()) return;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, size * runSqueeze, 0, font.isItalic() ? -kItalicSlant * size : 0, size, 0, 0);
    cairo_set_font_matrix(cr_, &matrix);
    // Glyph positions are in user space, independent of the font matrix.
    cairo_show_glyphs(cr_, run.data(), static_cast<int>(run.size()));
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
  cairo_restore(cr_);
  return x + width;
}

// ---- Pixels ----

CGImageRef CGContext::makeImage() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  Bytes rgba(width_ * height_ * 4);
  std::uint8_t* out = rgba.data();
  if (opaque_) {
    // No alpha to divide by: a plain reordering of bytes, which vectorises.
    for (std::size_t y = 0; y < height_; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * static_cast<std::size_t>(stride));
      for (std::size_t x = 0; x < width_; ++x, out += 4) {
        const std::uint32_t p = row[x];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = 255;
      }
    }
    return CGImage::create(width_, height_, std::move(rgba));
  }
  for (std::size_t y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * static_cast<std::size_t>(stride));
    for (std::size_t x = 0; x < width_; ++x, out += 4) {
      const std::uint32_t p = row[x];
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
  }
  return CGImage::create(width_, height_, std::move(rgba));
}

}  // namespace kelvo
