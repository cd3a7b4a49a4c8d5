// Told of a tap on an inline picture of a rich text view (usually to open
// the full-screen preview of its url). Held weakly by the view; main thread.
#pragma once

#include <memory>

namespace kelvo {

class KXRemixView;
struct KXRemixImage;

class KXRemixViewDelegate {
 public:
  virtual ~KXRemixViewDelegate() = default;
  // Whether remixViewDidTaped is implemented: without it the view lets every
  // touch through to the views behind.
  virtual bool respondsToRemixViewDidTaped() const { return true; }
  // 0.15 s after a single tap on a picture.
  virtual void remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) {
    (void)view;
    (void)image;
  }
};

}  // namespace kelvo
