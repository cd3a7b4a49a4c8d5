/*
 * Shows the frame from a list of images chosen by a clamped progress value, and refreshes it
 * whenever the progress or the list changes.
 */
#include "kit/image/KXProgressImageView.h"

#include <cmath>

namespace kelvo {

void KXProgressImageView::setProgress(float progress) {
  if (std::isnan(progress) || progress > 1) progress = 1;
  if (progress < 0) progress = 0;
  progress_ = progress;
  showFrame();
}

void KXProgressImageView::setProgressImages(std::vector<std::shared_ptr<UIImage>> images) {
  progressImages_ = std::move(images);
  showFrame();
}

void KXProgressImageView::showFrame() {
  if (progressImages_.empty()) return;
  const std::size_t count = progressImages_.size();
  // With 5 frames, progress 0.39 gives ⌊1.95⌋ = 1. Progress 1 gives 5, which is clamped to the
  // last index, 4.
  auto index = static_cast<std::size_t>(std::floor(progress_ * static_cast<float>(count)));
  if (index >= count) index = count - 1;
  setImage(progressImages_[index]);
}

}  // namespace kelvo
