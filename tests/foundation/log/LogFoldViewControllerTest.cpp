#include "foundation/log/LogFoldViewController.h"

#include <gtest/gtest.h>

#include "log/LogScreenFixture.h"

namespace kelvo {
namespace {

using LogFoldViewControllerTest = testing::LogScreenFixture;

TEST_F(LogFoldViewControllerTest, UnfoldingRestoresTheExpandedViewAroundTheSameRightEdge) {
  // Dragged by the bar to the left edge, 60 points lower: the expanded
  // window spans 0...300, so the handle spans 200...300.
  const auto touch = UIEventSimulator::touchDown(window, CGPointMake(152, 37));
  UIEventSimulator::touchMove({{touch, CGPointMake(132, 97)}});
  UIEventSimulator::touchUp({touch});
  ASSERT_EQ(window->frame(), CGRectMake(0, 100, 300, 300));

  ASSERT_TRUE(UIEventSimulator::tapView(viewWithText("Fold")));
  ASSERT_EQ(window->frame(), CGRectMake(200, 100, 100, 40));
  const auto handle = controller->logFoldViewController->view();

  ASSERT_TRUE(UIEventSimulator::tapView(viewWithText("Unfold")));
  EXPECT_EQ(handle->superview(), nullptr);
  EXPECT_EQ(window->subviews().back(), controller->view());
  EXPECT_EQ(window->frame(), CGRectMake(0, 100, 300, 300));
}

TEST_F(LogFoldViewControllerTest, ThreeTapsOnTheHandlesIconCloseTheWindow) {
  ASSERT_TRUE(UIEventSimulator::tapView(viewWithText("Fold")));
  const auto handle = controller->logFoldViewController->view();
  const auto icon = UIScreenProbe::findViewWithText("LOG", handle);
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(UIEventSimulator::tapView(icon, 3));
  EXPECT_FALSE(util->isLogViewOpen());
  EXPECT_TRUE(window->isHidden());
}

}  // namespace
}  // namespace kelvo
