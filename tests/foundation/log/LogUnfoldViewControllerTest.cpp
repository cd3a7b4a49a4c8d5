#include "foundation/log/LogUnfoldViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log/LogFoldViewController.h"
#include "log/LogScreenFixture.h"
#include "foundation/log/LogViewDataSet.h"
#include "foundation/log/LogViewItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIButton.h"

namespace kelvo {
namespace {

using LogUnfoldViewControllerTest = testing::LogScreenFixture;

// Folded rows are one line of the system font 17 (20.4, rounded up to 21)
// plus 10.
constexpr CGFloat kFoldedRowHeight = 31;
// The table is the window's 300 points less the 40-point bar.
constexpr CGFloat kTableHeight = 260;

std::string words(int count) {
  std::string text = "abcd";
  for (int i = 1; i < count; ++i) text += " abcd";
  return text;
}

TEST(LogUnfoldViewController, TheListFillsOnlyAtTheFirstChange) {
  installManualClock();
  LogViewDataSet::getInstance()->pushLog("early 1");
  LogViewDataSet::getInstance()->pushLog("early 2");
  LogWindow::installInLogUtil();
  const auto controller =
      std::dynamic_pointer_cast<LogUnfoldViewController>(LogUtil::getInstance()->logUnfoldViewController());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->tableView->numberOfRowsInSection(0), 0);

  LogViewDataSet::getInstance()->pushLog("third");
  EXPECT_EQ(controller->tableView->numberOfRowsInSection(0), 3);
  LogUtil::getInstance()->resetForTesting();
}

TEST_F(LogUnfoldViewControllerTest, RowsShowItemsFoldedInTheirColours) {
  util->logRequestOnView("GET /a");
  util->logOnView("plain");
  util->logItemOnView(std::make_shared<LogViewItem>("boom", UIColor::redColor()));

  const auto rows = shownRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, "GET /a");
  EXPECT_EQ(rows[0].color, LogUtil::requestColor());
  EXPECT_EQ(rows[1].color, UIColor::whiteColor());
  EXPECT_EQ(rows[2].text, "boom");
  EXPECT_EQ(rows[2].color, UIColor::redColor());
  for (const auto& row : rows) {
    EXPECT_FALSE(row.unfolded);
    EXPECT_EQ(row.height, kFoldedRowHeight);
  }
}

TEST_F(LogUnfoldViewControllerTest, TappingARowUnfoldsItAtTheHeightOfItsTextAndTappingAgainFoldsIt) {
  // At 14 points a word "abcd" is 28 wide and a space 3.5: nine words
  // (280) fill a 286-point line, so thirty take four lines of 16.8: 67.2,
  // rounded up to 68, plus 16.
  const std::string longText = words(30);
  util->logResponseOnView(longText);
  util->logOnView("ok");

  ASSERT_TRUE(controller->tableView->simulateTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  auto rows = shownRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].unfolded);
  EXPECT_EQ(rows[0].text, longText);
  EXPECT_EQ(rows[0].color, LogUtil::responseColor());
  EXPECT_EQ(rows[0].height, 84);
  EXPECT_FALSE(rows[1].unfolded);

  // One line: 16.8 rounded up, plus 16.
  ASSERT_TRUE(controller->tableView->simulateTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
  EXPECT_EQ(shownRows()[1].height, 33);

  ASSERT_TRUE(controller->tableView->simulateTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  rows = shownRows();
  EXPECT_FALSE(rows[0].unfolded);
  EXPECT_EQ(rows[0].height, kFoldedRowHeight);
  EXPECT_TRUE(rows[1].unfolded) << "each row keeps its own state";
}

TEST_F(LogUnfoldViewControllerTest, TypingAFilterShowsOnlyTheItemsContainingIt) {
  for (const char* text : {"GET /a", "POST /b", "get /c"}) util->logOnView(text);

  ASSERT_TRUE(UIEventSimulator::typeText(controller->textField, "GET"));
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"GET /a"}));

  util->logOnView("GET /d");
  util->logOnView("PUT /e");
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"GET /a", "GET /d"})) << "new items are filtered too";

  ASSERT_TRUE(UIEventSimulator::pressDelete(controller->textField, 3));
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"GET /a", "POST /b", "get /c", "GET /d", "PUT /e"}));
}

