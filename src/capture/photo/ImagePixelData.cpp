#include "capture/photo/ImagePixelData.h"

#include <cstddef>
#include <cstdint>

#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

Bytes pixelsRGBAsBytes(const std::shared_ptr<UIImage>& image) {
  if (!image || !image->CGImage()) return {};
  Bytes pixels = image->CGImage()->bytes();
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned alpha = pixels[i + 3];
    if (alpha == 255) continue;
    // c·a/255 never lies halfway between two integers, so +127 rounds it.
    for (std::size_t c = i; c < i + 3; ++c) pixels[c] = static_cast<std::uint8_t>((pixels[c] * alpha + 127) / 255);
  }
  return pixels;
}

}  // namespace kelvo
