/*
 * Encodes a photo's image as JPEG off the main thread and hands the bytes back on the main queue,
 * where encode stores them in the photo before calling the caller back.
 */
#include "qa/service/PhotoJpegEncoder.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIImage.h"

namespace kelvo::PhotoJpegEncoder {

void encode(const std::shared_ptr<PhotoSource>& photo, std::function<void()> then) {
  std::shared_ptr<UIImage> image = photo ? photo->image() : nullptr;
  if (!image) {
    // Without an image `then` is still deferred, never run before encode returns.
    dispatchMainAsync(std::move(then));
    return;
  }
  encodeImage(image, [photo, then = std::move(then)](Bytes jpeg) {
    // Empty bytes, from a failed encoding, leave the photo's earlier data in place.
    if (!jpeg.empty()) photo->setData(std::move(jpeg));
    if (then) then();
  });
}

void encodeImage(const std::shared_ptr<UIImage>& image, std::function<void(Bytes jpeg)> then) {
  dispatchGlobalAsync([image, then = std::move(then)]() mutable {
    Bytes jpeg = image ? UIImageJPEGRepresentation(image, kQuality) : Bytes{};
    dispatchMainAsync([jpeg = std::move(jpeg), then = std::move(then)]() mutable {
      if (then) then(std::move(jpeg));
    });
  });
}

}  // namespace kelvo::PhotoJpegEncoder