TEST_F(LogUnfoldViewControllerTest, TheLockKeepsTheNewestItemInView) {
  for (int i = 0; i < 20; ++i) util->logOnView("item " + std::to_string(i));
  const auto& table = controller->tableView;
  auto offsetAfterAnimation = [&table] {
    RunLoop::main().advance(1);
    return table->contentOffset().y;
  };

  util->logOnView("item 20");
  EXPECT_EQ(offsetAfterAnimation(), 0) << "unlocked, the list stays where it is";

  ASSERT_TRUE(UIEventSimulator::tapView(controller->buttonLock));
  EXPECT_TRUE(controller->buttonLock->isSelected());
  // 21 rows of 31 end at 651; the last one's bottom at the table's bottom.
  EXPECT_EQ(offsetAfterAnimation(), 21 * kFoldedRowHeight - kTableHeight);

  util->logOnView("item 21");
  EXPECT_EQ(offsetAfterAnimation(), 22 * kFoldedRowHeight - kTableHeight);

  ASSERT_TRUE(UIEventSimulator::tapView(controller->buttonLock));
  EXPECT_FALSE(controller->buttonLock->isSelected());
  util->logOnView("item 22");
  EXPECT_EQ(offsetAfterAnimation(), 22 * kFoldedRowHeight - kTableHeight);
}

TEST_F(LogUnfoldViewControllerTest, ClearEmptiesTheListAndTheTable) {
  util->logOnView("one");
  util->logOnView("two");
  ASSERT_TRUE(UIEventSimulator::tapView(viewWithText("Clear")));
  EXPECT_TRUE(LogViewDataSet::getInstance()->listLogs().empty());
  EXPECT_TRUE(shownRows().empty());
}

TEST_F(LogUnfoldViewControllerTest, TappingTheBackgroundEndsEditingTheFilter) {
  ASSERT_TRUE(UIEventSimulator::typeText(controller->textField, "x"));
  ASSERT_TRUE(controller->textField->isFirstResponder());
  // Between the filter field and the lock button.
  const auto hit = UIEventSimulator::tapAtPoint(window, CGPointMake(152, 20));
  EXPECT_EQ(hit, controller->view());
  EXPECT_FALSE(controller->textField->isFirstResponder());
  EXPECT_EQ(controller->textField->text(), "x");
}

TEST_F(LogUnfoldViewControllerTest, ThreeTapsOnTheIconCloseTheWindow) {
  const auto icon = viewWithText("LOG");
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(UIEventSimulator::tapView(icon, 1));
  UIEventSimulator::wait(1);
  EXPECT_TRUE(util->isLogViewOpen()) << "one tap is not enough";

  ASSERT_TRUE(UIEventSimulator::tapView(icon, 3));
  EXPECT_FALSE(util->isLogViewOpen());
  EXPECT_TRUE(window->isHidden());
}

TEST_F(LogUnfoldViewControllerTest, FoldingShrinksTheWindowToTheHandleKeepingItsRightEdge) {
  ASSERT_TRUE(UIEventSimulator::tapView(viewWithText("Fold")));
  ASSERT_NE(controller->logFoldViewController, nullptr);
  const auto handle = controller->logFoldViewController->view();
  EXPECT_EQ(window->subviews().back(), handle) << "the handle lies over the expanded view";
  EXPECT_EQ(handle->frame(), CGRectMake(0, 0, 100, 40));
  // The expanded view ended at 20 + 300.
  EXPECT_EQ(window->frame(), CGRectMake(220, 40, 100, 40));
  EXPECT_EQ(controller->view()->frame(), CGRectMake(0, 0, 300, 300)) << "the expanded view keeps its size";
}

}  // namespace
}  // namespace kelvo
