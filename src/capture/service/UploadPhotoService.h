// Sends one photo to the upload host for a question or answer, a community
// post or a new avatar (then also recorded on the site): the pixels as stored
// with the rotation to apply; the photo gets the picture's address.
// Process-wide singleton (getInstance), used by the posting flows, the avatar
// upload and the photo search. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class PhotoSource;
class ServiceResultObject;
enum class UIImageOrientation : int;

class UploadPhotoService : public KXHttpRequestService {
 public:
  // Called once on the main thread with the photo and the result; on success
  // the photo's netURL is already set. Not called when the caller is gone by
  // then, nor after the caller stopped its uploads.
  using Completion = std::function<void(const std::shared_ptr<PhotoSource>& photo,
                                        const std::shared_ptr<ServiceResultObject>& result)>;

  // The "appType" of each kind of photo.
  static constexpr std::int64_t kQuestionAppType = 1;
  static constexpr std::int64_t kCommunityAppType = 9;
  static constexpr std::int64_t kAvatarAppType = 3;

  static std::shared_ptr<UploadPhotoService> getInstance();
  ~UploadPhotoService() override;

  // The photo's blur score and kind, sent as "blurScore" and
  // "blurImageType" with a photo-search upload.
  struct BlurValues {
    std::int64_t score = 0;
    std::int64_t type = 0;
  };

  // Uploads a question or answer photo (appType 1).
  void startUploadPhoto(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& object,
                        Completion block);
  // The same, with the blur values.
  void startUploadPhoto(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& object,
                        Completion block, const BlurValues& blur);
  // Uploads a community photo (appType 9).
  void startUploadCommunityPhoto(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& object,
                                 Completion block);
  // Uploads an avatar (appType 3); after a successful upload posts
  // "mobile/updateHeadIcon.json" on the site with "picUrl" and hands that
  // request's result to the completion; a failed upload goes to the
  // completion at once.
  void startUploadAvatarPhoto(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& object,
                              Completion block);
  // The caller leaves every request it has on this service (uploads and the
  // avatar record alike).
  void stopUploadPhoto(const void* object);
  void stopUploadCommunityPhoto(const void* object);

  // The "rotate" sent for a picture shown with `orientation`: 0 for up, 180
  // for down, 270 for left, 90 for right, 0 for any mirrored orientation.
  static std::int64_t rotationForOrientation(UIImageOrientation orientation);

 private:
  UploadPhotoService();

  // Uploads with "appType" 1.
  void startUploadPhoto(const std::shared_ptr<PhotoSource>& photo, const std::string& target,
                        const std::shared_ptr<void>& object, Completion block);
  // Reads the orientation from the photo's metadata, resets it in the bytes
  // and posts them, pixels as given, as part "file" ("file.jpg",
  // "image/jpeg") with `values` plus "rotate". On code 0 the photo's netURL
  // becomes the text at "value.picUrl"; a code-0 reply without a non-empty
  // one is -2049 and leaves netURL as it was. Data that is missing, or whose
  // orientation cannot be reset (no JPEG or PNG, a JPEG broken before its
  // image data), sends nothing and gets -2049 with the server-trouble text on
  // a later turn of the main queue.
  void startUploadPhoto(const std::shared_ptr<PhotoSource>& photo, const std::string& target, const Value& values,
                        const std::shared_ptr<void>& object, Completion block);
};

}  // namespace kelvo
