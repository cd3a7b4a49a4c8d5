// Decoding of WebP pictures (the "?webp" forms of downloaded photos) into the
// platform image type, through libwebp. Stateless functions; any thread (the
// image views decode on a global queue).
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

struct WebPDecoderConfig;  // libwebp's, from <webp/decode.h>

namespace kelvo {

class UIImage;

namespace ImageWebp {

// The picture at scale 1, or null when the bytes are not a decodable WebP
// picture (garbage, cut short, empty) or would be larger than
// CGImage::kMaxPixels (checked before decoding). Decodes multi-threaded.
std::shared_ptr<UIImage> imageWithWebPData(const Bytes& data);
// The same with the caller's decoder configuration (its options: scaling,
// cropping, threads). Its output colour space is set to straight RGBA, the
// form of the platform bitmap; the picture's size is that of the decoded
// pixels, so the scaled size when scaling is asked for.
std::shared_ptr<UIImage> imageWithWebPData(const Bytes& data, WebPDecoderConfig& config);

}  // namespace ImageWebp
}  // namespace kelvo
