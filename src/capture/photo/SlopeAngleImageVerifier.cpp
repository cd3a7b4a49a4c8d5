/*
 * Turns an image's measured skew, read under a caller-supplied orientation, into the opposite
 * rotation in radians, and drops any skew beyond 45 degrees either way.
 */
#include "capture/photo/SlopeAngleImageVerifier.h"

#include <numbers>

#include "capture/photo/KXSlopeAngleEvaluator.h"

namespace kelvo {

double SlopeAngleImageVerifier::verifySlopeAngleOfImage(const std::shared_ptr<UIImage>& image,
                                                        UIImageOrientation orientation) {
  if (!image) return 0;
  // The bitmap is rewrapped so that the evaluator reads it under the caller's orientation rather
  // than the image's own.
  auto tagged = UIImage::imageWithCGImage(image->CGImage(), image->scale(), orientation);
  return rotationWithangle(KXSlopeAngleEvaluator::slopeAngleOfImage(tagged));
}

double SlopeAngleImageVerifier::rotationWithangle(std::int64_t degrees) {
  if (degrees < -45 || degrees > 45) return 0;
  return -static_cast<double>(degrees) * std::numbers::pi / 180;
}

}  // namespace kelvo
