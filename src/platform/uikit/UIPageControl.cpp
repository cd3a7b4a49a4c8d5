#include "platform/uikit/UIPageControl.h"

#include <algorithm>

#include "platform/uikit/UITouch.h"

namespace kelvo {

void UIPageControl::setNumberOfPages(int pages) {
  pages_ = std::max(0, pages);
  setCurrentPage(current_);
}

void UIPageControl::setCurrentPage(int page) { current_ = std::clamp(page, 0, std::max(0, pages_ - 1)); }

CGSize UIPageControl::sizeForNumberOfPages(int pages) {
  return {pages > 0 ? 16.0 * pages - 9 : 0, 37};
}

void UIPageControl::endTrackingWithTouch(UITouch* touch, UIEvent*) {
  if (!touch || !isTouchInside() || pages_ == 0) return;
  const int before = current_;
  const bool forward = touch->locationInView(self()).x >= bounds().size.width / 2;
  setCurrentPage(current_ + (forward ? 1 : -1));
  if (current_ != before) sendActionsForControlEvents(UIControlEventValueChanged);
}

}  // namespace kelvo
