// The skew of a photographed page in whole degrees, −45..44, from the photo
// quality kit over the image's green channel: positive when the text lines
// fall towards the right of the bitmap, negative when they rise, 0 when level.
// Class operation only; no state, any thread.
#pragma once

#include <memory>

namespace kelvo {

class UIImage;

class KXSlopeAngleEvaluator {
 public:
  KXSlopeAngleEvaluator() = delete;

  // Measures the bitmap unrotated with the image's size in points (truncated)
  // as its width and height, each at most the bitmap's. 0 for a null image.
  static int slopeAngleOfImage(const std::shared_ptr<UIImage>& image);
};

}  // namespace kelvo
