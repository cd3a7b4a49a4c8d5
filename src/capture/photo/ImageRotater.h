// Quarter and half turns of an image by its orientation tag alone: the result
// shares the source's bitmap and scale, so nothing is redrawn (the image
// preview's rotate button). Class operations only; no state, any thread.
#pragma once

#include <memory>

namespace kelvo {

class UIImage;

class ImageRotater {
 public:
  ImageRotater() = delete;

  // Each returns null for a null image or one whose orientation is outside
  // the eight known ones. Mirrored orientations stay mirrored.
  static std::shared_ptr<UIImage> rotate90ClockwiseWithImage(const std::shared_ptr<UIImage>& image);
  static std::shared_ptr<UIImage> rotate90CounterClockwiseWithImage(const std::shared_ptr<UIImage>& image);
  static std::shared_ptr<UIImage> rotate180WithImage(const std::shared_ptr<UIImage>& image);
};

}  // namespace kelvo
