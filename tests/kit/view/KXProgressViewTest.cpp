/*
 * Checks the thin progress bar under the navigation bar: its idle geometry and colours, the width
 * animation it starts on didStartLoad, and the point didFinishLoad takes over from. The manual
 * clock is moved only through RunLoop::main().advance, so animation progress and completion depend
 * only on the seconds passed in. growing() reads the animation on the bar's layer under the bounds
 * key; a finish or a new start puts a different animation there.
 */
#include "kit/view/KXProgressView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/UIImageView.h"

namespace kelvo {
namespace {

class KXProgressViewLoading : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  // The bar's running width animation; null when none.
  std::shared_ptr<CABasicAnimation> growing() const {
    return std::dynamic_pointer_cast<CABasicAnimation>(bar()->layer()->animationForKey("bounds"));
  }
  // Animation values are a variant, and std::get throws on a value that is not a CGRect, which
  // fails the test.
  static CGFloat widthOf(const CAAnimationValue& value) { return std::get<CGRect>(value).size.width; }
  std::shared_ptr<UIImageView> bar() const { return view->progressImage(); }

  std::shared_ptr<KXProgressView> view = KXProgressView::defaultProgresView();
};

TEST_F(KXProgressViewLoading, StartsIdleUnderTheNavigationBar) {
  EXPECT_EQ(view->frame(), CGRectMake(0, 64, 320, 2));
  EXPECT_EQ(view->backgroundImage()->frame(), CGRectMake(0, 0, 320, 2));
  EXPECT_EQ(view->backgroundImage()->backgroundColor(), ColorStyle::progressViewBackgroundColor());
  EXPECT_EQ(bar()->frame(), CGRectMake(0, 0, 1, 2));
  EXPECT_EQ(bar()->backgroundColor(), ColorStyle::progressViewContentColor());
  EXPECT_FALSE(view->isLoading());
}

TEST_F(KXProgressViewLoading, AtTheFinishTheBarStandsWhereTheLoadTimePutsItThenRunsToTheEnd) {
  struct Row {
    const char* name;
    double loadSeconds;
    CGFloat finishFrom;
  };
  // 64 is 320 / 5 and 288 is nine tenths of 320, the same width the 5-second start animation aims
  // at. So a load lasting past those 5 s finishes from the start animation's target.
  const std::vector<Row> rows = {
      {"a one-second load jumps to a fifth", 1, 64},
      {"a seven-second load stands at nine tenths", 7, 288},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    view->didStartLoad();
    EXPECT_TRUE(view->isLoading());
    EXPECT_FALSE(view->isHidden());
    auto grow = growing();
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(widthOf(grow->fromValue()), 1);
    EXPECT_EQ(widthOf(grow->toValue()), 288);
    EXPECT_EQ(grow->duration(), 5);

    advance(row.loadSeconds);
    view->didFinishLoad();
    auto finish = growing();
    ASSERT_NE(finish, nullptr);
    EXPECT_NEAR(widthOf(finish->fromValue()), row.finishFrom, 1e-9);
    EXPECT_EQ(widthOf(finish->toValue()), 320);
    EXPECT_EQ(finish->duration(), 0.5);
    // The finish lasts 0.5 s. At 0.49 s the bar is still shown and loading; by 0.51 s it is hidden
    // and idle, and it is back at 1 point wide for the next load.
    advance(0.49);
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(view->isLoading());
    advance(0.02);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(bar()->frame().size.width, 1);
  }
}

// A didStartLoad 0.2 s into the finish run starts a fresh 1-to-288 run, and the interrupted finish
// must neither hide the bar nor end the new load.
TEST_F(KXProgressViewLoading, ALoadStartedWhileFinishingRestartsFromOnePointAndStays) {
  view->didStartLoad();
  advance(2);
  view->didFinishLoad();
  advance(0.2);
  view->didStartLoad();
  auto grow = growing();
  ASSERT_NE(grow, nullptr);
  EXPECT_EQ(widthOf(grow->fromValue()), 1);
  // The interrupted run to the end does not end the new load.
  advance(1);
  EXPECT_FALSE(view->isHidden());
  EXPECT_TRUE(view->isLoading());
  // While the animation runs, the frame already holds its target width of 288, not a point part
  // way along.
  EXPECT_EQ(bar()->frame().size.width, 288);
  view->didFinishLoad();
  ASSERT_NE(growing(), nullptr);
  // One second into the new load, the finish again starts from a fifth of 320.
  EXPECT_NEAR(widthOf(growing()->fromValue()), 64, 1e-9);
  advance(0.6);
  EXPECT_TRUE(view->isHidden());
}

}  // namespace
}  // namespace kelvo
