#include "platform/uikit/UIScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {
namespace {
namespace ui_scroll_view_test {

// Records the delegate calls by name (a run of did-scroll calls counts once).
class Recorder : public UIScrollViewDelegate {
 public:
  void scrollViewDidScroll(UIScrollView&) override { add("didScroll"); }
  void scrollViewWillBeginDragging(UIScrollView& s) override {
    add("willBeginDragging");
    modeWhenDragBegan = RunLoop::main().mode();
    draggingWhenDragBegan = s.isDragging();
  }
  void scrollViewWillEndDragging(UIScrollView&, CGPoint v, CGPoint& target) override {
    add("willEndDragging");
    velocity = v;
    proposedTarget = target;
    if (writeTarget) target = *writeTarget;
  }
  void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
    add(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    if (onDidEndDragging) onDidEndDragging();
  }
  void scrollViewWillBeginDecelerating(UIScrollView&) override { add("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(UIScrollView&) override {
    add("didEndDecelerating");
    if (onDidEndDecelerating) onDidEndDecelerating();
  }
  void scrollViewDidEndScrollingAnimation(UIScrollView&) override { add("didEndScrollingAnimation"); }
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return zoomView; }
  void scrollViewDidZoom(UIScrollView&) override { add("didZoom"); }
  void scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>& view, CGFloat scale) override {
    add("didEndZooming");
    endZoomView = view;
    endZoomScale = scale;
  }

  void add(const std::string& call) {
    if ((call == "didScroll" || call == "didZoom") && !calls.empty() && calls.back() == call) return;
    calls.push_back(call);
  }

  std::vector<std::string> calls;
  std::optional<CGPoint> writeTarget;
  CGPoint velocity;
  CGPoint proposedTarget;
  RunLoopMode modeWhenDragBegan = RunLoopMode::Default;
  bool draggingWhenDragBegan = false;
  std::function<void()> onDidEndDragging;
  std::function<void()> onDidEndDecelerating;
  std::shared_ptr<UIView> zoomView;
  std::shared_ptr<UIView> endZoomView;
  CGFloat endZoomScale = 0;
};

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    root_->addSubview(scroll_);
    scroll_->setContentSize({320, 2000});
    scroll_->setDelegate(recorder_);
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  // Lets any deceleration or animation run to its end.
  static void settle() { RunLoop::main().advance(10); }

  std::shared_ptr<UIView> root_ = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UIScrollView> scroll_ = UIScrollView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

TEST_F(ScrollTest, ADragThatStopsBeforeLiftingEndsWithoutDecelerating) {
  scroll_->simulateDrag({160, 400}, {160, 200}, 0);

  EXPECT_EQ(recorder_->calls,
            (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
  // The content followed the finger up by 200 points.
  EXPECT_EQ(scroll_->contentOffset(), (CGPoint{0, 200}));
  EXPECT_EQ(recorder_->proposedTarget, (CGPoint{0, 200}));
  EXPECT_TRUE(recorder_->draggingWhenDragBegan);
  EXPECT_FALSE(scroll_->isDragging());
  EXPECT_FALSE(scroll_->isTracking());
  EXPECT_FALSE(scroll_->isDecelerating());

  settle();
  EXPECT_EQ(recorder_->calls.size(), 4u);
  EXPECT_EQ(scroll_->contentOffset(), (CGPoint{0, 200}));
}

TEST_F(ScrollTest, AFlickDeceleratesOnTheClockAfterTheDragEnds) {
  scroll_->simulateDrag({160, 400}, {160, 200}, 1000);

  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging",
                                                        "didEndDragging(decelerate)", "willBeginDecelerating"}));
  // Points per millisecond, towards larger offsets.
  EXPECT_NEAR(recorder_->velocity.y, 1.0, 1e-6);
  EXPECT_EQ(recorder_->velocity.x, 0);
  EXPECT_GT(recorder_->proposedTarget.y, 200);
  EXPECT_TRUE(scroll_->isDecelerating());
  EXPECT_FALSE(scroll_->isDragging());

  RunLoop::main().advance(0.1);
  const CGFloat midway = scroll_->contentOffset().y;
  EXPECT_GT(midway, 200);
  EXPECT_LT(midway, recorder_->proposedTarget.y);
  EXPECT_EQ(recorder_->calls.back(), "didScroll");

  settle();
  EXPECT_EQ(recorder_->calls,
            (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging",
                                      "didEndDragging(decelerate)", "willBeginDecelerating", "didScroll",
                                      "didEndDecelerating"}));
  EXPECT_EQ(scroll_->contentOffset(), recorder_->proposedTarget);
  EXPECT_FALSE(scroll_->isDecelerating());
}

