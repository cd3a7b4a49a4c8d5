/*
 * Sizes an inline picture's box, both for its run delegate and for placing its layer. The width is
 * capped and the height scales with it, a missing side becomes 50, and the box is split evenly
 * about the font's ascender.
 */
#include "kit/text/KXRemixImage.h"

#include <algorithm>

namespace kelvo {

namespace {
constexpr double kDefaultSide = 50;
}

double KXRemixImage::boxHeight(double maxWidth) const {
  if (height <= 0) return kDefaultSide;
  // 400 × 300 with a cap of 200 gives 200 × 150. With an ascender of 14 that splits into an ascent
  // of 82 and a descent of 68.
  return width > maxWidth ? maxWidth / width * height : height;
}

double KXRemixImage::boxWidth(double maxWidth) const {
  if (width <= 0) return kDefaultSide;
  return std::min(width, maxWidth);
}

double KXRemixImage::ascent(double maxWidth) const { return (boxHeight(maxWidth) - fontAscent) / 2 + fontAscent; }

double KXRemixImage::descent(double maxWidth) const { return (boxHeight(maxWidth) - fontAscent) / 2; }

}  // namespace kelvo
