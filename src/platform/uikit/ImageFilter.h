// One stage of the CPU image-filter chain: changes the colour channels of a
// picture held as floating-point RGBA (straight alpha, channels 0 to 1 on
// the way in; a stage may leave them outside that range, the pipeline
// clamps once at the end). Alpha is never changed. Held by the pipeline
// and its owner; any one thread at a time.
#pragma once

#include <vector>

namespace kelvo {

class ImageFilter {
 public:
  virtual ~ImageFilter() = default;
  // `rgba`: four floats per pixel.
  virtual void apply(std::vector<float>& rgba) const = 0;
};

}  // namespace kelvo