TEST_F(ScrollTest, TheDecelerationRateSetsHowFarAFlickGlides) {
  // Released at 200 at one point a millisecond: the glide keeps `rate` of
  // the speed each millisecond and so covers rate / (1 - rate) points.
  struct Row {
    const char* name;
    std::optional<CGFloat> rate;
    CGFloat rest;
  };
  const std::vector<Row> rows = {
      {"normal by default", std::nullopt, 200 + 499},
      {"fast", UIScrollViewDecelerationRateFast, 200 + 99},
      {"between the two", 0.995, 200 + 199},
      // 1 and more would never stop: they glide as the normal rate does.
      {"two", 2.0, 200 + 499},
      {"one", 1.0, 200 + 499},
      {"below the fast rate stops as the fast one", 0.5, 200 + 99},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto scroll = UIScrollView::create(CGRectMake(0, 0, 320, 480));
    root_->addSubview(scroll);
    scroll->setContentSize({320, 2000});
    if (row.rate) scroll->setDecelerationRate(*row.rate);
    scroll->simulateDrag({160, 400}, {160, 200}, 1000);
    ASSERT_TRUE(scroll->isDecelerating());
    settle();
    EXPECT_NEAR(scroll->contentOffset().y, row.rest, 1e-6);
    scroll->removeFromSuperview();
  }
}

