#include "platform/uikit/UIPageControl.h"

#include <algorithm>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIGraphics.h"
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


void UIPageControl::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context || !showsDots() || pages_ <= 0) return;
  constexpr CGFloat kDot = 7, kPitch = 16;
  const CGFloat width = kPitch * (pages_ - 1) + kDot;
  const CGFloat x0 = CGRectGetMidX(rect) - width / 2, y = CGRectGetMidY(rect) - kDot / 2;
  for (int page = 0; page < pages_; ++page) {
    const UIColor c = page == current_ ? currentTint_.value_or(UIColor::whiteColor())
                                       : pageTint_.value_or(UIColor::colorWithWhite(1, 0.3));
    context->setFillColor({c.red(), c.green(), c.blue(), c.alpha()});
    context->fillEllipseInRect(CGRectMake(x0 + page * kPitch, y, kDot, kDot));
  }
}

}  // namespace kelvo
