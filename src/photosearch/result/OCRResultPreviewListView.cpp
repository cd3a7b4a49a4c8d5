/*
 * Builds the sideways row of answer cards and moves the cards as the row scrolls. addOCRResult
 * appends one page, one card, the page's HTML to the shared contents array and, if the card is
 * near the shown one, its answer page, so detailContainViews_, contents_ and detailViews_ stay
 * index-aligned, one entry per card. showPagesAround moves the window of made answer pages through
 * OCRAnswerPageWindow, and runScrollAnimation places cards for a content offset. Taps and
 * up-swipes on a page reach pageSelected, which reports the page's tag to the delegate.
 * removeAllResult empties everything and sets the shown card back to 0.
 */
#include "photosearch/result/OCRResultPreviewListView.h"

#include <cmath>

#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRAnswerPageWindow.h"
#include "photosearch/result/OCRResultPreviewListViewDelegate.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UISwipeGestureRecognizer.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// How far a card moves between its raised (10) and lowered (20) place over
// a whole page of scrolling; only the first and last quarters move it.
constexpr CGFloat kLiftPerPage = 40;
constexpr double kMovingQuarter = 0.25;

}  // namespace

void OCRResultPreviewListView::registerActions() {
  nameScreenActions("OCRResultPreviewListView", screenAction("pageSelected:", &OCRResultPreviewListView::pageSelected));
}

void OCRResultPreviewListView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::clearColor());
  // The scroll view is 2 × 11 points narrower than the view, so with a 375-point frame each page,
  // and each paging step, is 353 points wide.
  scrollView_ = UIScrollView::create(CGRectMake(kMargin, 0, frame.size.width - 2 * kMargin, frame.size.height));
  scrollView_->setBackgroundColor(UIColor::clearColor());
  scrollView_->setPagingEnabled(true);
  scrollView_->setClipsToBounds(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBounces(false);
  scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  addSubview(scrollView_);
}

void OCRResultPreviewListView::addOCRResult(const std::string& html) {
  if (html.empty()) return;
  // The index comes from the number of cards, not from the caller's list, so skipped empty pages
  // leave no gap in the tags.
  const std::size_t index = detailContainViews_.size();
  const CGSize pageSize = scrollView_->frame().size;
  auto page =
      UIView::create(CGRectMake(static_cast<CGFloat>(index) * pageSize.width, 0, pageSize.width, pageSize.height));
  page->setBackgroundColor(UIColor::clearColor());
  // pageSelected reads this tag back as the card index.
  page->setTag(static_cast<std::int64_t>(index));
  scrollView_->addSubview(page);

  auto self = std::static_pointer_cast<OCRResultPreviewListView>(this->self());
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, self, &OCRResultPreviewListView::pageSelected);
  page->addGestureRecognizer(tap);
  auto swipe = UISwipeGestureRecognizer::create();
  swipe->setDirection(UISwipeGestureRecognizerDirectionUp);
  addScreenAction(*swipe, self, &OCRResultPreviewListView::pageSelected);
  // With this view as the swipe's delegate, gestureRecognizer below lets the up-swipe recognise
  // alongside the scroll view's drag.
  swipe->setDelegate(self);
  page->addGestureRecognizer(swipe);

  // Card height is the page height minus its top: for a 300-point page, 290 for the first card and
  // 280 for the others.
  const CGFloat top = index == 0 ? kFirstCardTop : kCardTop;
  auto card = UIView::create(CGRectMake(kCardInset, top, pageSize.width - 2 * kCardInset, pageSize.height - top));
  card->setBackgroundColor(UIColor::whiteColor());
  card->layer()->setCornerRadius(2);
  card->layer()->setBorderWidth(0.5);
  card->layer()->setBorderColor(UIColor::colorWithWhite(219 / 255.0, 1));
  card->setClipsToBounds(true);
  card->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  page->addSubview(card);
  detailContainViews_.push_back(card);
  // The HTML must be stored before the next line, because makePage reads it from contents_ at this
  // index.
  contents_->push_back(html);
  detailViews_.push_back(OCRAnswerPageWindow::isMade(index, shownPage_) ? makePage(index) : nullptr);
  // The pager reaches every page as it comes, whether or not its screen
  // appears again afterwards.
  updateScrollContentSize();
}