TEST_F(ScrollTest, TheTargetOffsetWrittenByTheDelegateIsWhereTheScrollRests) {
  struct Case {
    const char* name;
    CGPoint written;
    CGPoint rest;
  };
  const Case cases[] = {
      {"inside the content", {0, 123}, {0, 123}},
      // 2000 of content in 480 points of view.
      {"past the end is kept inside", {0, 5000}, {0, 1520}},
      {"back to the top", {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scroll_->setContentOffset({0, 0});
    recorder_->calls.clear();
    recorder_->writeTarget = c.written;
    scroll_->simulateDrag({160, 400}, {160, 300}, 800);
    settle();
    EXPECT_EQ(scroll_->contentOffset(), c.rest);
    EXPECT_EQ(recorder_->calls.back(), "didEndDecelerating");
  }
}

TEST_F(ScrollTest, PagingComesToRestOnAPage) {
  scroll_->setContentSize({960, 480});
  scroll_->setPagingEnabled(true);
  struct Case {
    const char* name;
    CGFloat distance;  // the finger moves left by this much
    CGFloat speed;
    CGFloat restX;
  };
  const Case cases[] = {
      {"a short slow drag falls back", 100, 0, 0},
      {"past half way turns the page", 200, 0, 320},
      {"a short flick turns the page", 60, 1000, 320},
      {"a flick past half way turns one page", 200, 3000, 320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scroll_->setContentOffset({0, 0});
    scroll_->simulateDrag({300, 240}, {300 - c.distance, 240}, c.speed);
    settle();
    EXPECT_EQ(scroll_->contentOffset(), (CGPoint{c.restX, 0}));
  }
}

TEST_F(ScrollTest, PastAnEdgeItBouncesBackOnlyWhenBouncing) {
  struct Case {
    const char* name;
    bool bounces;
    CGFloat offsetAtRelease;
    bool decelerates;
  };
  const Case cases[] = {
      // The finger pulls down 100 points past the top: the content follows
      // at half speed and springs back.
      {"bouncing", true, -50, true},
      {"not bouncing", false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scroll_->setContentOffset({0, 0});
    scroll_->setBounces(c.bounces);
    recorder_->calls.clear();
    CGFloat atRelease = 1;
    recorder_->onDidEndDragging = [&] { atRelease = scroll_->contentOffset().y; };
    scroll_->simulateDrag({160, 100}, {160, 200}, 0);
    EXPECT_EQ(atRelease, c.offsetAtRelease);
    EXPECT_EQ(scroll_->isDecelerating(), c.decelerates);
    settle();
    EXPECT_EQ(scroll_->contentOffset(), (CGPoint{0, 0}));
  }
}

TEST_F(ScrollTest, DefaultModeTimersWaitWhileTheScrollTracks) {
  int fired = 0;
  auto timer = Timer::scheduledTimer(0.1, false, [&](Timer&) { ++fired; });
  auto common = Timer::scheduledTimer(0.1, false, [&](Timer&) { ++fired; }, true);
  int firedWhenDragEnded = -1;
  int firedWhenDecelerationEnded = -1;
  recorder_->onDidEndDragging = [&] { firedWhenDragEnded = fired; };
  recorder_->onDidEndDecelerating = [&] { firedWhenDecelerationEnded = fired; };

  // The drag lasts over half a second and the deceleration longer.
  scroll_->simulateDrag({160, 400}, {160, 200}, 1000);
  EXPECT_EQ(recorder_->modeWhenDragBegan, RunLoopMode::Tracking);
  // Only the common-mode timer fired during the drag.
  EXPECT_EQ(firedWhenDragEnded, 1);
  EXPECT_FALSE(common->isValid());
  EXPECT_TRUE(timer->isValid());
  EXPECT_EQ(RunLoop::main().mode(), RunLoopMode::Tracking);

  settle();
  EXPECT_EQ(firedWhenDecelerationEnded, 1);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(RunLoop::main().mode(), RunLoopMode::Default);
}

TEST_F(ScrollTest, ATimerDueDuringADragWithoutDecelerationFiresRightAfterIt) {
  int fired = 0;
  Timer::scheduledTimer(0.1, false, [&](Timer&) { ++fired; });
  scroll_->simulateDrag({160, 400}, {160, 200}, 0);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(RunLoop::main().mode(), RunLoopMode::Default);
  RunLoop::main().drain();
  EXPECT_EQ(fired, 1);
}

TEST_F(ScrollTest, AFingerOnDeceleratingContentStopsIt) {
  scroll_->simulateDrag({160, 400}, {160, 200}, 1000);
  RunLoop::main().advance(0.2);
  auto touch = UIEventSimulator::touchDown(root_, {160, 240});
  const CGPoint stopped = scroll_->contentOffset();
  EXPECT_FALSE(scroll_->isDecelerating());
  EXPECT_TRUE(scroll_->isTracking());
  settle();
  EXPECT_EQ(scroll_->contentOffset(), stopped);
  UIEventSimulator::touchUp({touch});
  EXPECT_FALSE(scroll_->isTracking());
  EXPECT_EQ(RunLoop::main().mode(), RunLoopMode::Default);
  EXPECT_EQ(std::count(recorder_->calls.begin(), recorder_->calls.end(), "didEndDecelerating"), 0);
}

TEST_F(ScrollTest, AnimatedOffsetMovesOverTheAnimationAndThenReportsItsEnd) {
  scroll_->setContentOffset({0, 300}, true);
  EXPECT_EQ(scroll_->contentOffset(), (CGPoint{0, 0}));
  RunLoop::main().advance(0.15);
  EXPECT_GT(scroll_->contentOffset().y, 0);
  EXPECT_LT(scroll_->contentOffset().y, 300);
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"didScroll"});
  RunLoop::main().advance(0.15);
  EXPECT_EQ(scroll_->contentOffset(), (CGPoint{0, 300}));
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"didScroll", "didEndScrollingAnimation"}));

  // Not animated: one did-scroll and no end call; to where it already is:
  // nothing at all.
  recorder_->calls.clear();
  scroll_->setContentOffset({0, 100});
  scroll_->setContentOffset({0, 100}, true);
  settle();
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"didScroll"});
}

TEST_F(ScrollTest, ANewOffsetInterruptsAnAnimationWithoutItsEndCall) {
  scroll_->setContentOffset({0, 300}, true);
  RunLoop::main().advance(0.1);
  scroll_->setContentOffset({0, 50});
  settle();
  EXPECT_EQ(scroll_->contentOffset(), (CGPoint{0, 50}));
  EXPECT_EQ(std::count(recorder_->calls.begin(), recorder_->calls.end(), "didEndScrollingAnimation"), 0);
}

TEST_F(ScrollTest, ZoomScalesTheDelegatesViewWithinTheLimits) {
  auto image = UIView::create(CGRectMake(0, 0, 200, 100));
  scroll_->addSubview(image);
  scroll_->setMinimumZoomScale(0.5);
  scroll_->setMaximumZoomScale(3);

  // Without a view for zooming nothing changes.
  scroll_->setZoomScale(2);
  EXPECT_EQ(scroll_->zoomScale(), 1);
  EXPECT_TRUE(recorder_->calls.empty());

  recorder_->zoomView = image;
  struct Case {
    const char* name;
    CGFloat asked;
    CGFloat scale;
    CGSize contentSize;
  };
  const Case cases[] = {
      {"inside the limits", 2, 2, {400, 200}},
      {"above the maximum", 5, 3, {600, 300}},
      {"below the minimum", 0.1, 0.5, {100, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scroll_->setZoomScale(c.asked);
    EXPECT_EQ(scroll_->zoomScale(), c.scale);
    EXPECT_EQ(scroll_->contentSize(), c.contentSize);
    EXPECT_EQ(image->frame(), (CGRect{{0, 0}, c.contentSize}));
  }
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"didZoom"});
}

