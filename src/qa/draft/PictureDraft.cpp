#include "qa/draft/PictureDraft.h"

#include <utility>

#include "platform/uikit/UIImage.h"

namespace kelvo {

void PictureDraft::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  jpeg_.reset();
  encoded_ = false;
}

const std::optional<Bytes>& PictureDraft::jpegData() const {
  if (!encoded_) {
    encoded_ = true;
    if (image_) jpeg_ = UIImageJPEGRepresentation(image_, 1.0);
  }
  return jpeg_;
}

}  // namespace kelvo
