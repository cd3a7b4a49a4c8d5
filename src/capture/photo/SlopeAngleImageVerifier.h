// The rotation with which the crop screen opens a fresh photo, so that its
// text lines start out level: the measured skew turned back. Class
// operations only; no state. Any thread (the camera screen calls it on the
// main queue).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIImage.h"

namespace kelvo {

class SlopeAngleImageVerifier {
 public:
  SlopeAngleImageVerifier() = delete;

  // Reads the image's bitmap, at the image's scale, as tagged with
  // `orientation` (how the caller says the bitmap stands: for a photo just
  // taken, Down when the phone was held landscape-right, else Up; for an album
  // photo its own orientation), measures its skew and returns
  // rotationWithangle of it, in radians. 0 for a null image.
  static double verifySlopeAngleOfImage(const std::shared_ptr<UIImage>& image, UIImageOrientation orientation);
  // −degrees·π/180 for a skew of −45..45 degrees, else 0: 30 gives −0.5236.
  static double rotationWithangle(std::int64_t degrees);
};

}  // namespace kelvo