TEST_F(ScrollTest, APinchZoomsAndEndsWithTheScale) {
  auto image = UIView::create(CGRectMake(0, 0, 320, 480));
  scroll_->addSubview(image);
  scroll_->setMaximumZoomScale(4);
  recorder_->zoomView = image;

  UIEventSimulator::pinch(root_, {160, 240}, 100, 200);
  EXPECT_FALSE(scroll_->isZooming());
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"didZoom", "didEndZooming"}));
  EXPECT_EQ(recorder_->endZoomView, image);
  EXPECT_DOUBLE_EQ(recorder_->endZoomScale, 2);
  EXPECT_DOUBLE_EQ(scroll_->zoomScale(), 2);
}

TEST_F(ScrollTest, AnimatedZoomEndsWithTheEndZoomingCall) {
  auto image = UIView::create(CGRectMake(0, 0, 100, 100));
  scroll_->addSubview(image);
  scroll_->setMaximumZoomScale(2);
  recorder_->zoomView = image;
  scroll_->setZoomScale(2, true);
  EXPECT_EQ(scroll_->zoomScale(), 1);
  settle();
  EXPECT_EQ(scroll_->zoomScale(), 2);
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"didZoom", "didEndZooming"}));
  EXPECT_EQ(recorder_->endZoomScale, 2);
}

TEST_F(ScrollTest, ContentThatFitsDoesNotDrag) {
  scroll_->setContentSize({320, 400});
  scroll_->simulateDrag({160, 400}, {160, 200}, 0);
  EXPECT_TRUE(recorder_->calls.empty());
  EXPECT_EQ(scroll_->contentOffset(), (CGPoint{0, 0}));

  // Unless asked to bounce: then it moves at half speed and springs back.
  scroll_->setAlwaysBounceVertical(true);
  scroll_->simulateDrag({160, 400}, {160, 200}, 0);
  EXPECT_EQ(recorder_->calls.front(), "willBeginDragging");
  EXPECT_TRUE(scroll_->isDecelerating());
  settle();
  EXPECT_EQ(scroll_->contentOffset(), (CGPoint{0, 0}));
}

// A drag shows the vertical bar where the offset is; it follows the
// content while shown and leaves once the scroll has rested for the fade
// delay. The list is 480 high over 2000 points of content.
TEST_F(ScrollTest, ADragShowsTheIndicatorWhichFadesAfterTheScrollRests) {
  EXPECT_EQ(scroll_->verticalScrollIndicator(), nullptr);
  scroll_->simulateDrag({160, 400}, {160, 200}, 0);
  const auto bar = scroll_->verticalScrollIndicator();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->superview(), scroll_);
  EXPECT_EQ(scroll_->subviews().back(), bar) << "drawn over the content";
  EXPECT_EQ(bar->alpha(), 1);
  EXPECT_EQ(scroll_->horizontalScrollIndicator(), nullptr) << "the content is no wider than the list";
  // Along the right edge; 480 of 2000 points seen: the bar is 24% of the
  // 475-point track, 200 of the 1520 scrollable points down it.
  const CGRect frame = bar->frame();
  EXPECT_DOUBLE_EQ(frame.origin.x, 320 - 2.5 - 2.5);
  EXPECT_DOUBLE_EQ(frame.size.width, 2.5);
  EXPECT_DOUBLE_EQ(frame.size.height, 475 * 0.24);
  EXPECT_DOUBLE_EQ(frame.origin.y, 200 + 2.5 + (475 - 114) * 200 / 1520.0);
  EXPECT_EQ(bar->autoresizingMask(), UIViewAutoresizingFlexibleLeftMargin);

  RunLoop::main().advance(UIScrollView::kIndicatorFadeDelay * 0.8);
  EXPECT_EQ(bar->superview(), scroll_) << "not before the fade delay";
  RunLoop::main().advance(UIScrollView::kIndicatorFadeDelay * 0.4);
  EXPECT_EQ(bar->alpha(), 0);
  EXPECT_EQ(bar->superview(), nullptr);
}

