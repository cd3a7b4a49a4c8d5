#include "capture/photo/KXImagePlane.h"

#include <algorithm>

#include "capture/photo/ImagePixelData.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

KXImagePlane imagePlaneOfImage(const std::shared_ptr<UIImage>& image) {
  KXImagePlane plane;
  if (!image || !image->CGImage()) return plane;
  plane.rgba = pixelsRGBAsBytes(image);
  // The size in points may exceed the bitmap (a scale below 1, or a sideways
  // orientation): the measures would then read past the buffer.
  const CGSize size = image->size();
  plane.width = std::min(static_cast<int>(size.width), static_cast<int>(image->CGImage()->width()));
  plane.height = std::min(static_cast<int>(size.height), static_cast<int>(image->CGImage()->height()));
  return plane;
}

}  // namespace kelvo
