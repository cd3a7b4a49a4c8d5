#include "capture/service/UploadPhotoService.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "capture/photo/ImagePropertyOrientationResetter.h"
#include "capture/service/UploadReply.h"
#include "foundation/http/HttpPostData.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

std::shared_ptr<UploadPhotoService> UploadPhotoService::getInstance() {
  return sharedInstance<UploadPhotoService>([] { return new UploadPhotoService; });
}

UploadPhotoService::UploadPhotoService() = default;
UploadPhotoService::~UploadPhotoService() = default;

std::int64_t UploadPhotoService::rotationForOrientation(UIImageOrientation orientation) {
  switch (orientation) {
    case UIImageOrientation::Down:
      return 180;
    case UIImageOrientation::Left:
      return 270;
    case UIImageOrientation::Right:
      return 90;
    default:
      return 0;
  }
}

void UploadPhotoService::startUploadPhoto(const std::shared_ptr<PhotoSource>& photo,
                                          const std::shared_ptr<void>& object, Completion block) {
  startUploadPhoto(photo, getUploadRequestUrl("pic_upload.json"), object, std::move(block));
}

void UploadPhotoService::startUploadPhoto(const std::shared_ptr<PhotoSource>& photo,
                                          const std::shared_ptr<void>& object, Completion block,
                                          const BlurValues& blur) {
  startUploadPhoto(photo, getUploadRequestUrl("pic_upload.json"),
                   Value{{"appType", kQuestionAppType}, {"blurScore", blur.score}, {"blurImageType", blur.type}},
                   object, std::move(block));
}

void UploadPhotoService::startUploadCommunityPhoto(const std::shared_ptr<PhotoSource>& photo,
                                                   const std::shared_ptr<void>& object, Completion block) {
  startUploadPhoto(photo, getUploadRequestUrl("pic_upload.json"), Value{{"appType", kCommunityAppType}}, object,
                   std::move(block));
}

void UploadPhotoService::startUploadAvatarPhoto(const std::shared_ptr<PhotoSource>& photo,
                                                const std::shared_ptr<void>& object, Completion block) {
  std::weak_ptr<HttpRequestService> service = weak_from_this();
  std::weak_ptr<void> caller = object;
  startUploadPhoto(
      photo, getUploadRequestUrl("pic_upload.json"), Value{{"appType", kAvatarAppType}}, object,
      [service, caller, block](const std::shared_ptr<PhotoSource>& uploaded,
                               const std::shared_ptr<ServiceResultObject>& result) {
        auto self = service.lock();
        auto object = caller.lock();
        if (!self || !object) return;
        if (result->code != 0) {
          if (block) block(uploaded, result);
          return;
        }
        static_cast<UploadPhotoService&>(*self).startHttpRequest(
            HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl("mobile/updateHeadIcon.json"),
            Value{{"picUrl", uploaded->netURL().value_or("")}}, object,
            [caller, uploaded, block](const std::shared_ptr<HttpRequestObservable>& observable) {
              if (caller.lock() && block) block(uploaded, UploadReply::resultOf(observable));
            });
      });
}

void UploadPhotoService::stopUploadPhoto(const void* object) { stopHttpRequest(object); }

void UploadPhotoService::stopUploadCommunityPhoto(const void* object) { stopHttpRequest(object); }

void UploadPhotoService::startUploadPhoto(const std::shared_ptr<PhotoSource>& photo, const std::string& target,
                                          const std::shared_ptr<void>& object, Completion block) {
  startUploadPhoto(photo, target, Value{{"appType", kQuestionAppType}}, object, std::move(block));
}

void UploadPhotoService::startUploadPhoto(const std::shared_ptr<PhotoSource>& photo, const std::string& target,
                                          const Value& values, const std::shared_ptr<void>& object,
                                          Completion block) {
  std::weak_ptr<void> caller = object;
  // The bytes go as the caller gave them, only their orientation mark reset;
  // the rotation comes from their metadata, so no pixel needs decoding here.
  // Bytes whose mark cannot be reset (no JPEG or PNG, a JPEG whose segments
  // break off before its image data) or no bytes at all cannot be sent.
  Bytes upright;
  if (photo && photo->data()) {
    upright = ImagePropertyOrientationResetter::getImagePropertyOrientationResettedImageWithSrcData(*photo->data());
  }
  if (upright.empty()) {
    dispatchMainAsync([caller, photo, block = std::move(block)] {
      if (caller.lock() && block) block(photo, UploadReply::unreadableDataResult(ServiceResultObject::kMalformedReplyDetail));
    });
    return;
  }
  const UIImageOrientation orientation = UIImage::orientationOfData(*photo->data());
  auto part = std::make_shared<HttpPostData>(HttpPostData{std::move(upright), "file.jpg", "image/jpeg", "file"});
  Value sent = values.is_object() ? values : Value::object();
  sent["rotate"] = rotationForOrientation(orientation);
  startUploadData(part, target, sent, object,
                  [caller, photo, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                    if (!caller.lock()) return;
                    auto result = UploadReply::resultOf(observable);
                    // A success without the picture's address is a failure:
                    // the post would go out without its picture.
                    if (result->code == 0) {
                      if (auto address = UploadReply::addressOf(observable, "value.picUrl")) {
                        photo->setNetURL(std::move(address));
                      } else {
                        result = UploadReply::missingAddressResult();
                      }
                    }
                    if (block) block(photo, result);
                  });
}

}  // namespace kelvo
