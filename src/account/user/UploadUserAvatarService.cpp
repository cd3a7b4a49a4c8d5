#include "account/user/UploadUserAvatarService.h"

#include <optional>
#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "capture/model/PhotoSource.h"
#include "capture/service/UploadPhotoService.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

std::shared_ptr<UploadUserAvatarService> UploadUserAvatarService::getInstance() {
  static const std::shared_ptr<UploadUserAvatarService> instance(new UploadUserAvatarService);
  return instance;
}

void UploadUserAvatarService::startUploadUserAvatar(const std::shared_ptr<UIImage>& image,
                                                    const std::shared_ptr<User>& user,
                                                    const std::shared_ptr<void>& object, AvatarBlock block) {
  if (!image) return;
  std::shared_ptr<User> owner = user ? user : UserCenter::myUserCenter()->myUser();
  auto photo = std::make_shared<PhotoSource>();
  photo->setImage(image);
  std::weak_ptr<void> caller = object;
  compressAvatarPhotoBackground(photo, [photo, owner, caller, block = std::move(block)]() mutable {
    // The caller may have gone while the picture was being encoded.
    auto object = caller.lock();
    if (!object) return;
    UploadPhotoService::getInstance()->startUploadAvatarPhoto(
        photo, object,
        [owner, block = std::move(block)](const std::shared_ptr<PhotoSource>& uploaded,
                                          const std::shared_ptr<ServiceResultObject>& result) {
          if (result && result->success() && owner && uploaded) owner->headURL = uploaded->netURL().value_or("");
          if (block) block(result, owner);
        });
  });
}

void UploadUserAvatarService::stopUploadUserAvatar(const void* object) {
  UploadPhotoService::getInstance()->stopUploadPhoto(object);
}

void UploadUserAvatarService::compressAvatarPhotoBackground(const std::shared_ptr<PhotoSource>& photo,
                                                            std::function<void()> next) {
  if (!photo || !photo->image()) {
    if (next) next();
    return;
  }
  // The encoding touches only the photo; everything after it is back on the
  // main queue.
  dispatchGlobalAsync([photo, next = std::move(next)]() mutable {
    Bytes jpeg = UIImageJPEGRepresentation(photo->image(), kCompressionQuality);
    dispatchMainAsync([photo, jpeg = std::move(jpeg), next = std::move(next)]() mutable {
      if (!jpeg.empty()) photo->setData(std::move(jpeg));
      if (next) next();
    });
  });
}

}  // namespace kelvo
