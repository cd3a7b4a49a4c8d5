/*
 * Implements the shared empty photo, the existence test and the virtual setters. Each setter only
 * moves its argument into its field, so the empty photo can override them.
 */
#include "capture/model/PhotoSource.h"

#include <utility>

#include "capture/model/EmptyPhotoSource.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

PhotoSource::PhotoSource() = default;
PhotoSource::~PhotoSource() = default;

std::shared_ptr<PhotoSource> PhotoSource::emptySource() {
  // Built on the first call; every later call returns this same pointer.
  static const std::shared_ptr<PhotoSource> empty = std::make_shared<EmptyPhotoSource>();
  return empty;
}

bool PhotoSource::exists() const {
  // data counts once the optional holds a value, even zero bytes. The address texts count only
  // when non-empty, so localURL set to "" alone gives false.
  return image_ != nullptr || data_.has_value() || (netURL_ && !netURL_->empty()) ||
         (localURL_ && !localURL_->empty());
}

void PhotoSource::setLocalURL(std::optional<std::string> localURL) { localURL_ = std::move(localURL); }
void PhotoSource::setNetURL(std::optional<std::string> netURL) { netURL_ = std::move(netURL); }
void PhotoSource::setData(std::optional<Bytes> data) { data_ = std::move(data); }
void PhotoSource::setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
void PhotoSource::setRecordId(std::optional<std::string> recordId) { recordId_ = std::move(recordId); }

}  // namespace kelvo
