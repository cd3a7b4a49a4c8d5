// A shown on-screen log window on the 320 x 568 screen, for the tests of
// its expanded and folded views, with what its list shows row by row.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/log/LogFoldViewCell.h"
#include "foundation/log/LogUnfoldViewCell.h"
#include "foundation/log/LogUnfoldViewController.h"
#include "foundation/log/LogUtil.h"
#include "foundation/log/LogWindow.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextView.h"
#include "support/SettleMainQueue.h"

namespace kelvo::testing {

struct ShownRow {
  std::string text;
  UIColor color;
  bool unfolded = false;
  CGFloat height = 0;
};

class LogScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    LogWindow::installInLogUtil();
    util = LogUtil::getInstance();
    util->open();
    window = std::dynamic_pointer_cast<LogWindow>(util->logWindow());
    controller = std::dynamic_pointer_cast<LogUnfoldViewController>(util->logUnfoldViewController());
  }
  // The filter's keyboard goes down and is heard with the test; the log
  // window lives as long as LogUtil holds it, so it goes with the test too.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    if (controller) controller->textField->resignFirstResponder();
    settleMainQueue();
    util->resetForTesting();
  }

  // The frontmost view in the log window showing `text`.
  std::shared_ptr<UIView> viewWithText(const std::string& text) {
    return UIScreenProbe::findViewWithText(text, window);
  }

  // The rows of the list as shown (all must be in view).
  std::vector<ShownRow> shownRows() {
    std::vector<ShownRow> rows;
    const auto& table = controller->tableView;
    table->layoutIfNeeded();
    const std::int64_t count = table->numberOfRowsInSection(0);
    for (std::int64_t i = 0; i < count; ++i) {
      const auto path = NSIndexPath::indexPathForRow(i, 0);
      const auto cell = table->cellForRowAtIndexPath(path);
      ShownRow row;
      row.height = table->rectForRowAtIndexPath(path).size.height;
      if (const auto fold = std::dynamic_pointer_cast<LogFoldViewCell>(cell)) {
        row.text = fold->labelContent->text();
        row.color = fold->labelContent->textColor();
      } else if (const auto unfold = std::dynamic_pointer_cast<LogUnfoldViewCell>(cell)) {
        row.text = unfold->textView->text();
        row.color = unfold->textView->textColor();
        row.unfolded = true;
      } else {
        ADD_FAILURE() << "row " << i << " has no log cell in view";
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<std::string> shownTexts() {
    std::vector<std::string> texts;
    for (const auto& row : shownRows()) texts.push_back(row.text);
    return texts;
  }

  std::shared_ptr<LogUtil> util;
  std::shared_ptr<LogWindow> window;
  std::shared_ptr<LogUnfoldViewController> controller;
};

}  // namespace kelvo::testing
