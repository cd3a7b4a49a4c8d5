#include "qa/service/PhotoJpegEncoder.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIImage.h"

namespace kelvo::PhotoJpegEncoder {

void encode(const std::shared_ptr<PhotoSource>& photo, std::function<void()> then) {
  std::shared_ptr<UIImage> image = photo ? photo->image() : nullptr;
  if (!image) {
    dispatchMainAsync(std::move(then));
    return;
  }
  dispatchGlobalAsync([photo, image = std::move(image), then = std::move(then)]() mutable {
    Bytes jpeg = UIImageJPEGRepresentation(image, kQuality);
    dispatchMainAsync([photo, jpeg = std::move(jpeg), then = std::move(then)]() mutable {
      if (!jpeg.empty()) photo->setData(std::move(jpeg));
      if (then) then();
    });
  });
}

}  // namespace kelvo::PhotoJpegEncoder