// A glide keeps the bar on until it ends; the fade counts from then.
TEST_F(ScrollTest, TheIndicatorStaysWhileTheContentGlides) {
  scroll_->simulateDrag({160, 400}, {160, 200}, 1000);
  const auto bar = scroll_->verticalScrollIndicator();
  ASSERT_NE(bar, nullptr);
  while (scroll_->isDecelerating()) {
    RunLoop::main().advance(0.2);
    if (scroll_->isDecelerating()) {
      ASSERT_EQ(bar->superview(), scroll_);
    }
  }
  // Where the glide stopped: the bar's end at the bottom of the track
  // when the content rests at its end, else inside it.
  EXPECT_LE(CGRectGetMaxY(bar->frame()), scroll_->contentOffset().y + 480 - 2.5 + 1e-9);
  settle();
  EXPECT_EQ(bar->superview(), nullptr);
}

// Flashing shows the bars of the axes that scroll (and whose indicator is
// on), for the fade delay.
TEST_F(ScrollTest, FlashShowsTheBarsOfTheAxesThatScroll) {
  struct Row {
    const char* name;
    CGSize content;
    bool showsVertical;
    bool vertical;
    bool horizontal;
  };
  const Row rows[] = {
      {"tall content", {320, 2000}, true, true, false},
      {"wide and tall", {900, 2000}, true, true, true},
      {"wide, vertical bar off", {900, 2000}, false, false, true},
      {"content that fits", {320, 480}, true, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto scroll = UIScrollView::create(CGRectMake(0, 0, 320, 480));
    root_->addSubview(scroll);
    scroll->setContentSize(row.content);
    scroll->setShowsVerticalScrollIndicator(row.showsVertical);
    const std::size_t before = scroll->subviews().size();
    scroll->flashScrollIndicators();
    const auto shown = [&scroll](const std::shared_ptr<UIImageView>& bar) { return bar && bar->superview() == scroll; };
    EXPECT_EQ(shown(scroll->verticalScrollIndicator()), row.vertical);
    EXPECT_EQ(shown(scroll->horizontalScrollIndicator()), row.horizontal);
    if (row.horizontal) {
      const CGRect frame = scroll->horizontalScrollIndicator()->frame();
      EXPECT_DOUBLE_EQ(frame.origin.y, 480 - 2.5 - 2.5) << "along the bottom edge";
      EXPECT_DOUBLE_EQ(frame.size.height, 2.5);
      EXPECT_EQ(scroll->horizontalScrollIndicator()->autoresizingMask(), UIViewAutoresizingFlexibleTopMargin);
    }
    // A move by code while shown carries the bar to the end of its track.
    if (row.vertical) {
      scroll->setContentOffset({0, 2000 - 480});
      const CGRect frame = scroll->verticalScrollIndicator()->frame();
      const CGFloat corner = row.horizontal ? 5 : 0;
      EXPECT_DOUBLE_EQ(CGRectGetMaxY(frame), 2000 - 2.5 - corner);
    }
    RunLoop::main().advance(UIScrollView::kIndicatorFadeDelay + 0.01);
    EXPECT_EQ(scroll->subviews().size(), before) << "the bars leave once faded";
    scroll->removeFromSuperview();
  }
}

}  // namespace ui_scroll_view_test
}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {
namespace ui_scroll_view_test {

// Observers of "contentSize" hear every change, with the old and the new
// size, on scroll views of any subclass.
TEST(ScrollViewContentSize, ObserversHearEachChangeWithTheNewSize) {
  struct Heard {
    Value oldValue;
    Value newValue;
  };
  for (auto scroll : {UIScrollView::create(CGRectMake(0, 0, 100, 100)),
                      std::static_pointer_cast<UIScrollView>(UITableView::create(CGRectMake(0, 0, 100, 100)))}) {
    std::vector<Heard> heard;
    int observer = 0;
    ClassRegistry::addObserver(*scroll, &observer, UIScrollView::kContentSizeKey, nullptr,
                               [&](const KeyValueChange& change) { heard.push_back({change.oldValue, change.newValue}); });
    scroll->setContentSize({100, 400});
    scroll->setContentSize({100, 900});
    ClassRegistry::removeObserver(*scroll, &observer, UIScrollView::kContentSizeKey);
    scroll->setContentSize({100, 50});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].oldValue, (Value{{"width", 0.0}, {"height", 0.0}}));
    EXPECT_EQ(heard[0].newValue, (Value{{"width", 100.0}, {"height", 400.0}}));
    EXPECT_EQ(heard[1].newValue, (Value{{"width", 100.0}, {"height", 900.0}}));
  }
}

}  // namespace ui_scroll_view_test
}  // namespace
}  // namespace kelvo
