// The banner pager on the manual clock: the order of automatic advances,
// the interval floor, a swipe resetting the count, taps during an advance,
// no ticks while a drag tracks, and lists of one and none.
#include "kit/image/KXImageViewPager.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/image/ImageViewPagerDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// Collects each tapped index in arrival order, so a test can compare the whole list. Taps that the
// pager drops never show up here.
struct TapRecorder : ImageViewPagerDelegate {
  std::vector<int> taps;
  void imageViewPagerDidTap(int index) override { taps.push_back(index); }
};

// The manual clock is installed before any pager exists, so pager timers fire only when advance
// moves the main run loop. The window is made key and visible so simulated taps reach the pager.
class KXImageViewPagerTest : public ::testing::Test {
 protected:
  KXImageViewPagerTest() {
    installManualClock();
    window->makeKeyAndVisible();
  }
  ~KXImageViewPagerTest() override {
    // build leaves pager null until a test calls it, so the guard covers tests that never build
    // one.
    if (pager) pager->removeFromSuperview();
  }

  // Each image is a 2×2 RGBA bitmap, so 16 bytes, filled with its own index, which keeps the pages
  // distinct. The frame is 320 wide, so one slot is 320 points. A caller that builds twice must
  // first remove the older pager from the window.
  void build(int pages, bool autoPlay, int interval) {
    std::vector<std::shared_ptr<UIImage>> images;
    for (int i = 0; i < pages; ++i) {
      images.push_back(UIImage::imageWithCGImage(CGImage::create(2, 2, Bytes(16, static_cast<std::uint8_t>(i)))));
    }
    pager = KXImageViewPager::viewPagerWithFrame(CGRectMake(0, 0, 320, 120), images, recorder, autoPlay, interval);
    window->addSubview(pager);
  }
  // Reads the page control rather than the scroll offset, so it reports the page the pager has
  // settled on.
  int page() const { return pager->pageControl()->currentPage(); }
  // The page shown in the middle slot.
  std::shared_ptr<UIImageView> middle() const {
    // The slots start at x 0, 320 and 640, as the swipe test's offsets show. Only views still in
    // the hierarchy count, and null comes back when none sits at 320.
    for (const auto& view : pager->imageViews()) {
      if (view->superview() && view->frame().origin.x == 320) return view;
    }
    return nullptr;
  }
  // Moves the manual clock and fires whatever main-loop timers fall due within that span.
  void advance(double seconds) { RunLoop::main().advance(seconds); }

  std::shared_ptr<UIWindow> window = UIWindow::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
  std::shared_ptr<KXImageViewPager> pager;
};

// The interval is 3 s. Samples taken 0.05 s after each 0.7 s advance ends give 0, 1, 2 and then
// wrap to 0.
TEST_F(KXImageViewPagerTest, AdvancesEveryIntervalInOrderAndWraps) {
  build(3, true, 3);
  std::vector<int> pages = {page()};
  // 2.9 s is just short of the first tick at 3 s.
  advance(2.9);
  EXPECT_EQ(page(), 0);
  // Ticks at 3, 6 and 9 s, each advance ending 0.7 s later.
  advance(0.85);
  pages.push_back(page());
  // Each pass adds 3 s, landing at 6.75 s and then 9.75 s, just after the advances that end at 6.7
  // s and 9.7 s.
  for (int i = 0; i < 2; ++i) {
    advance(3);
    pages.push_back(page());
  }
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 0}));
  // After the wrap, image view 0 is back in the middle slot.
  EXPECT_EQ(middle(), pager->imageViews()[0]);
}

TEST_F(KXImageViewPagerTest, IntervalsBelowOneAdvanceEverySecond) {
  for (int interval : {0, -4}) {
    SCOPED_TRACE(interval);
    // Drops the previous round's pager before the next build replaces it.
    if (pager) pager->removeFromSuperview();
    build(2, true, interval);
    // With the floor of 1 s, the tick at 1 s ends at 1.7 s, so by 1.75 s the pager shows page 1.
    advance(1.75);
    EXPECT_EQ(page(), 1);
    // At 2.75 s the tick at 2 s has ended, and with two pages it wraps back to 0.
    advance(1);
    EXPECT_EQ(page(), 0);
  }
}

TEST_F(KXImageViewPagerTest, ATapDuringAnAdvanceIsIgnored) {
  build(3, true, 1);
  // At 1.2 s the advance that began at 1 s is still running until 1.7 s, so this tap is dropped.
  advance(1.2);
  UIEventSimulator::tapView(pager);
  EXPECT_TRUE(recorder->taps.empty());
  // At 1.8 s that advance has ended, and the tap reports the new page 1.
  advance(0.6);
  UIEventSimulator::tapView(pager);
  EXPECT_EQ(recorder->taps, (std::vector<int>{1}));
}

