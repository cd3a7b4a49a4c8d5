#include "platform/uikit/PhotoAlbum.h"

#include <utility>

#include "platform/foundation/Dispatch.h"

namespace kelvo {

std::shared_ptr<PhotoAlbum> PhotoAlbum::shared() {
  static const std::shared_ptr<PhotoAlbum> instance(new PhotoAlbum);
  return instance;
}

void PhotoAlbum::saveImage(const std::shared_ptr<UIImage>& image, SaveCompletion completion) {
  std::optional<std::string> error;
  if (failure_) {
    error = failure_;
  } else if (!image) {
    error = "no picture to save";
  } else {
    saved_.push_back(image);
  }
  if (!completion) return;
  // The phone reports a save later, never from inside the call.
  dispatchMainAsync([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void UIImageWriteToSavedPhotosAlbum(const std::shared_ptr<UIImage>& image, PhotoAlbum::SaveCompletion completion) {
  PhotoAlbum::shared()->saveImage(image, std::move(completion));
}

}  // namespace kelvo
