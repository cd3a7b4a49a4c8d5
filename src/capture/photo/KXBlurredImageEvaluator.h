// The blur score of a photo, 0..100 (higher is sharper), from the photo
// quality kit over the image's green channel. Class operation only; no state,
// any thread.
#pragma once

#include <memory>

namespace kelvo {

class UIImage;

class KXBlurredImageEvaluator {
 public:
  KXBlurredImageEvaluator() = delete;

  // Measures the bitmap unrotated with the image's size in points (truncated)
  // as its width and height, so the image should be of scale 1 and upright.
  // A side larger than the bitmap's is taken at the bitmap's, so nothing past
  // the pixels is read. 0 for a null image.
  static int blurScoreOfImage(const std::shared_ptr<UIImage>& image);
};

}  // namespace kelvo
