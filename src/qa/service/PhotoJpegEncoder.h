// The JPEG encoding of a photo before it is posted: the picture is encoded
// at quality 0.3 on a global queue, and the bytes are handed back to the
// main queue, where they replace the photo's data. Free function; called on
// the main thread.
#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class PhotoSource;
class UIImage;

namespace PhotoJpegEncoder {

// The quality, as the single-precision value the server's pictures were
// always made with (0.30000001192092896 as a double).
inline constexpr double kQuality = static_cast<double>(0.3F);

// Encodes the photo's image, then on a later turn of the main queue puts
// the bytes in the photo's data (when the encoding gave any) and calls
// `then`. A photo without an image keeps its data; `then` still runs on a
// later turn.
void encode(const std::shared_ptr<PhotoSource>& photo, std::function<void()> then);

// Encodes `image` at kQuality on a global queue and hands the bytes (empty
// when the picture cannot be encoded, or for a null image) to `then` on a
// later turn of the main queue.
void encodeImage(const std::shared_ptr<UIImage>& image, std::function<void(Bytes jpeg)> then);

}  // namespace PhotoJpegEncoder
}  // namespace kelvo
