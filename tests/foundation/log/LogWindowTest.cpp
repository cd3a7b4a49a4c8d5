#include "foundation/log/LogWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {
namespace {

// The screen is 320 x 568 points.
class LogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    window = LogWindow::create(CGRectMake(20, 40, 300, 300));
    // A plain view filling the window: it takes no touch itself, so a
    // finger on it drags the window.
    window->addSubview(UIView::create(CGRectMake(0, 0, 300, 300)));
    window->setHidden(false);
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  // A finger that moves across the screen from `from` to `to` in `steps`
  // moves; its position in the window follows the window as it moves.
  void dragOnScreen(CGPoint from, CGPoint to, int steps = 5) {
    auto inWindow = [this](CGPoint screen) {
      const CGPoint origin = window->frame().origin;
      return CGPointMake(screen.x - origin.x, screen.y - origin.y);
    };
    const auto touch = UIEventSimulator::touchDown(window, inWindow(from));
    for (int i = 1; i <= steps; ++i) {
      const CGPoint screen{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
      UIEventSimulator::touchMove({{touch, inWindow(screen)}});
    }
    UIEventSimulator::touchUp({touch});
  }

  std::shared_ptr<LogWindow> window;
};

TEST_F(LogWindowTest, FloatsAboveAlertsAndClipsWhatItHolds) {
  EXPECT_EQ(window->windowLevel(), UIWindowLevelAlert + 1);
  EXPECT_TRUE(window->clipsToBounds());
  EXPECT_FALSE(window->autoresizesSubviews());
  ASSERT_TRUE(window->backgroundColor().has_value());
  EXPECT_EQ(window->backgroundColor()->alpha(), 0);
}

TEST_F(LogWindowTest, ResizingKeepsTheRightEdgeAndStaysOnTheScreen) {
  struct Row {
    const char* name;
    CGRect start;
    CGRect rect;
    CGRect expected;
  };
  const std::vector<Row> rows = {
      {"folding: right edge stays at 320", CGRectMake(20, 40, 300, 300), CGRectMake(0, 0, 100, 40),
       CGRectMake(220, 40, 100, 40)},
      {"unfolding: back where it was", CGRectMake(220, 40, 100, 40), CGRectMake(0, 0, 300, 300),
       CGRectMake(20, 40, 300, 300)},
      {"the rectangle's origin plays no part", CGRectMake(20, 40, 300, 300), CGRectMake(50, 60, 100, 40),
       CGRectMake(220, 40, 100, 40)},
      // 10 + 100 - 300 = -190.
      {"growing past the left edge stops at 0", CGRectMake(10, 40, 100, 40), CGRectMake(0, 0, 300, 300),
       CGRectMake(0, 40, 300, 300)},
      // 400 + 300 would end below 568.
      {"growing past the bottom moves up", CGRectMake(220, 400, 100, 40), CGRectMake(0, 0, 300, 300),
       CGRectMake(20, 268, 300, 300)},
      {"above the screen comes down to 0", CGRectMake(20, -10, 100, 40), CGRectMake(0, 0, 100, 40),
       CGRectMake(20, 0, 100, 40)},
      // Raised to 0 first, then lowered to 320 - 400.
      {"wider than the screen: its right edge on the screen's", CGRectMake(20, 40, 300, 300),
       CGRectMake(0, 0, 400, 100), CGRectMake(-80, 40, 400, 100)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window->setFrame(row.start);
    window->updateFrameWithFrame(row.rect);
    EXPECT_EQ(window->frame(), row.expected);
  }
}

TEST_F(LogWindowTest, DraggingMovesTheWindowWithTheFingerWithinTheScreen) {
  struct Row {
    const char* name;
    CGPoint from;
    CGPoint to;
    CGPoint origin;
  };
  // The window starts at (20, 40), 300 x 300: it can go right by 0 and
  // down by 228.
  const std::vector<Row> rows = {
      {"down and left", {200, 200}, {190, 250}, {10, 90}},
      {"past the left edge", {200, 200}, {100, 200}, {0, 40}},
      {"past the top", {200, 200}, {200, 100}, {20, 0}},
      {"past the right edge", {200, 200}, {300, 210}, {20, 50}},
      {"past the bottom", {200, 200}, {200, 700}, {20, 268}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window->setFrame(CGRectMake(20, 40, 300, 300));
    dragOnScreen(row.from, row.to);
    EXPECT_EQ(window->frame(), CGRectMake(row.origin.x, row.origin.y, 300, 300));
  }
}

TEST_F(LogWindowTest, AFingerThatLeavesTheEdgeAndComesBackFindsItsPlace) {
  // The window stops at the left edge while the finger goes on; coming back
  // to where it started brings the window back under it.
  const auto touch = UIEventSimulator::touchDown(window, CGPointMake(80, 60));  // screen (100, 100)
  UIEventSimulator::touchMove({{touch, CGPointMake(40, 60)}});                  // screen (60, 100)
  EXPECT_EQ(window->frame().origin, CGPointMake(0, 40));
  // The window is at 0 now: screen (0, 100) is (0, 60) in it.
  UIEventSimulator::touchMove({{touch, CGPointMake(0, 60)}});
  EXPECT_EQ(window->frame().origin, CGPointMake(0, 40));
  UIEventSimulator::touchMove({{touch, CGPointMake(100, 60)}});  // screen (100, 100)
  EXPECT_EQ(window->frame().origin, CGPointMake(20, 40));
  UIEventSimulator::touchUp({touch});
  EXPECT_EQ(window->frame().origin, CGPointMake(20, 40)) << "lifting the finger moves nothing";
}

}  // namespace
}  // namespace kelvo
