// Shows one of a sequence of frame images by a progress value (the
// dictation screen's microphone level). Held by its superview; main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UIImageView.h"

namespace kelvo {

class KXProgressImageView : public UIImageView {
 public:
  static std::shared_ptr<KXProgressImageView> create(CGRect frame = CGRectZero) {
    return make<KXProgressImageView>(frame);
  }

  // Clamped to 0..1 (an undefined number becomes 1); shows frame
  // ⌊progress × count⌋, the last one at 1.
  void setProgress(float progress);
  float progress() const { return progress_; }
  void setProgressImages(std::vector<std::shared_ptr<UIImage>> images);
  const std::vector<std::shared_ptr<UIImage>>& progressImages() const { return progressImages_; }

 private:
  void showFrame();

  float progress_ = 0;
  std::vector<std::shared_ptr<UIImage>> progressImages_;
};

}  // namespace kelvo
