// Rectangles in a bitmap's pixels, as cutting images takes them. Stateless;
// any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "platform/uikit/Geometry.h"

namespace kelvo {

// `rect` grown to whole pixels and clipped to a bitmap of width × height
// pixels, as the platform cuts images; nullopt when nothing of the bitmap is
// left or the rect is not finite.
inline std::optional<CGRect> CGRectIntegralInBitmap(CGRect rect, std::size_t width, std::size_t height) {
  rect = CGRectStandardize(rect);
  if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width) ||
      !std::isfinite(rect.size.height)) {
    return std::nullopt;
  }
  const double x0 = std::max(0.0, std::floor(rect.origin.x));
  const double y0 = std::max(0.0, std::floor(rect.origin.y));
  const double x1 = std::min(static_cast<double>(width), std::ceil(CGRectGetMaxX(rect)));
  const double y1 = std::min(static_cast<double>(height), std::ceil(CGRectGetMaxY(rect)));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace kelvo
