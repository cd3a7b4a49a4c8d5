// The load-earlier view driven by drags on a scroll view that passes its
// events on, as the discussion's table adapter does.
#include "discussion/screen/VipRefreshView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// Stands in for the table adapter: answers the refresh view's questions from plain flags, counts
// the loads begun, and passes the scroll view's drag events on to the refresh view.
class Source : public VipRefreshViewDelegate, public UIScrollViewDelegate {
 public:
  void vipRefreshViewDidBeginRefresh(VipRefreshView&) override { ++begins; }
  bool vipRefreshViewDataSourceIsLoading(VipRefreshView&) override { return loading; }
  bool vipRefreshViewDataSourceIsAllLoaded(VipRefreshView&) override { return allLoaded; }
  // The adapter's forwarding.
  void scrollViewDidScroll(UIScrollView& scrollView) override { view->refreshScrollViewDidScroll(scrollView); }
  // The target goes by reference, so the refresh view may change where the scroll comes to rest.
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& target) override {
    view->refreshScrollViewWillEndDragging(scrollView, velocity, target);
  }
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool) override {
    view->refreshScrollViewDidEndDragging(scrollView);
  }

  // Set in SetUp before the scroll view gets this delegate, so the forwarding never runs without a
  // view.
  std::shared_ptr<VipRefreshView> view;
  int begins = 0;
  bool loading = false;
  bool allLoaded = false;
};

class VipRefreshViewByDrags : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a manual clock, animations move only through advance(); the fixed random sequence keeps
    // the view's picks the same on every run.
    installManualClock();
    setRandomSequenceForTesting({0});
    // The content is taller than the 480-point scroll view.
    scroll->setContentSize(CGSizeMake(320, 900));
    window->addSubview(scroll);
    window->makeKeyAndVisible();
    // The view sits just above the content and is fully out of sight at offset zero; pulling down
    // to an offset of y brings |y| points of it into view.
    source->view = UIView::make<VipRefreshView>(CGRectMake(0, -400, 320, 400));
    source->view->setDelegate(source);
    scroll->addSubview(source->view);
    scroll->setDelegate(source);
    // A finished load at the start puts the view in its normal state before any drag.
    source->view->refreshScrollViewDataSourceDidFinishedLoading(*scroll);
    advance(1);
  }
  void TearDown() override {
    // Pending animations end before the random source and the simulated events are reset, so
    // nothing carries over into the next test.
    advance(2);
    setRandomSourceForTesting(nullptr);
    UIEventSimulator::resetForTesting();
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  // A finger pulls the list down until its offset is `y` (past the top the
  // list moves half as far as the finger).
  std::shared_ptr<UITouch> pullTo(double y) {
    // Example: for y = -40 the finger moves from 100 down to 180 in four 20-point steps, 0.05 s
    // apart, and the list follows half of those 80 points.
    auto touch = UIEventSimulator::touchDown(window, CGPointMake(160, 100));
    for (int step = 1; step <= 4; ++step) {
      advance(0.05);
      UIEventSimulator::touchMove({{touch, CGPointMake(160, 100 - 2 * y * step / 4)}});
    }
    // The finger has not lifted yet, so the pulled state can be checked before release() is
    // called.
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, y);
    return touch;
  }
  void release(const std::shared_ptr<UITouch>& touch) { UIEventSimulator::touchUp({touch}); }
  std::string text() const { return source->view->labelRefresh()->text(); }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<UIScrollView> scroll = UIScrollView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<Source> source = std::make_shared<Source>();
};

