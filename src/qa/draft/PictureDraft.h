// A draft that may carry a picture. The picture's JPEG bytes at quality 1.0
// (the form the store writes and compares) are computed once and kept until
// the picture changes, so a held picture is never encoded twice. Value
// object held by std::shared_ptr; main thread.
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Value.h"
#include "qa/draft/Draft.h"

namespace kelvo {

class UIImage;

class PictureDraft : public Draft {
 public:
  const std::shared_ptr<UIImage>& image() const { return image_; }
  // Drops the kept encoding.
  void setImage(std::shared_ptr<UIImage> image);
  // The picture as JPEG at quality 1.0; nullopt without a picture.
  const std::optional<Bytes>& jpegData() const;

 private:
  std::shared_ptr<UIImage> image_;
  mutable std::optional<Bytes> jpeg_;
  mutable bool encoded_ = false;
};

}  // namespace kelvo
