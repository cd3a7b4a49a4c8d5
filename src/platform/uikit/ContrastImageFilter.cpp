#include "platform/uikit/ContrastImageFilter.h"

#include <cstddef>

namespace kelvo {

void ContrastImageFilter::apply(std::vector<float>& rgba) const {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) rgba[i + c] = (rgba[i + c] - 0.5f) * contrast_ + 0.5f;
  }
}

}  // namespace kelvo
