// The contrast stage: each colour channel becomes (c − 0.5) × contrast + 0.5.
// Contrast 1 (the default) leaves the picture as it is. Any one thread at a
// time.
#pragma once

#include "platform/uikit/ImageFilter.h"

namespace kelvo {

class ContrastImageFilter : public ImageFilter {
 public:
  float contrast() const { return contrast_; }
  void setContrast(float contrast) { contrast_ = contrast; }
  void apply(std::vector<float>& rgba) const override;

 private:
  float contrast_ = 1;
};

}  // namespace kelvo
