/*
 * Tests a full-screen loading overlay. Each view covers the 320x568 screen with a faint dim, owns
 * an alert-level window, and centres a 160x120 box holding a large white spinner and, for titled
 * views, a label whose empty title falls back to a default text. Showing pushes the view onto the
 * shared manager's stack and makes its window key. A newer view hides the older one's window, and
 * dismissing the top one brings back the one beneath. A dismissed view cannot be shown again, and
 * a tap cancels a view only while cancelling is enabled with a block.
 */
#include "kit/modal/KXLoadingView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/modal/KXLoadingViewManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

class KXLoadingViewOnScreen : public ::testing::Test {
 protected:
  // Timers on the main run loop move only when a test calls advance, so every delay below is
  // stepped by hand.
  void SetUp() override { installManualClock(); }
  void TearDown() override { UIEventSimulator::resetForTesting(); }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  static std::shared_ptr<KXLoadingViewManager> manager() { return KXLoadingViewManager::shareManager(); }

  // In its window, the window key and visible, the spinner turning.
  static bool showing(const std::shared_ptr<KXLoadingView>& view) {
    // The window is checked first because a dismissed view's window is null, and every later check
    // would dereference it.
    return view->loadingWindow() && view->superview() == view->loadingWindow() &&
           !view->loadingWindow()->isHidden() && view->loadingWindow()->isKeyWindow() &&
           view->assView()->isAnimating();
  }
  // Builds the expected manager stack with the bottom first, as shown by a then b giving {a, b}.
  static std::vector<std::shared_ptr<KXLoadingView>> stack(std::initializer_list<std::shared_ptr<KXLoadingView>> l) {
    return l;
  }
};

