/*
 * Builds a banner from ready pictures, or from URLs that each load into a KXImageView showing the
 * loading picture. configure then chooses the layout: no pictures means no views and no timer; one
 * picture is static; more than one uses a paging scroll view three pages wide. The page control's
 * currentPage records which picture is current. rebuildSlots puts the previous, current and next
 * pictures in slots 0, 1 and 2, and the scroll view is recentred on slot 1 after every swipe or
 * automatic advance. tickCount_ counts timer ticks and user scrolling resets it, so an advance
 * needs updateInterval_ ticks with no interaction.
 */
#include "kit/image/KXImageViewPager.h"

#include <algorithm>

#include "kit/image/ImageViewPagerDelegate.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UITapGestureRecognizer.h"

namespace kelvo {

namespace {
constexpr double kDotSide = 20;
}

std::shared_ptr<KXImageViewPager> KXImageViewPager::viewPagerWithFrame(
    CGRect frame, const std::vector<std::shared_ptr<UIImage>>& images,
    const std::shared_ptr<ImageViewPagerDelegate>& delegate, bool autoPlay, int updateInterval) {
  auto pager = make<KXImageViewPager>(frame);
  std::vector<std::shared_ptr<UIImageView>> views;
  for (const auto& image : images) {
    // Each picture gets a plain UIImageView that fills the pager.
    auto view = UIImageView::create(pager->bounds());
    view->setImage(image);
    views.push_back(view);
  }
  pager->configure(std::move(views), delegate, autoPlay, updateInterval);
  return pager;
}

std::shared_ptr<KXImageViewPager> KXImageViewPager::viewPagerWithFrame(
    CGRect frame, const std::vector<std::string>& imageUrls, const std::shared_ptr<UIImage>& loadingImage,
    const std::shared_ptr<ImageViewPagerDelegate>& delegate, bool autoPlay, int updateInterval) {
  auto pager = make<KXImageViewPager>(frame);
  pager->setViewPagerWithFrame(frame, imageUrls, loadingImage, delegate, autoPlay, updateInterval);
  return pager;
}

void KXImageViewPager::setViewPagerWithFrame(CGRect frame, const std::vector<std::string>& imageUrls,
                                             const std::shared_ptr<UIImage>& loadingImage,
                                             const std::shared_ptr<ImageViewPagerDelegate>& delegate, bool autoPlay,
                                             int updateInterval) {
  setFrame(frame);
  std::vector<std::shared_ptr<UIImageView>> views;
  for (const auto& url : imageUrls) {
    auto view = KXImageView::create(bounds());
    view->setImage(loadingImage);
    view->loadImageFromURL(url, loadingImage, false);
    views.push_back(view);
  }
  configure(std::move(views), delegate, autoPlay, updateInterval);
}

void KXImageViewPager::configure(std::vector<std::shared_ptr<UIImageView>> views,
                                 const std::shared_ptr<ImageViewPagerDelegate>& delegate, bool autoPlay,
                                 int updateInterval) {
  delegate_ = delegate;
  imageViews_ = std::move(views);
  // Nothing to page through: no views, no timer.
  if (imageViews_.empty()) return;
  std::weak_ptr<KXImageViewPager> weak = std::static_pointer_cast<KXImageViewPager>(self());
  // The recognizer holds the pager weakly. It is added for any non-empty list.
  tapGesture_ = UITapGestureRecognizer::create(this, [weak](UIGestureRecognizer&) {
    if (auto pager = weak.lock()) pager->tapped();
  });
  addGestureRecognizer(tapGesture_);
  const CGRect box = bounds();
  // With one picture, scrollView_ stays null and autoPlay is ignored. tapped tests count() > 1
  // before touching the scroll view.
  if (count() == 1) {
    imageViews_[0]->setFrame(box);
    addSubview(imageViews_[0]);
    // pageControl_ is still set for a single picture, only hidden.
    pageControl_ = UIPageControl::create(CGRectZero);
    pageControl_->setHidden(true);
    return;
  }
  scrollView_ = UIScrollView::create(box);
  // Three widths hold the before, current and after slots.
  scrollView_->setContentSize(CGSizeMake(box.size.width * 3, box.size.height));
  scrollView_->setPagingEnabled(true);
  scrollView_->setBounces(false);
  scrollView_->setAlwaysBounceHorizontal(false);
  scrollView_->setAlwaysBounceVertical(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(
      std::static_pointer_cast<KXImageViewPager>(self())));
  addSubview(scrollView_);
  // The dots take 20 points each, right-aligned, along the bottom of the scroll view. With width
  // 320 and 4 pictures, x is 240, width is 80 and y is maxY − 20.
  pageControl_ = UIPageControl::create(CGRectMake(box.size.width - kDotSide * count(),
                                                  CGRectGetMaxY(scrollView_->frame()) - kDotSide,
                                                  kDotSide * count(), kDotSide));
  pageControl_->setNumberOfPages(count());
  pageControl_->setUserInteractionEnabled(false);
  addSubview(pageControl_);
  rebuildSlots();
  // Starting centred on slot 1 puts page 0 in view.
  scrollView_->setContentOffset(CGPointMake(box.size.width, 0));
  if (autoPlay) {
    // An interval of 0 or −3 becomes 1 tick. An interval of 3 advances every third 1 s tick.
    updateInterval_ = std::max(updateInterval, 1);
    // The timer keeps the pager alive until removeFromSuperview stops it.
    auto self = std::static_pointer_cast<KXImageViewPager>(this->self());
    timer_ = Timer::scheduledTimer(kTickSeconds, true, [self](Timer&) { self->tick(); });
  }
}

bool KXImageViewPager::isPlaying() const { return timer_ && timer_->isValid(); }

CGRect KXImageViewPager::slot(int index) const {
  const CGRect box = scrollView_->bounds();
  // With width 320, slots 0, 1 and 2 start at x 0, 320 and 640.
  return CGRectMake(box.size.width * index, box.origin.y, box.size.width, box.size.height);
}

void KXImageViewPager::rebuildSlots() {
  // The subviews are copied first, since removing each one changes the list being walked.
  for (const auto& view : std::vector<std::shared_ptr<UIView>>(scrollView_->subviews())) view->removeFromSuperview();
  const int n = count();
  const int current = pageControl_->currentPage();
  // With n = 4 and current 0 the order is 3, 0, 1. With n = 2 it is 1, 0, 1: one view is placed
  // twice and ends in slot 2, so slot 0 is empty until placeOther moves it.
  const int order[] = {(current + n - 1) % n, current, (current + 1) % n};
  for (int i = 0; i < 3; ++i) {
    const auto& view = imageViews_[static_cast<std::size_t>(order[i])];
    view->setFrame(slot(i));
    scrollView_->addSubview(view);
  }
}

void KXImageViewPager::placeOther(bool right) {
  if (count() != 2) return;
  // With two pictures, the other one must be moved to whichever side the motion heads. For current
  // 1, the other is 0.
  const int other = (pageControl_->currentPage() + 1) % 2;
  imageViews_[static_cast<std::size_t>(other)]->setFrame(slot(right ? 2 : 0));
}

void KXImageViewPager::stepPage(int step) {
  const int n = count();
  // Adding n keeps the result non-negative: n = 3, current 0, step −1 gives 2.
  pageControl_->setCurrentPage((pageControl_->currentPage() + n + step) % n);
}

void KXImageViewPager::tick() {
  // Only every updateInterval_-th tick goes on to advance.
  if (++tickCount_ < updateInterval_) return;
  tickCount_ = 0;
  placeOther(true);
  // Turning interaction off makes the scroll delegate methods ignore the animated offsets, and
  // makes tapped ignore taps.
  scrollView_->setUserInteractionEnabled(false);
  const CGFloat width = scrollView_->bounds().size.width;
  const CGFloat y = scrollView_->contentOffset().y;
  std::weak_ptr<KXImageViewPager> weak = std::static_pointer_cast<KXImageViewPager>(self());
  UIView::animateWithDuration(
      kAdvanceSeconds, [weak, width, y] {
        if (auto pager = weak.lock()) pager->scrollView_->setContentOffset(CGPointMake(width * 2, y));
      },
      [weak, width, y](bool) {
        auto pager = weak.lock();
        if (!pager) return;
        // Recentring, stepping the page and rebuilding together put the new current picture in
        // slot 1, the same picture slot 2 showed.
        pager->scrollView_->setContentOffset(CGPointMake(width, y));
        pager->stepPage(1);
        pager->rebuildSlots();
        pager->scrollView_->setUserInteractionEnabled(true);
      });
}

void KXImageViewPager::scrollViewDidScroll(UIScrollView& scrollView) {
  // Scrolls caused by the automatic advance are ignored here.
  if (!scrollView.isUserInteractionEnabled()) return;
  const CGFloat width = scrollView.bounds().size.width;
  const CGFloat x = scrollView.contentOffset().x;
  if (x < width) placeOther(false);
  if (x > width) placeOther(true);
  // Reaching either edge restarts the wait for the next advance.
  if (x <= 0 || x >= width * 2) tickCount_ = 0;
}

void KXImageViewPager::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  if (!scrollView.isUserInteractionEnabled()) return;
  tickCount_ = 0;
  const CGFloat width = scrollView.bounds().size.width;
  const CGFloat x = scrollView.contentOffset().x;
  int step = 0;
  // Between the edges the page stays. At or past slot 0 it steps back; at or past slot 2 it steps
  // forward.
  if (x <= 0) step = -1;
  if (x >= width * 2) step = 1;
  if (step == 0) return;
  scrollView.setContentOffset(CGPointMake(width, scrollView.contentOffset().y));
  stepPage(step);
  rebuildSlots();
  tickCount_ = 0;
}

void KXImageViewPager::tapped() {
  // Taps during an automatic advance are ignored. A single picture always reports 0.
  if (count() > 1 && !scrollView_->isUserInteractionEnabled()) return;
  if (auto delegate = delegate_.lock()) delegate->imageViewPagerDidTap(count() > 1 ? pageControl_->currentPage() : 0);
}

void KXImageViewPager::removeFromSuperview() {
  // Invalidating the timer releases the strong pager reference its block holds.
  if (timer_) timer_->invalidate();
  timer_ = nullptr;
  if (tapGesture_) removeGestureRecognizer(tapGesture_);
  UIView::removeFromSuperview();
}

}  // namespace kelvo
