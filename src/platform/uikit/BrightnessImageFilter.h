// The brightness stage: adds `brightness` to each colour channel. 0 (the
// default) leaves the picture as it is. Any one thread at a time.
#pragma once

#include "platform/uikit/ImageFilter.h"

namespace kelvo {

class BrightnessImageFilter : public ImageFilter {
 public:
  float brightness() const { return brightness_; }
  void setBrightness(float brightness) { brightness_ = brightness; }
  void apply(std::vector<float>& rgba) const override;

 private:
  float brightness_ = 0;
};

}  // namespace kelvo
