// The steps the two sending entities (ViewingAnswer, ViewingSupply) share.
// Free functions; main thread.
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;
class UIImage;
class UserTalking;

namespace SendingEntity {

// A picture waits to be encoded and uploaded: `image` is set and the
// content carries no uploaded address (none or empty).
bool hasPictureToEncode(const std::shared_ptr<UserTalking>& content, const std::shared_ptr<UIImage>& image);
// Puts the encoded bytes into the content's photo; a content without a
// photo object gets a new one, so the picture travels with the post.
void putJpeg(UserTalking& content, Bytes jpeg);
// Shows the result's detail as a short toast (an empty one without).
void toastDetail(const std::shared_ptr<ServiceResultObject>& result);

}  // namespace SendingEntity
}  // namespace kelvo