TEST_F(VipRefreshViewByDrags, ReleaseAtFortyOrFurtherLoadsAndTheTextTurnsOnlyBeyondForty) {
  struct Row {
    const char* name;
    double y;
    const char* textWhilePulled;
    bool loads;
  };
  // A release loads at an offset of 40 or more, but the release text appears only beyond 40: at
  // exactly -40 the load starts although the text never changed.
  const std::vector<Row> rows = {
      {"short of the threshold", -39, VipRefreshView::kNormalText, false},
      {"exactly at it", -40, VipRefreshView::kNormalText, true},
      {"beyond it", -41, VipRefreshView::kPullingText, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The same view and scroll view serve every row, so only the count is reset.
    source->begins = 0;
    auto touch = pullTo(row.y);
    EXPECT_EQ(text(), row.textWhilePulled);
    release(touch);
    // The delegate hears of a load only after the opening animation ends, hence the extra 0.05 s.
    advance(VipRefreshView::kAnimationSeconds + 0.05);
    EXPECT_EQ(source->begins, row.loads ? 1 : 0);
    if (row.loads) {
      EXPECT_EQ(source->view->pullState(), VipRefreshView::kLoading);
      EXPECT_EQ(text(), VipRefreshView::kLoadingText);
      EXPECT_TRUE(source->view->imageArrow()->isHidden());
      EXPECT_EQ(scroll->contentInset().top, 40) << "the list is held open";
      // Ending the load lets the list close, so every row finishes in the normal state with zero
      // offset and zero inset.
      source->view->refreshScrollViewDataSourceDidFinishedLoading(*scroll);
    }
    advance(1);
    EXPECT_EQ(source->view->pullState(), VipRefreshView::kNormal);
    EXPECT_EQ(scroll->contentOffset(), CGPointZero) << "back at the top";
    EXPECT_EQ(scroll->contentInset(), UIEdgeInsetsZero);
  }
}

TEST_F(VipRefreshViewByDrags, ArrowTurnsInItsOwnAnimatedStep) {
  // -60 is past the threshold, so the arrow starts turning.
  auto touch = pullTo(-60);
  auto arrow = source->view->imageArrow();
  ASSERT_NE(arrow->animationForKey("transform"), nullptr);
  EXPECT_DOUBLE_EQ(arrow->animationForKey("transform")->duration(), VipRefreshView::kAnimationSeconds);
  advance(0.5);
  // Moving the finger back to 140 halves to an offset of -20, above the threshold.
  UIEventSimulator::touchMove({{touch, CGPointMake(160, 140)}});
  EXPECT_EQ(text(), VipRefreshView::kNormalText) << "dragged back above the threshold";
  EXPECT_EQ(arrow->affineTransform(), CGAffineTransformIdentity);
  EXPECT_NE(arrow->animationForKey("transform"), nullptr) << "it turns back, animated";
  release(touch);
}

TEST_F(VipRefreshViewByDrags, ReleaseWhileLoadingStartsNothingAndDoesNotSpringBack) {
  // With this flag set, the view treats the source as already loading a page.
  source->loading = true;
  auto touch = pullTo(-60);
  EXPECT_EQ(text(), VipRefreshView::kNormalText) << "no release hint while a page loads";
  release(touch);
  EXPECT_EQ(scroll->contentOffset().y, -60) << "not sent back to the top by the view";
  advance(1);
  EXPECT_EQ(source->begins, 0);
  EXPECT_EQ(source->view->pullState(), VipRefreshView::kNormal);
}

// The delegate hears of a load only once the list has opened (0.3 s): a
// second pull and release inside that time is no second load.
TEST_F(VipRefreshViewByDrags, ASecondReleaseWhileTheListOpensStartsNothing) {
  // The first release starts opening the list; the second pull begins 0.05 s later, inside the
  // opening animation.
  release(pullTo(-60));
  advance(0.05);
  auto again = UIEventSimulator::touchDown(window, CGPointMake(160, 100));
  // No time passes between these moves.
  for (int step = 1; step <= 4; ++step) UIEventSimulator::touchMove({{again, CGPointMake(160, 100 + 30 * step)}});
  ASSERT_LE(scroll->contentOffset().y, -VipRefreshView::kThreshold);
  release(again);
  advance(VipRefreshView::kAnimationSeconds + 0.05);
  EXPECT_EQ(source->begins, 1);
  EXPECT_EQ(source->view->pullState(), VipRefreshView::kLoading);
  // Once the load ends, the count must still be one.
  source->view->refreshScrollViewDataSourceDidFinishedLoading(*scroll);
  advance(1);
  EXPECT_EQ(source->begins, 1);
  release(pullTo(-60));
  advance(VipRefreshView::kAnimationSeconds + 0.05);
  EXPECT_EQ(source->begins, 2) << "the next pull loads again";
}

TEST_F(VipRefreshViewByDrags, AllLoadedHidesTheViewForGood) {
  // A finished load checks allLoaded; when it is true the view hides and stays in kAllLoaded even
  // after a pull well past the threshold.
  source->allLoaded = true;
  source->view->refreshScrollViewDataSourceDidFinishedLoading(*scroll);
  advance(1);
  EXPECT_EQ(source->view->pullState(), VipRefreshView::kAllLoaded);
  EXPECT_TRUE(source->view->isHidden());

  auto touch = pullTo(-80);
  release(touch);
  advance(1);
  EXPECT_EQ(source->begins, 0);
  EXPECT_EQ(source->view->pullState(), VipRefreshView::kAllLoaded);
}

TEST_F(VipRefreshViewByDrags, EachFinishedLoadDrawsTipAndPictureAgain) {
  // Two fixed values feed this load's random picks, so the picture and tip names checked below
  // come out the same on every run.
  setRandomSequenceForTesting({4, 12});
  source->view->refreshScrollViewDataSourceDidFinishedLoading(*scroll);
  advance(1);
  EXPECT_EQ(source->view->backgroundImage()->image()->name(), "image_refresh_background_2.png");
  EXPECT_EQ(text(), VipRefreshView::kNormalText);
  EXPECT_EQ(source->view->labelTips()->text(), "Pibbet专区有礼品兑换哦~");
}

}  // namespace
}  // namespace kelvo
