// The RGBA buffer and the measured size of an image as both quality
// evaluators take them. Internal to the evaluators.
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class UIImage;

struct KXImagePlane {
  Bytes rgba;
  int width = 0;
  int height = 0;
};

// The image's premultiplied RGBA bytes with its point size truncated, each
// side capped at the bitmap's. Empty for a null image.
KXImagePlane imagePlaneOfImage(const std::shared_ptr<UIImage>& image);

}  // namespace kelvo
