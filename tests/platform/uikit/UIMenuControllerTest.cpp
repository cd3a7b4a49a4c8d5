#include "platform/uikit/UIMenuController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window->makeKeyAndVisible();
    window->addSubview(text);
  }
  void TearDown() override {
    menu->setMenuVisible(false);
    menu->setMenuItems({});
    menu->setCopyAction(nullptr);
    UIEventSimulator::resetForTesting();
  }

  // Shows the menu over a press at `at` in the text view.
  void showAt(CGPoint at) {
    menu->setTargetRect(CGRectMake(at.x, at.y, 0, 0), text);
    menu->setMenuVisible(true);
  }
  // Where the item titled `title` shows on the screen; null when none does.
  static std::shared_ptr<UIView> item(const std::string& title) { return UIScreenProbe::findViewWithText(title); }

  std::shared_ptr<UIMenuController> menu = UIMenuController::sharedMenuController();
  std::shared_ptr<UIWindow> window = UIWindow::create();
  // A text in the middle of the screen, 40 points from its left edge.
  std::shared_ptr<UIView> text = UIView::create(CGRectMake(40, 200, 240, 60));
};

TEST_F(MenuTest, ATapOnCopyRunsItOnceAndTakesTheMenuDown) {
  int copies = 0, reports = 0;
  menu->setCopyAction([&] { ++copies; });
  menu->setMenuItems({{"举报", [&] { ++reports; }}});
  showAt({100, 20});
  ASSERT_TRUE(item(UIMenuController::kCopyTitle));
  ASSERT_TRUE(item("举报")) << "the client's items follow the system's";
  EXPECT_LT(UIScreenProbe::screenCenterOf(item(UIMenuController::kCopyTitle)).x,
            UIScreenProbe::screenCenterOf(item("举报")).x);
  ASSERT_TRUE(UIScreenProbe::tapView(item(UIMenuController::kCopyTitle)));
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(menu->isMenuVisible());
  EXPECT_FALSE(item(UIMenuController::kCopyTitle)) << "the menu's window is gone";
  EXPECT_TRUE(window->isKeyWindow());
}

TEST_F(MenuTest, ATouchBesideTheBarOnlyTakesTheMenuDown) {
  int copies = 0;
  menu->setCopyAction([&] { ++copies; });
  showAt({100, 20});
  const CGSize screen = UIScreen::mainScreen()->bounds().size;
  ASSERT_TRUE(UIScreenProbe::tapAtScreenPoint({screen.width - 10, screen.height - 10}));
  EXPECT_EQ(copies, 0);
  EXPECT_FALSE(menu->isMenuVisible());
  EXPECT_FALSE(item(UIMenuController::kCopyTitle));
}

TEST_F(MenuTest, TheBarStandsOverThePressUnlessTheScreensTopLeavesNoRoom) {
  struct Row {
    const char* name;
    CGRect textFrame;
    CGPoint press;
    bool above;
  };
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  const Row rows[] = {
      {"mid-screen", CGRectMake(40, 200, 240, 60), {100, 20}, true},
      {"under the status bar", CGRectMake(40, 20, 240, 60), {100, 10}, false},
      {"at the right edge", CGRectMake(0, 300, width, 60), {width - 2, 30}, true},
      {"at the left edge", CGRectMake(0, 300, width, 60), {2, 30}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    text->setFrame(row.textFrame);
    showAt(row.press);
    auto copy = item(UIMenuController::kCopyTitle);
    ASSERT_TRUE(copy);
    const CGRect bar = copy->superview()->convertRectToView(copy->superview()->bounds(), nullptr);
    const CGFloat pressY = row.textFrame.origin.y + row.press.y;
    EXPECT_EQ(CGRectGetMaxY(bar) <= pressY, row.above);
    EXPECT_EQ(CGRectGetMinY(bar) >= pressY, !row.above);
    EXPECT_GE(CGRectGetMinX(bar), 0);
    EXPECT_LE(CGRectGetMaxX(bar), width);
    EXPECT_GE(CGRectGetMinY(bar), 20) << "clear of the status bar";
    menu->setMenuVisible(false);
  }
}

TEST_F(MenuTest, AHiddenMenuRunsNoItem) {
  int copies = 0;
  menu->setCopyAction([&] { ++copies; });
  EXPECT_FALSE(menu->performMenuItem(UIMenuController::kCopyTitle));
  showAt({100, 20});
  EXPECT_FALSE(menu->performMenuItem("粘贴")) << "not an item of this menu";
  EXPECT_TRUE(menu->isMenuVisible());
  EXPECT_EQ(copies, 0);
}

}  // namespace
}  // namespace kelvo