TEST_F(KXLoadingViewOnScreen, IsADimmedScreenWithTheBoxInTheMiddle) {
  struct Row {
    const char* name;
    std::shared_ptr<KXLoadingView> view;
    const char* title;  // null: no title label
  };
  const std::vector<Row> rows = {
      {"a title", KXLoadingView::initWithTitle("正在提交"), "正在提交"},
      {"no title given", KXLoadingView::initWithTitle(""), "请等待一下下"},
      // The frame asked for is not taken, nor is there a title.
      {"made by frame", KXLoadingView::create(CGRectMake(10, 10, 50, 50)), nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto& view = row.view;
    // The whole screen is used whatever frame was asked for, so the create row's 10,10,50,50 gives
    // the same frame.
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(view->backgroundColor(), UIColor::colorWithWhite(0, 0.1));
    ASSERT_NE(view->loadingWindow(), nullptr);
    EXPECT_EQ(view->loadingWindow()->windowLevel(), UIWindowLevelAlert);
    EXPECT_EQ(view->loadingWindow()->frame(), CGRectMake(0, 0, 320, 568));
    // Centred on the screen: x = (320 - 160) / 2 = 80 and y = (568 - 120) / 2 = 224.
    EXPECT_EQ(view->contentView()->frame(), CGRectMake(80, 224, 160, 120));
    EXPECT_EQ(view->contentView()->layer()->cornerRadius(), 10);
    // The label at y 90 overlaps the bottom 10 points of this 100-high spinner frame.
    EXPECT_EQ(view->assView()->frame(), CGRectMake(0, 0, 160, 100));
    EXPECT_EQ(view->assView()->activityIndicatorViewStyle(), UIActivityIndicatorViewStyle::WhiteLarge);
    // The tap recognizer stays off until enableCancel turns it on.
    EXPECT_FALSE(view->cancelGestureRecognizer()->isEnabled());
    EXPECT_FALSE(view->isVisible());
    // The create row has no label, so only the shared layout is checked for it.
    if (!row.title) {
      EXPECT_EQ(view->titleLabel(), nullptr);
      continue;
    }
    ASSERT_NE(view->titleLabel(), nullptr);
    EXPECT_EQ(view->titleLabel()->frame(), CGRectMake(0, 90, 160, 20));
    EXPECT_EQ(view->titleLabel()->text(), row.title);
    EXPECT_EQ(view->titleLabel()->superview(), view->contentView());
    view->setLoadingTitle("删除中");
    EXPECT_EQ(view->titleLabel()->text(), "删除中");
    // An empty title set later falls back to the same default as an empty title at construction.
    view->setLoadingTitle("");
    EXPECT_EQ(view->titleLabel()->text(), "请等待一下下");
  }
}

TEST_F(KXLoadingViewOnScreen, ANewerViewHidesTheOlderWhichReturnsWhenTheNewerCloses) {
  auto a = KXLoadingView::initWithTitle("A");
  auto b = KXLoadingView::initWithTitle("B");
  a->show();
  EXPECT_TRUE(showing(a));
  b->show();
  // The older window is only hidden, not released, so it can return when the newer view goes.
  EXPECT_TRUE(a->loadingWindow()->isHidden());
  EXPECT_TRUE(showing(b));
  EXPECT_EQ(manager()->keyLoadingView(), b);
  EXPECT_EQ(manager()->loadingViewStack(), stack({a, b}));

  b->dismiss();
  // Dismissing the top view releases its window, detaches the view and stops its spinner.
  EXPECT_EQ(b->loadingWindow(), nullptr);
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_FALSE(b->assView()->isAnimating());
  EXPECT_TRUE(showing(a));
  EXPECT_EQ(manager()->keyLoadingView(), a);

  a->dismiss();
  EXPECT_EQ(a->loadingWindow(), nullptr);
  EXPECT_EQ(manager()->keyLoadingView(), nullptr);
  EXPECT_TRUE(manager()->loadingViewStack().empty());
  // Single use: a dismissed view does not come back.
  a->show();
  // The window is gone after dismiss, so this show cannot put the view back on screen.
  EXPECT_FALSE(showing(a));
  a->dismiss();
}

TEST_F(KXLoadingViewOnScreen, DismissingAViewUnderAnotherLeavesTheOtherVisible) {
  auto a = KXLoadingView::initWithTitle("A");
  auto b = KXLoadingView::initWithTitle("B");
  a->show();
  b->show();
  a->dismiss();
  EXPECT_FALSE(a->isVisible());
  // A view dismissed from under another keeps its hidden window, unlike a view dismissed from the
  // top.
  EXPECT_TRUE(a->loadingWindow()->isHidden());
  EXPECT_TRUE(showing(b));
  EXPECT_EQ(manager()->loadingViewStack(), stack({b}));
  b->dismiss();
}

TEST_F(KXLoadingViewOnScreen, OneDismissClosesAViewShownTwiceAndFurtherDismissesDoNothing) {
  auto a = KXLoadingView::initWithTitle("A");
  auto never = KXLoadingView::initWithTitle("never shown");
  never->dismiss();
  // Dismiss before any show leaves the window in place.
  EXPECT_NE(never->loadingWindow(), nullptr);

  a->show();
  a->show();
  // A second show pushes a second entry, yet the single dismiss below clears both.
  EXPECT_EQ(manager()->loadingViewStack(), stack({a, a}));
  EXPECT_TRUE(showing(a));
  // Not open: a dismiss of another view changes nothing.
  never->dismiss();
  EXPECT_TRUE(showing(a));
  a->dismiss();
  EXPECT_TRUE(manager()->loadingViewStack().empty());
  EXPECT_FALSE(a->isVisible());
  a->dismiss();
  EXPECT_TRUE(manager()->loadingViewStack().empty());
}

TEST_F(KXLoadingViewOnScreen, ATapCancelsOnlyWhenCancellingIsOn) {
  int cancels = 0;
  auto view = KXLoadingView::initWithTitle("登录中");
  view->show();
  // The whole screen takes the tap, and nothing happens.
  EXPECT_EQ(UIScreenProbe::tapAtScreenPoint(CGPointMake(20, 500)), view);
  advance(0.5);
  EXPECT_TRUE(showing(view));

  view->enableCancel(true, [&] { ++cancels; });
  // Turning cancelling off clears the block and ignores the one passed in, so the tap below does
  // nothing.
  view->enableCancel(false, [&] { cancels += 100; });
  EXPECT_EQ(view->didCancelBlock(), nullptr);
  UIScreenProbe::tapAtScreenPoint(CGPointMake(20, 500));
  advance(0.5);
  EXPECT_TRUE(showing(view));

  view->enableCancel(true, [&] { ++cancels; });
  // A tap at the screen centre, inside the box, runs the block once and closes the view at once,
  // before any time passes.
  UIScreenProbe::tapAtScreenPoint(CGPointMake(160, 284));
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(view->loadingWindow(), nullptr);
  advance(0.5);
  // Letting time pass afterwards does not run the block a second time.
  EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace kelvo
