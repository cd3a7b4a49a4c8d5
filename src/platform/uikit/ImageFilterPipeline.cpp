/*
 * Turns the source's bytes into floats from 0 to 1, runs each non-null filter over that one buffer
 * in the order added, then packs the result into a new bitmap of the same pixel size. A source not
 * facing up is first redrawn upright. Alpha bytes are copied from the source, not taken from the
 * floats.
 */
#include "platform/uikit/ImageFilterPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/uikit/CGImage.h"
#include "platform/uikit/ImageFilter.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

std::shared_ptr<UIImage> ImageFilterPipeline::process() const {
  if (!source_ || !source_->CGImage()) return nullptr;
  const auto upright =
      source_->imageOrientation() == UIImageOrientation::Up ? source_ : source_->imageByRedrawingUpright();
  if (!upright || !upright->CGImage()) return nullptr;
  const CGImageRef bitmap = upright->CGImage();
  const Bytes& in = bitmap->bytes();
  std::vector<float> channels(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) channels[i] = static_cast<float>(in[i]) / 255.0f;
  for (const auto& filter : filters_) {
    if (filter) filter->apply(channels);
  }
  Bytes out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    // Alpha is never a filter's to change: keep the source byte exactly.
    if (i % 4 == 3) {
      out[i] = in[i];
      continue;
    }
    // A stage's 1.3 clamps to 255, and 0.5 gives lround(127.5) = 128.
    out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
  }
  return UIImage::imageWithCGImage(CGImage::create(bitmap->width(), bitmap->height(), std::move(out)));
}

}  // namespace kelvo
