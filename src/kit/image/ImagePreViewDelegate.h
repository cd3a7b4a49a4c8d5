// Told what the full-screen image preview did. Held weakly by the viewer;
// every message comes on the main thread, and each is optional.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class ImagePreView;
class UIImage;

class ImagePreViewDelegate {
 public:
  virtual ~ImagePreViewDelegate() = default;
  // On close, only when the full picture had been shown: the image view's
  // network address (nullopt for a picture given without one) and the
  // viewer's cell index.
  virtual void imagePreView(ImagePreView& view, const std::optional<std::string>& imageURL, int index) {
    (void)view;
    (void)imageURL;
    (void)index;
  }
  // The delete button was pressed (the viewer then closes).
  virtual void imagePreViewClickedButtonDelete(ImagePreView& view) { (void)view; }
  // On every close: the picture shown, turned as the user left it (null
  // when nothing was shown).
  virtual void imagePreView(ImagePreView& view, const std::shared_ptr<UIImage>& rotatedImage) {
    (void)view;
    (void)rotatedImage;
  }
};

}  // namespace kelvo
