/*
 * Adds the brightness to red, green and blue of each whole RGBA pixel, leaving alpha, trailing
 * partial pixels and overflow unclamped.
 */
#include "platform/uikit/BrightnessImageFilter.h"

#include <cstddef>

namespace kelvo {

void BrightnessImageFilter::apply(std::vector<float>& rgba) const {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) rgba[i + c] += brightness_;
  }
}

}  // namespace kelvo
