/*
 * Tries the WebP decoder first and falls back to the platform decoder only when the WebP decoder
 * returns null.
 */
#include "kit/image/ImageDataDecoder.h"

#include "foundation/data/ImageWebp.h"
#include "platform/uikit/UIImage.h"

namespace kelvo::ImageDataDecoder {

std::shared_ptr<UIImage> decode(const Bytes& data) {
  if (auto webp = ImageWebp::imageWithWebPData(data)) return webp;
  return UIImage::imageWithData(data);
}

}  // namespace kelvo::ImageDataDecoder
