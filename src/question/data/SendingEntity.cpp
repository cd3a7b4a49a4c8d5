/*
 * Implements the steps both sending entities share: checking whether a picture still needs
 * encoding, moving encoded JPEG bytes into the posted content, and toasting a failed result's
 * detail.
 */
#include "question/data/SendingEntity.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXToast.h"
#include "qa/model/UserTalking.h"

namespace kelvo::SendingEntity {

bool hasPictureToEncode(const std::shared_ptr<UserTalking>& content, const std::shared_ptr<UIImage>& image) {
  if (!image) return false;
  // A missing content counts as not uploaded, and so does an empty address, so an image whose
  // photoURL is "" is still encoded.
  return !content || !content->photoURL || content->photoURL->empty();
}

void putJpeg(UserTalking& content, Bytes jpeg) {
  // The empty photo is shared and takes no data: it counts as none.
  if (!content.photo || content.photo == PhotoSource::emptySource()) content.photo = std::make_shared<PhotoSource>();
  content.photo->setData(std::move(jpeg));
}

void toastDetail(const std::shared_ptr<ServiceResultObject>& result) {
  KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
}

}  // namespace kelvo::SendingEntity
