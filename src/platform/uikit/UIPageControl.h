// A row of page dots. A tap on the left half goes one page back, on the
// right half one page on, and sends ValueChanged when the page changed.
// Held by std::shared_ptr; main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"

namespace kelvo {

class UIPageControl : public UIControl {
 public:
  static std::shared_ptr<UIPageControl> create(CGRect frame = CGRectZero) { return make<UIPageControl>(frame); }

  int numberOfPages() const { return pages_; }
  // Clamps the current page into the new range.
  void setNumberOfPages(int pages);
  int currentPage() const { return current_; }
  // Clamped to 0...numberOfPages - 1.
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool on) { hidesForSinglePage_ = on; }
  bool defersCurrentPageDisplay() const { return defersCurrentPageDisplay_; }
  void setDefersCurrentPageDisplay(bool on) { defersCurrentPageDisplay_ = on; }
  void updateCurrentPageDisplay() {}
  const std::optional<UIColor>& pageIndicatorTintColor() const { return pageTint_; }
  void setPageIndicatorTintColor(std::optional<UIColor> color) { pageTint_ = color; }
  const std::optional<UIColor>& currentPageIndicatorTintColor() const { return currentTint_; }
  void setCurrentPageIndicatorTintColor(std::optional<UIColor> color) { currentTint_ = color; }
  // Whether the dots show (not with one page or none when hidesForSinglePage).
  bool showsDots() const { return !(hidesForSinglePage_ && pages_ <= 1); }
  // A row of 7-point dots 16 points apart, centred; the current page's in
  // its tint (white by default), the others in theirs (white at 0.3).
  void drawRect(CGRect rect) override;

  // Dots of 7 points, 9 apart; 37 points high.
  static CGSize sizeForNumberOfPages(int pages);
  CGSize sizeThatFits(CGSize /*size*/) const override { return sizeForNumberOfPages(pages_); }

 protected:
  void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;

 private:
  int pages_ = 0;
  int current_ = 0;
  bool hidesForSinglePage_ = false;
  bool defersCurrentPageDisplay_ = false;
  std::optional<UIColor> pageTint_;
  std::optional<UIColor> currentTint_;
};

}  // namespace kelvo
