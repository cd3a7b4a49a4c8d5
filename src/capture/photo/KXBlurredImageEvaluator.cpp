#include "capture/photo/KXBlurredImageEvaluator.h"

#include "capture/photo/KXImagePlane.h"
#include "capture/quality/blur.h"

namespace kelvo {

int KXBlurredImageEvaluator::blurScoreOfImage(const std::shared_ptr<UIImage>& image) {
  const KXImagePlane plane = imagePlaneOfImage(image);
  if (plane.rgba.empty()) return 0;
  return qk::imgBlur(plane.rgba.data(), plane.height, plane.width, 4, 2);
}

}  // namespace kelvo
