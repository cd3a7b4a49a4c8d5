// Changes a user's avatar: compresses the picked picture to JPEG off the
// main thread, hands it to the avatar photo upload (picture, then the new
// address recorded) and on success gives the user the new picture address.
// Keeps nothing between calls. Process-wide singleton (getInstance); called
// and answering on the main thread; only the JPEG encoding runs on a global
// queue.
#pragma once

#include <functional>
#include <memory>

namespace kelvo {

class PhotoSource;
class ServiceResultObject;
class UIImage;
class User;

class UploadUserAvatarService {
 public:
  static constexpr double kCompressionQuality = 0.5;

  using AvatarBlock =
      std::function<void(const std::shared_ptr<ServiceResultObject>& result, const std::shared_ptr<User>& user)>;

  static std::shared_ptr<UploadUserAvatarService> getInstance();

  // Uploads `image` as the avatar of `user` (my user when none is given) for
  // `object`; `block` gets the result and that user (null when nobody was
  // given and nobody is logged in). Without an image nothing happens and the
  // block is never called.
  void startUploadUserAvatar(const std::shared_ptr<UIImage>& image, const std::shared_ptr<User>& user,
                             const std::shared_ptr<void>& object, AvatarBlock block);
  // Stops every request of that caller on the photo upload. It reaches only
  // requests already started: a compression under way cannot be stopped.
  void stopUploadUserAvatar(const void* object);

  // Sets the photo's data to its image as JPEG at quality 0.5, encoded on a
  // global queue, then runs `next` on the main queue; runs `next` at once
  // when there is no photo or no image.
  static void compressAvatarPhotoBackground(const std::shared_ptr<PhotoSource>& photo, std::function<void()> next);

 private:
  UploadUserAvatarService() = default;
};

}  // namespace kelvo
