// The raw pixels of an image as the photo quality kit reads them. Stateless;
// any thread (images are immutable).
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class UIImage;

// The image's bitmap at its own pixel size, unrotated (the orientation and the
// scale are ignored): width × height × 4 bytes, rows top first with no gaps,
// each pixel R, G, B, A with the colour premultiplied by alpha, c·a/255
// rounded to the nearest integer. The bitmap is read directly, never drawn, so
// no sample is interpolated. Empty for a null image.
Bytes pixelsRGBAsBytes(const std::shared_ptr<UIImage>& image);

}  // namespace kelvo
