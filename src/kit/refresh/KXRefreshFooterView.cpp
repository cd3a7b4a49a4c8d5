/*
 * Specialises the base for the bottom edge. On every scroll, end of drag and layout, the footer
 * places itself just under the content through adjustFrame. It measures its rest from the content
 * size and opens the bottom inset while a load runs. endRefresh asks the all-loaded block once
 * and, after the close animation, enters either the all-loaded or the normal state.
 */
#include "kit/refresh/KXRefreshFooterView.h"

#include <algorithm>

#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {
namespace {

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

KXRefreshFooterView::~KXRefreshFooterView() = default;

CGRect KXRefreshFooterView::refreshLabelRect() const { return CGRectMake(0, 0, screenWidth(), 30); }

std::shared_ptr<UIImage> KXRefreshFooterView::arrowImage() const {
  return UIImage::imageNamed("image_blueArrow_down.png");
}

CGRect KXRefreshFooterView::arrowRect() const { return CGRectMake(screenWidth() / 2 - 120, 0, 30, 30); }

CGFloat KXRefreshFooterView::validY() const {
  auto sv = scrollView();
  if (!sv) return 0;
  // Example: content 1000, frame 600 and zero insets give 400, so with no keyboard an offset above
  // 440 arms a load. Content shorter than the frame gives 0.
  const CGFloat y = sv->contentSize().height - sv->frame().size.height + scrollViewInitInset_.top +
                    scrollViewInitInset_.bottom;
  // The room a shown keyboard gives the list is part of its rest: scrolled
  // to its end there, the footer is still under the keyboard, and a load
  // is armed only by pulling it up above it.
  return std::max<CGFloat>(y, 0) + sv->keyboardBottomInset();
}

// Held still only while a block is set and it answers true.
bool KXRefreshFooterView::isHeldStill() { return isRefreshingBlock_ && isRefreshingBlock_(*this); }

void KXRefreshFooterView::setScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
  // The base call comes first so the initial inset is recorded before adjustFrame reads its
  // bottom.
  KXRefreshBaseView::setScrollView(scrollView);
  if (!scrollView) return;
  if (labelRefresh_) labelRefresh_->setTextAlignment(NSTextAlignment::Center);
  scrollView->addSubview(self());
  adjustFrame(0);
}

void KXRefreshFooterView::scrollViewDidScroll() {
  adjustFrame(0);
  KXRefreshBaseView::scrollViewDidScroll();
}

void KXRefreshFooterView::scrollViewDidEndDragging() {
  adjustFrame(0);
  KXRefreshBaseView::scrollViewDidEndDragging();
}

void KXRefreshFooterView::layoutSubviews() {
  KXRefreshBaseView::layoutSubviews();
  adjustFrame(0);
}

void KXRefreshFooterView::adjustFrame(CGFloat keyboardHeight) {
  auto sv = scrollView();
  if (!sv) return;
  const CGFloat content = sv->contentSize().height;
  const CGFloat visible = sv->frame().size.height + keyboardHeight;
  // Example: content 500 in a 600-point frame hides the footer and puts it at 600 plus the bottom
  // inset; content 800 shows it at 800 plus that inset.
  setHidden(content < visible);
  const CGRect target =
      CGRectMake(0, std::max(content, visible) + scrollViewInitInset_.bottom, sv->frame().size.width, kHeight);
  // Set only when the frame moves, since this runs on every scroll and from layoutSubviews.
  if (frame() != target) setFrame(target);
}

void KXRefreshFooterView::adjustFrame(const std::shared_ptr<UIScrollView>& scrollView, CGFloat keyboardHeight) {
  // A different list replaces the scroll view but not the initial inset, because the base keeps
  // the first record.
  if (scrollView && scrollView != this->scrollView()) setScrollView(scrollView);
  adjustFrame(keyboardHeight);
}

void KXRefreshFooterView::setState(std::int32_t state) {
  if (state == refreshState_) return;
  KXRefreshBaseView::setState(state);
  auto sv = scrollView();
  if (state == kStatePulling) {
    labelRefresh_->setText("松手即加载...");
  } else if (state == kStateNormal) {
    labelRefresh_->setText("上拉加载更多...");
    // Normal also takes back the 40 points that openForRefresh added below the content.
    if (sv) sv->setContentInset(scrollViewInitInset_);
  } else if (state == kStateRefreshing) {
    labelRefresh_->setText("正在加载中...");
    openForRefresh();
  } else if (state == kStateAllLoaded) {
    labelRefresh_->setText("没有更多");
    // The base setState has no all-loaded branch, so the spinner and arrow are put away here.
    refreshIndicator_->stopAnimating();
    imageArrow_->setHidden(true);
  }
}

void KXRefreshFooterView::endRefresh() {
  // The answer is taken now, before the close animation, and applied in its completion. `this` is
  // used there only while the view lives, as closeAfterRefresh checks.
  const bool allLoaded = askAllLoaded();
  closeAfterRefresh([this, allLoaded](const std::shared_ptr<UIScrollView>&) {
    setState(allLoaded ? kStateAllLoaded : kStateNormal);
    adjustFrame(0);
  });
}

}  // namespace kelvo
