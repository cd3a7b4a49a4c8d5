/*
 * initWithFrame stores the HTML pages, the page maker and the callback, and sizes contentViews_ to
 * one empty entry per page. build then lays out the header and the pager and makes the pages
 * around page 0. setCurrentPage, also run when a swipe settles, moves the page window, the
 * indicator and the offset together. placedPage makes every page and puts it at index × pager
 * width.
 */
#include "photosearch/result/OCRDetailFullScreenContentView.h"

#include <utility>

#include "kit/control/KXHairlineView.h"
#include "photosearch/result/KXTabTipView.h"
#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRAnswerPageWindow.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

std::shared_ptr<OCRDetailFullScreenContentView> OCRDetailFullScreenContentView::initWithFrame(
    CGRect frame, std::vector<std::string> contents, PageMaker makePage, PageChangeBlock pageChangeBlock) {
  auto view = make<OCRDetailFullScreenContentView>(frame);
  view->contents_ = std::move(contents);
  view->makePage_ = std::move(makePage);
  // Sized before build, which reads this size for the indicator count and hands the vector to
  // OCRAnswerPageWindow.
  view->contentViews_.resize(view->contents_.size());
  view->pageChangeBlock_ = std::move(pageChangeBlock);
  view->build();
  return view;
}

void OCRDetailFullScreenContentView::build() {
  const CGRect b = bounds();
  setBackgroundColor(UIColor::whiteColor());
  auto header = UIView::create(CGRectMake(0, 0, b.size.width, kHeaderHeight));
  header->setBackgroundColor(UIColor::clearColor());
  header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  // One position per answer here, unlike the fixed 5 of the answers cells.
  tabTipView_ = KXTabTipView::viewWithNums(static_cast<std::int64_t>(contentViews_.size()));
  tabTipView_->setCenter(CGPointMake(b.size.width / 2, kHeaderHeight / 2));
  tabTipView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
  header->addSubview(tabTipView_);
  auto line = KXHairlineView::create(CGRectMake(0, kHeaderHeight - 1, b.size.width, 1),
                                     UIColor::colorWithWhite(233 / 255.0, 1));
  line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  header->addSubview(line);
  addSubview(header);

  scrollViewContent_ = UIScrollView::create(CGRectMake(0, kHeaderHeight, b.size.width, b.size.height - kHeaderHeight));
  scrollViewContent_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  scrollViewContent_->setPagingEnabled(true);
  scrollViewContent_->setBounces(false);
  scrollViewContent_->setBackgroundColor(UIColor::whiteColor());
  scrollViewContent_->setAutoresizesSubviews(true);
  // The view is its own scroll delegate, so a settled swipe reaches scrollViewDidEndDecelerating.
  scrollViewContent_->setDelegate(std::static_pointer_cast<OCRDetailFullScreenContentView>(self()));
  addSubview(scrollViewContent_);

  const CGSize pager = scrollViewContent_->frame().size;
  // Content width is pages × pager width: 4 pages on a 320-wide pager give 1280.
  scrollViewContent_->setContentSize(
      CGSizeMake(static_cast<CGFloat>(contents_.size()) * pager.width, pager.height));
  // With page 0 shown, only pages 0, 1 and 2 exist at first.
  OCRAnswerPageWindow::moveTo(contentViews_, 0, [this](std::size_t i) { return placedPage(i); });
}

std::shared_ptr<OCRAnswerDetailContentView> OCRDetailFullScreenContentView::placedPage(std::size_t index) {
  // Without a maker, no page is made; the entries stay null and moveTo counts nothing.
  if (!makePage_) return nullptr;
  // index is always below contents_.size(): moveTo only passes indices of contentViews_, which was
  // sized to match.
  auto page = makePage_(contents_[index]);
  const CGSize pager = scrollViewContent_->frame().size;
  page->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  page->setUserInteractionEnabled(true);
  // Index 2 on a 320-wide pager starts at x = 640.
  page->setFrame(CGRectMake(static_cast<CGFloat>(index) * pager.width, 0, pager.width, pager.height));
  scrollViewContent_->addSubview(page);
  return page;
}

void OCRDetailFullScreenContentView::setCurrentPage(std::int64_t page) {
  currentPage_ = page;
  // A negative page leaves the made pages as they are; goIndex still clamps the marker and shows
  // at least 1.
  if (page >= 0) {
    OCRAnswerPageWindow::moveTo(contentViews_, static_cast<std::size_t>(page),
                                [this](std::size_t i) { return placedPage(i); });
  }
  tabTipView_->goIndex(page);
  scrollViewContent_->setContentOffset(
      CGPointMake(static_cast<CGFloat>(page) * scrollViewContent_->frame().size.width, 0));
}

void OCRDetailFullScreenContentView::setContentViewFrame(CGRect frame) {
  // The pager sits under the whole header strip, which is taller than the
  // page indicator in it: measured by the indicator, the pages would run
  // past the bottom of `frame`.
  CGRect r = scrollViewContent_->frame();
  // A 600-high frame with the pager at y = 27 gives a 573-high pager.
  r.size.height = frame.size.height - r.origin.y;
  scrollViewContent_->setFrame(r);
  // Keeps the content width, so the pages stay reachable; only the height follows the pager.
  scrollViewContent_->setContentSize(CGSizeMake(scrollViewContent_->contentSize().width, r.size.height));
}

void OCRDetailFullScreenContentView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  const CGFloat w = scrollView.frame().size.width;
  // A zero-width pager would make the division meaningless, so nothing changes then.
  if (w <= 0) return;
  // The truncated offset ratio picks the page: offset 650 on a 320-wide pager gives page 2.
  const auto page = static_cast<std::int64_t>(scrollView.contentOffset().x / w);
  setCurrentPage(page);
  // Runs after setCurrentPage, so the callback sees currentPage and the indicator already moved.
  if (pageChangeBlock_) pageChangeBlock_(page);
}

}  // namespace kelvo
