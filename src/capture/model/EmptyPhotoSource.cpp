/*
 * Makes the shared empty photo refuse writes to its object fields by throwing from each overridden
 * setter. The blur setters are not virtual, so they stay writable.
 */
#include "capture/model/EmptyPhotoSource.h"

#include "platform/foundation/Exception.h"

namespace kelvo {
namespace {

[[noreturn]] void refuse() {
  throw Exception(EmptyPhotoSource::kExceptionName, EmptyPhotoSource::kExceptionReason);
}

}  // namespace

// Fixed false, unlike the base test over image, data and addresses.
bool EmptyPhotoSource::exists() const { return false; }

void EmptyPhotoSource::setLocalURL(std::optional<std::string>) { refuse(); }
void EmptyPhotoSource::setNetURL(std::optional<std::string>) { refuse(); }
void EmptyPhotoSource::setData(std::optional<Bytes>) { refuse(); }
void EmptyPhotoSource::setImage(std::shared_ptr<UIImage>) { refuse(); }
void EmptyPhotoSource::setRecordId(std::optional<std::string>) { refuse(); }

}  // namespace kelvo
