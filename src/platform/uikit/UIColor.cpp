#include "platform/uikit/UIColor.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

UIColor UIColor::colorWithRed(double red, double green, double blue, double alpha) {
  UIColor c;
  c.r_ = clamp01(red);
  c.g_ = clamp01(green);
  c.b_ = clamp01(blue);
  c.a_ = clamp01(alpha);
  return c;
}

UIColor UIColor::colorWithWhite(double white, double alpha) { return colorWithRed(white, white, white, alpha); }

UIColor UIColor::colorWithHue(double hue, double saturation, double brightness, double alpha) {
  const double h = clamp01(hue) * 6;
  const double s = clamp01(saturation);
  const double v = clamp01(brightness);
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return colorWithRed(v, t, p, alpha);
    case 1: return colorWithRed(q, v, p, alpha);
    case 2: return colorWithRed(p, v, t, alpha);
    case 3: return colorWithRed(p, q, v, alpha);
    case 4: return colorWithRed(t, p, v, alpha);
    default: return colorWithRed(v, p, q, alpha);
  }
}

UIColor UIColor::colorWithAlphaComponent(double alpha) const {
  return colorWithRed(r_, g_, b_, alpha);
}

bool UIColor::getRed(double* red, double* green, double* blue, double* alpha) const {
  if (red) *red = r_;
  if (green) *green = g_;
  if (blue) *blue = b_;
  if (alpha) *alpha = a_;
  return true;
}

bool UIColor::getHue(double* hue, double* saturation, double* brightness, double* alpha) const {
  const double maxC = std::max({r_, g_, b_});
  const double minC = std::min({r_, g_, b_});
  const double delta = maxC - minC;
  double h = 0;
  if (delta > 0) {
    if (maxC == r_) {
      h = std::fmod((g_ - b_) / delta, 6.0);
    } else if (maxC == g_) {
      h = (b_ - r_) / delta + 2;
    } else {
      h = (r_ - g_) / delta + 4;
    }
    h /= 6;
    if (h < 0) h += 1;
  }
  if (hue) *hue = h;
  if (saturation) *saturation = maxC > 0 ? delta / maxC : 0;
  if (brightness) *brightness = maxC;
  if (alpha) *alpha = a_;
  return true;
}

bool UIColor::getWhite(double* white, double* alpha) const {
  if (r_ != g_ || g_ != b_) return false;
  if (white) *white = r_;
  if (alpha) *alpha = a_;
  return true;
}

}  // namespace kelvo
