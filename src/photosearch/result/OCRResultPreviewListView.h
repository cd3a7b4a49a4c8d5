// The sideways row of answer cards: a paging scroll view 11 points in from
// each side with clipping off, so the neighbouring cards peek in at the
// margins. Page i (tag i) holds card i, which holds answer page i. The first
// card sits 10 points below its page's top, the others 20; while scrolling
// the card being left sinks and the arriving one rises (runScrollAnimation).
// A tap or an upward swipe on a page tells the delegate. Answer pages load
// through the answer-page filter and get "window.lazyloadUpdate();" once
// loaded. Every card is made at once, but its answer page only while the
// card is near the shown one (OCRAnswerPageWindow): a reply of many
// answers costs a few web views. The controller's view; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWebViewDelegate.h"

namespace kelvo {

class OCRAnswerDetailContentView;
class OCRResultPreviewListViewDelegate;
class UIScrollView;

class OCRResultPreviewListView : public UIView, public UIWebViewDelegate, public UIGestureRecognizerDelegate {
 public:
  // Names its control and gesture actions for the hooks; called at start-up.
  static void registerActions();
  static constexpr CGFloat kMargin = 11;
  static constexpr CGFloat kFirstCardTop = 10;
  static constexpr CGFloat kCardTop = 20;
  static constexpr CGFloat kCardInset = 4;
  static constexpr const char* kLazyLoadScript = "window.lazyloadUpdate();";

  static std::shared_ptr<OCRResultPreviewListView> create(CGRect frame) {
    return make<OCRResultPreviewListView>(frame);
  }

  std::shared_ptr<OCRResultPreviewListViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<OCRResultPreviewListViewDelegate>& delegate) { delegate_ = delegate; }

  // One card for the page `html`; an empty page adds none. Its answer page
  // is made when the card is near the shown one.
  void addOCRResult(const std::string& html);
  // Card `index` is shown: the answer pages near it are made, those far
  // from it released.
  void showPagesAround(std::size_t index);
  void removeAllResult();
  // Content size: one scroll-view width per card, the scroll view's height.
  void updateScrollContentSize();
  // The lift-and-sink effect for the content offset `offset`.
  void runScrollAnimation(CGPoint offset);

  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
  // One entry per card: its answer page, or null while the card is far
  // from the shown one.
  using DetailViews = std::vector<std::shared_ptr<OCRAnswerDetailContentView>>;
  const DetailViews& detailViews() const { return detailViews_; }
  // The page of each card, in card order; the array itself, which the
  // full-screen pager reads when it first opens.
  std::shared_ptr<const std::vector<std::string>> contentsArray() const { return contents_; }
  const std::vector<std::shared_ptr<UIView>>& detailContainViews() const { return detailContainViews_; }

  void initWithFrame(CGRect frame) override;
  // Keeps the content width, takes the new height for the content and every
  // page.
  void setFrame(CGRect frame) override;

  // UIWebViewDelegate
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  using UIWebViewDelegate::webView;
  // UIGestureRecognizerDelegate: the up-swipe recognises together with any
  // other recogniser (the scroll view's drag included).
  bool gestureRecognizer(UIGestureRecognizer& recognizer, UIGestureRecognizer& other) override;
  using UIGestureRecognizerDelegate::gestureRecognizer;
  using UIView::gestureRecognizerShouldBegin;

 private:
  void pageSelected(UIGestureRecognizer& recognizer);
  // Moves card `page` to `top` (its height following), x and width kept.
  void placeCard(std::size_t page, CGFloat top);

  std::weak_ptr<OCRResultPreviewListViewDelegate> delegate_;
  std::shared_ptr<UIScrollView> scrollView_;
  // Makes the answer page of card `index` inside its card.
  std::shared_ptr<OCRAnswerDetailContentView> makePage(std::size_t index);

  DetailViews detailViews_;
  // Emptied and refilled in place: the pager reads the current pages.
  const std::shared_ptr<std::vector<std::string>> contents_ = std::make_shared<std::vector<std::string>>();
  std::size_t shownPage_ = 0;
  std::vector<std::shared_ptr<UIView>> detailContainViews_;
};

}  // namespace kelvo