std::shared_ptr<OCRAnswerDetailContentView> OCRResultPreviewListView::makePage(std::size_t index) {
  const auto& card = detailContainViews_[index];
  auto answer = OCRAnswerDetailContentView::create(
      CGRectMake(0, 0, card->frame().size.width, scrollView_->frame().size.height + 10));
  answer->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  // As the web delegate, this view filters the page's loads and runs the lazy-load script below.
  answer->setDelegate(std::static_pointer_cast<OCRResultPreviewListView>(self()));
  // Touches go to the page's recognisers, not to the page.
  answer->setUserInteractionEnabled(false);
  card->addSubview(answer);
  answer->setContent((*contents_)[index]);
  return answer;
}

void OCRResultPreviewListView::showPagesAround(std::size_t index) {
  // Nothing happens for the card already shown or past the last card; after removeAllResult,
  // showPagesAround(0) is also a no-op, and the pages near card 0 come from the check in
  // addOCRResult.
  if (index == shownPage_ || index >= detailViews_.size()) return;
  shownPage_ = index;
  OCRAnswerPageWindow::moveTo(detailViews_, index, [this](std::size_t i) { return makePage(i); });
}

void OCRResultPreviewListView::removeAllResult() {
  for (std::size_t i = 0; i < detailContainViews_.size(); ++i) {
    if (detailViews_[i]) detailViews_[i]->removeFromSuperview();
    // Removing the page also removes the tap and swipe recognisers attached to it.
    if (auto page = detailContainViews_[i]->superview()) page->removeFromSuperview();
    detailContainViews_[i]->removeFromSuperview();
  }
  detailViews_.clear();
  detailContainViews_.clear();
  contents_->clear();
  shownPage_ = 0;
}

void OCRResultPreviewListView::updateScrollContentSize() {
  const CGSize size = scrollView_->frame().size;
  scrollView_->setContentSize(CGSizeMake(static_cast<CGFloat>(detailContainViews_.size()) * size.width, size.height));
}

void OCRResultPreviewListView::setFrame(CGRect frame) {
  UIView::setFrame(frame);
  if (!scrollView_) return;
  scrollView_->setContentSize(CGSizeMake(scrollView_->contentSize().width, frame.size.height));
  // Only the pages are resized here; cards and answer pages follow through their flexible-height
  // autoresizing masks.
  for (const auto& card : detailContainViews_) {
    if (auto page = card->superview()) {
      CGRect r = page->frame();
      r.size.height = frame.size.height;
      page->setFrame(r);
    }
  }
}

void OCRResultPreviewListView::placeCard(std::size_t page, CGFloat top) {
  if (page >= detailContainViews_.size()) return;
  const auto& card = detailContainViews_[page];
  CGRect r = card->frame();
  r.origin.y = top;
  // The height shrinks with the top, so the card's bottom stays at the scroll view's bottom.
  r.size.height = scrollView_->frame().size.height - top;
  card->setFrame(r);
}

void OCRResultPreviewListView::runScrollAnimation(CGPoint offset) {
  const CGFloat x = offset.x;
  const CGFloat w = scrollView_->frame().size.width;
  // There is no effect at offset 0, past the content width or while the scroll view has no width.
  if (x <= 0 || x > scrollView_->contentSize().width || w <= 0) return;
  const auto page = static_cast<std::int64_t>(std::floor(x / w));
  // Example with w 353: at x 400, page 1 and f ≈ 0.13, so card 1 sinks to 10 + 0.13 × 40 ≈ 15.3;
  // at x 680, f ≈ 0.93, so card 2 rises to 10 + 0.07 × 40 ≈ 13; between the quarters no card
  // moves.
  const double f = (x - static_cast<CGFloat>(page) * w) / w;
  if (f <= kMovingQuarter) {
    if (page >= 0) placeCard(static_cast<std::size_t>(page), kFirstCardTop + f * kLiftPerPage);
  } else if (f > 1 - kMovingQuarter && static_cast<std::size_t>(page + 1) < detailContainViews_.size()) {
    placeCard(static_cast<std::size_t>(page + 1), kFirstCardTop + (1 - f) * kLiftPerPage);
  }
}

void OCRResultPreviewListView::pageSelected(UIGestureRecognizer& recognizer) {
  auto page = recognizer.view();
  // A recogniser that is no longer attached to a page reports nothing.
  if (!page) return;
  if (auto d = delegate()) d->OCRResultPreviewListViewDidSelectIndex(*this, page->tag());
}

bool OCRResultPreviewListView::webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType) {
  return OCRAnswerDetailContentView::shouldLoadAnswerRequest(request, webView);
}

void OCRResultPreviewListView::webViewDidFinishLoad(UIWebView& webView) {
  webView.evaluateWithoutResult(kLazyLoadScript);
}

bool OCRResultPreviewListView::gestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) { return true; }

}  // namespace kelvo
