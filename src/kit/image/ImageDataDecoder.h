// Turns downloaded picture bytes into an image: WebP first (the form the
// photo download service asks for), else the platform's decoders (JPEG,
// PNG). Stateless; any thread (the image views decode on global queues).
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class UIImage;

namespace ImageDataDecoder {

// Null when the bytes are no picture.
std::shared_ptr<UIImage> decode(const Bytes& data);

}  // namespace ImageDataDecoder
}  // namespace kelvo
