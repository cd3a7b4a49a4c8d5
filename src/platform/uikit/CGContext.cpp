#include "platform/uikit/CGContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvo {
namespace {

std::uint8_t toByte(double unit) { return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

double clampUnit(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

bool isFinite(CGRect r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}

}  // namespace

CGContext::CGContext(std::size_t width, std::size_t height, CGFloat scale, bool opaque)
    : width_(width),
      height_(height),
      scale_(scale),
      opaque_(opaque),
      pixels_(width * height * 4, 0),
      state_{CGAffineTransformMakeScale(scale, scale), CGColorRGBA{}} {
  if (opaque_) {
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  }
}

std::shared_ptr<CGContext> CGContext::createBitmap(std::size_t widthPx, std::size_t heightPx, CGFloat scale,
                                                   bool opaque) {
  if (widthPx == 0 || heightPx == 0 || widthPx > CGImage::kMaxPixels / heightPx) return nullptr;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  return std::shared_ptr<CGContext>(new CGContext(widthPx, heightPx, scale, opaque));
}

void CGContext::setFillColor(CGColorRGBA color) {
  state_.fill = {clampUnit(color.r), clampUnit(color.g), clampUnit(color.b), clampUnit(color.a)};
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) { state_.ctm = CGAffineTransformTranslate(state_.ctm, tx, ty); }
void CGContext::scaleCTM(CGFloat sx, CGFloat sy) { state_.ctm = CGAffineTransformScale(state_.ctm, sx, sy); }
void CGContext::rotateCTM(CGFloat angle) { state_.ctm = CGAffineTransformRotate(state_.ctm, angle); }
void CGContext::concatCTM(CGAffineTransform t) { state_.ctm = CGAffineTransformConcat(t, state_.ctm); }

void CGContext::saveGState() { saved_.push_back(state_); }

void CGContext::restoreGState() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

template <typename Paint>
void CGContext::forEachPixelIn(CGRect rect, Paint&& paint) {
  rect = CGRectStandardize(rect);
  if (CGRectIsEmpty(rect) || !isFinite(rect)) return;
  const CGAffineTransform ctm = state_.ctm;
  const double det = ctm.a * ctm.d - ctm.b * ctm.c;
  if (det == 0 || !std::isfinite(det)) return;
  const CGAffineTransform inverse = CGAffineTransformInvert(ctm);
  const CGRect device = CGRectApplyAffineTransform(rect, ctm);
  const double x0 = std::max(0.0, std::floor(CGRectGetMinX(device)));
  const double y0 = std::max(0.0, std::floor(CGRectGetMinY(device)));
  const double x1 = std::min(static_cast<double>(width_), std::ceil(CGRectGetMaxX(device)));
  const double y1 = std::min(static_cast<double>(height_), std::ceil(CGRectGetMaxY(device)));
  if (!(x1 > x0) || !(y1 > y0)) return;
  const double maxX = rect.origin.x + rect.size.width, maxY = rect.origin.y + rect.size.height;
  for (auto py = static_cast<std::size_t>(y0); py < static_cast<std::size_t>(y1); ++py) {
    for (auto px = static_cast<std::size_t>(x0); px < static_cast<std::size_t>(x1); ++px) {
      const CGPoint u = CGPointApplyAffineTransform({px + 0.5, py + 0.5}, inverse);
      if (u.x >= rect.origin.x && u.x < maxX && u.y >= rect.origin.y && u.y < maxY) paint(px, py, u);
    }
  }
}

void CGContext::blend(std::size_t x, std::size_t y, double r, double g, double b, double a) {
  std::uint8_t* p = pixels_.data() + (y * width_ + x) * 4;
  if (a >= 1.0) {
    p[0] = toByte(r);
    p[1] = toByte(g);
    p[2] = toByte(b);
    p[3] = 255;
    return;
  }
  if (a <= 0.0) return;
  const double da = p[3] / 255.0;
  const double keep = da * (1 - a);
  const double oa = a + keep;
  p[0] = toByte((r + p[0] / 255.0 * keep) / oa);
  p[1] = toByte((g + p[1] / 255.0 * keep) / oa);
  p[2] = toByte((b + p[2] / 255.0 * keep) / oa);
  p[3] = toByte(oa);
}

void CGContext::fillRect(CGRect rect) {
  const CGColorRGBA c = state_.fill;
  forEachPixelIn(rect, [&](std::size_t x, std::size_t y, CGPoint) {
    blend(x, y, c.r * c.a, c.g * c.a, c.b * c.a, c.a);
  });
}

void CGContext::drawImage(CGRect rect, const CGImageRef& image) {
  if (!image) return;
  rect = CGRectStandardize(rect);
  const auto w = static_cast<std::ptrdiff_t>(image->width()), h = static_cast<std::ptrdiff_t>(image->height());
  const std::uint8_t* src = image->bytes().data();
  forEachPixelIn(rect, [&](std::size_t x, std::size_t y, CGPoint u) {
    // Source position in pixels, measured between pixel centres.
    const double sx = (u.x - rect.origin.x) / rect.size.width * static_cast<double>(w) - 0.5;
    const double sy = (u.y - rect.origin.y) / rect.size.height * static_cast<double>(h) - 0.5;
    const double fx0 = std::floor(sx), fy0 = std::floor(sy);
    const double fx = sx - fx0, fy = sy - fy0;
    const auto ix = static_cast<std::ptrdiff_t>(fx0), iy = static_cast<std::ptrdiff_t>(fy0);
    double r = 0, g = 0, b = 0, a = 0;
    const auto take = [&](std::ptrdiff_t cx, std::ptrdiff_t cy, double weight) {
      if (weight == 0) return;
      cx = std::clamp<std::ptrdiff_t>(cx, 0, w - 1);
      cy = std::clamp<std::ptrdiff_t>(cy, 0, h - 1);
      const std::uint8_t* p = src + (cy * w + cx) * 4;
      const double pa = p[3] / 255.0 * weight;
      r += p[0] / 255.0 * pa;
      g += p[1] / 255.0 * pa;
      b += p[2] / 255.0 * pa;
      a += pa;
    };
    take(ix, iy, (1 - fx) * (1 - fy));
    take(ix + 1, iy, fx * (1 - fy));
    take(ix, iy + 1, (1 - fx) * fy);
    take(ix + 1, iy + 1, fx * fy);
    blend(x, y, r, g, b, a);
  });
}

CGImageRef CGContext::makeImage() const { return CGImage::create(width_, height_, pixels_); }

}  // namespace kelvo
