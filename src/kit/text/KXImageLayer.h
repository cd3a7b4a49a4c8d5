// The layer that shows one inline picture of a rich text over its box, the
// picture stretched to fill it. Made and dropped by the rich text view on
// every placing pass. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/CALayer.h"

namespace kelvo {

struct KXRemixImage;

class KXImageLayer : public CALayer {
 public:
  // A clear layer with the picture's frame and image.
  static std::shared_ptr<KXImageLayer> layerWithImage(const std::shared_ptr<KXRemixImage>& image);

  const std::shared_ptr<KXRemixImage>& image() const { return image_; }

 private:
  std::shared_ptr<KXRemixImage> image_;
};

}  // namespace kelvo