TEST_F(KXImageViewPagerTest, ASwipeMovesAPageAndRestartsTheCount) {
  build(3, true, 3);
  // Two seconds in, one second before the first scheduled tick at 3 s.
  advance(2);
  // The user pages forward by hand.
  pager->scrollView()->setContentOffset(CGPointMake(640, 0));
  // Calls the scroll delegate methods directly, in the order a real deceleration would send them.
  pager->scrollViewDidScroll(*pager->scrollView());
  pager->scrollViewDidEndDecelerating(*pager->scrollView());
  EXPECT_EQ(page(), 1);
  // Once the swipe settles, the offset is recentred to the middle slot.
  EXPECT_EQ(pager->scrollView()->contentOffset().x, 320);
  // Two seconds later the old count would have advanced; the new one has not.
  advance(2);
  // At 4 s the old count would have ticked at 3 s, but the restarted count ticks at 5 s.
  EXPECT_EQ(page(), 1);
  advance(1.75);
  EXPECT_EQ(page(), 2);
  // And backwards past the first page.
  pager->scrollView()->setContentOffset(CGPointMake(0, 0));
  // Each deceleration that ends at offset 0 steps one page back: 2, 1, 0 and then around to 2. No
  // clock time passes, so no tick interferes.
  pager->scrollViewDidEndDecelerating(*pager->scrollView());
  pager->scrollView()->setContentOffset(CGPointMake(0, 0));
  pager->scrollViewDidEndDecelerating(*pager->scrollView());
  pager->scrollView()->setContentOffset(CGPointMake(0, 0));
  pager->scrollViewDidEndDecelerating(*pager->scrollView());
  EXPECT_EQ(page(), 2);
}

TEST_F(KXImageViewPagerTest, TwoPagesSwipeEndlesslyWithTheOtherOnTheRevealedSide) {
  // Autoplay is off, so only the drags below change the page.
  build(2, false, 0);
  const auto scroll = pager->scrollView();
  // With two pages, the view not on screen is always index 1 minus the current page.
  const auto other = [&] { return pager->imageViews()[static_cast<std::size_t>(1 - page())]; };
  // Reports a scroll without ending it, so only the other view's slot should change.
  const auto drag = [&](CGFloat x) {
    scroll->setContentOffset(CGPointMake(x, 0));
    pager->scrollViewDidScroll(*scroll);
  };
  // An offset below 320 reveals the left side, so the other view must move to slot 0.
  drag(200);  // towards the page before
  EXPECT_EQ(other()->frame().origin.x, 0);
  drag(450);  // towards the page after
  EXPECT_EQ(other()->frame().origin.x, 640);
  // Two forward swipes, then two backward ones, and with two pages each swipe flips the page.
  const int expected[] = {1, 0, 1, 0};
  const CGFloat ends[] = {640, 640, 0, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // A partial drag on the swipe's side first moves the other view there, before the full offset
    // is reached.
    drag(ends[i] == 0 ? 100 : 540);
    EXPECT_EQ(other()->frame().origin.x, ends[i]);
    drag(ends[i]);
    pager->scrollViewDidEndDecelerating(*scroll);
    EXPECT_EQ(page(), expected[i]);
    EXPECT_EQ(middle(), pager->imageViews()[static_cast<std::size_t>(expected[i])]);
    // After every swipe the offset returns to 320, which is what lets two pages swipe without end.
    EXPECT_EQ(scroll->contentOffset().x, 320);
  }
}

TEST_F(KXImageViewPagerTest, NoTickWhileADragTracks) {
  build(3, true, 1);
  // The touch starts inside the pager's 320×120 frame and then moves left, which makes it a drag.
  auto touch = UIEventSimulator::touchDown(window, CGPointMake(200, 60));
  UIEventSimulator::touchMove({{touch, CGPointMake(190, 60)}});
  UIEventSimulator::touchMove({{touch, CGPointMake(180, 60)}});
  // With an interval of 1 s, three ticks would have fallen in these 3 s if the drag did not hold
  // them off.
  advance(3);
  EXPECT_EQ(page(), 0);
  // Releases the touch so the simulator holds none after the test.
  UIEventSimulator::touchCancel({touch});
}

TEST_F(KXImageViewPagerTest, OnePictureIsStaticAndNoneShowsNothing) {
  // A single image ignores the autoplay flag: there is no scroll view and the page control is
  // hidden, but taps still report index 0.
  build(1, true, 1);
  EXPECT_FALSE(pager->isPlaying());
  EXPECT_FALSE(pager->scrollView());
  EXPECT_TRUE(pager->pageControl()->isHidden());
  UIEventSimulator::tapView(pager);
  EXPECT_EQ(recorder->taps, (std::vector<int>{0}));
  pager->removeFromSuperview();

  // The recorder is shared with the first pager, so the count stays at that pager's single tap.
  build(0, true, 1);
  EXPECT_FALSE(pager->isPlaying());
  EXPECT_TRUE(pager->subviews().empty());
  UIEventSimulator::tapView(pager);
  EXPECT_EQ(recorder->taps.size(), 1u);
}

}  // namespace
}  // namespace kelvo
