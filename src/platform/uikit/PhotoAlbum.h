// The phone's photo album: pictures saved by the client are kept here, in
// the order saved, for as long as the process runs (there is no album on
// this machine to hand them to). A test can make saving fail, as a phone
// does without permission or space. Singleton (shared); main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class UIImage;

class PhotoAlbum {
 public:
  // Null: saved. Otherwise the reason it was not.
  using SaveCompletion = std::function<void(const std::optional<std::string>& error)>;

  static std::shared_ptr<PhotoAlbum> shared();

  // Keeps the picture (unless saving fails) and calls `completion` on a
  // later turn of the main queue. A null picture fails.
  void saveImage(const std::shared_ptr<UIImage>& image, SaveCompletion completion);
  const std::vector<std::shared_ptr<UIImage>>& savedImages() const { return saved_; }

  // While set, every save fails with this reason and keeps nothing.
  void setFailureForTesting(std::optional<std::string> reason) { failure_ = std::move(reason); }

 private:
  PhotoAlbum() = default;

  std::vector<std::shared_ptr<UIImage>> saved_;
  std::optional<std::string> failure_;
};

// Saves `image` to the album and reports through `completion` (may be null).
void UIImageWriteToSavedPhotosAlbum(const std::shared_ptr<UIImage>& image, PhotoAlbum::SaveCompletion completion);

}  // namespace kelvo
