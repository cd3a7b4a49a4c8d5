#include "capture/photo/KXSlopeAngleEvaluator.h"

#include "capture/photo/KXImagePlane.h"
#include "capture/quality/slope_angel.h"

namespace kelvo {

int KXSlopeAngleEvaluator::slopeAngleOfImage(const std::shared_ptr<UIImage>& image) {
  const KXImagePlane plane = imagePlaneOfImage(image);
  if (plane.rgba.empty()) return 0;
  return qk::disAdjustAngel(plane.rgba.data(), plane.height, plane.width, 4, 2);
}

}  // namespace kelvo
