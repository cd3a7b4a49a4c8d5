/*
 * Builds the layer for one inline picture: it keeps the picture, takes the picture's frame and
 * image, and stretches the image to fill that frame.
 */
#include "kit/text/KXImageLayer.h"

#include "kit/text/KXRemixImage.h"

namespace kelvo {

std::shared_ptr<KXImageLayer> KXImageLayer::layerWithImage(const std::shared_ptr<KXRemixImage>& image) {
  auto layer = std::make_shared<KXImageLayer>();
  layer->image_ = image;
  layer->setFrame(image->frame);
  layer->setContents(image->image);
  layer->setContentsGravity(kCAGravityResize);
  return layer;
}

}  // namespace kelvo
