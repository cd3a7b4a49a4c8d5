// The paging view of the full-screen answer pager: a 27-point header with
// the numbered page indicator and a hairline, and below it a paging scroll
// view with one answer page per screen width, made only near the page shown
// (OCRAnswerPageWindow). Settling on a page moves the indicator and runs the
// page callback. Owned by the pager; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class KXTabTipView;
class OCRAnswerDetailContentView;

class OCRDetailFullScreenContentView : public UIView, public UIScrollViewDelegate {
 public:
  static constexpr CGFloat kHeaderHeight = 27;
  using PageChangeBlock = std::function<void(std::int64_t page)>;
  using ContentViews = std::vector<std::shared_ptr<OCRAnswerDetailContentView>>;
  // Makes the answer page of one HTML page.
  using PageMaker = std::function<std::shared_ptr<OCRAnswerDetailContentView>(const std::string& content)>;

  static std::shared_ptr<OCRDetailFullScreenContentView> initWithFrame(CGRect frame, std::vector<std::string> contents,
                                                                       PageMaker makePage,
                                                                       PageChangeBlock pageChangeBlock);

  // One entry per answer: its page, or null while it is far from the shown
  // one.
  const ContentViews& contentViews() const { return contentViews_; }
  std::int64_t currentPage() const { return currentPage_; }
  // Moves the indicator and the pager to `page` at once (no animation).
  void setCurrentPage(std::int64_t page);
  // Only the height counts: the pager becomes that high minus the header.
  void setContentViewFrame(CGRect frame);
  const std::shared_ptr<UIScrollView>& scrollViewContent() const { return scrollViewContent_; }
  const std::shared_ptr<KXTabTipView>& tabTipView() const { return tabTipView_; }

  // UIScrollViewDelegate
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

 private:
  void build();
  // The answer page of `index`, in its place in the pager.
  std::shared_ptr<OCRAnswerDetailContentView> placedPage(std::size_t index);

  std::vector<std::string> contents_;
  PageMaker makePage_;
  ContentViews contentViews_;
  std::int64_t currentPage_ = 0;
  std::shared_ptr<UIScrollView> scrollViewContent_;
  std::shared_ptr<KXTabTipView> tabTipView_;
  PageChangeBlock pageChangeBlock_;
};

}  // namespace kelvo
