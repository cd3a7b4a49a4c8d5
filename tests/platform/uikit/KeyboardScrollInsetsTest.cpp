// Lists under the keyboard get the height it hides as bottom inset, so that
// their last rows can be scrolled above it, and give it back when it goes.
#include "platform/uikit/KeyboardScrollInsets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

TEST(KeyboardScrollInsets, ListsUnderTheKeyboardCanScrollAboveItUntilItGoes) {
  installManualClock();
  const CGRect screen = UIScreen::mainScreen()->bounds();
  const CGFloat keyboard = UIKeyboard::shared()->height();
  const CGFloat keyboardTop = screen.size.height - keyboard;
  auto window = UIWindow::create(screen);
  window->makeKeyAndVisible();

  struct Row {
    const char* name;
    std::shared_ptr<UIScrollView> view;
    CGFloat ownInset;  // the bottom inset its screen gave it
    CGFloat underKeyboard;
  };
  auto hidden = UITableView::create(screen);
  hidden->setHidden(true);
  auto banner = UIScrollView::create(CGRectMake(0, screen.size.height - 100, screen.size.width, 100));
  banner->setContentSize(CGSizeMake(screen.size.width * 3, 100));
  // A list inside a container lower on the screen: its place on the screen
  // is what counts.
  auto container = UIView::create(CGRectMake(0, 200, screen.size.width, screen.size.height - 200));
  auto nested = UITableView::create(CGRectMake(0, 50, screen.size.width, container->bounds().size.height - 50));
  container->addSubview(nested);
  const std::vector<Row> rows = {
      {"a list over the whole screen", UITableView::create(screen), 0, keyboard},
      {"a list with a bottom inset of its own", UITableView::create(screen), 10, keyboard},
      {"a list ending 100 above the bottom", UITableView::create(CGRectMake(0, 0, screen.size.width,
                                                                            screen.size.height - 100)),
       0, keyboard - 100},
      {"a list in a lower container", nested, 0, keyboard},
      {"a list above the keyboard", UITableView::create(CGRectMake(0, 0, screen.size.width, keyboardTop)), 0, 0},
      {"a hidden list", hidden, 0, 0},
      {"a banner scrolling sideways", banner, 0, 0},
      {"a text view", UITextView::create(CGRectMake(0, keyboardTop - 20, screen.size.width, 80)), 0, 0},
  };
  window->addSubview(container);
  for (const Row& row : rows) {
    UIEdgeInsets inset = row.view->contentInset();
    inset.bottom = row.ownInset;
    row.view->setContentInset(inset);
    if (!row.view->superview()) window->addSubview(row.view);
  }
  auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
  window->addSubview(field);

  ASSERT_TRUE(field->becomeFirstResponder());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.view->contentInset().bottom, row.ownInset + row.underKeyboard);
  }
  // A taller keyboard (a candidate bar) covers more.
  UIKeyboard::shared()->setHeight(keyboard + 36);
  EXPECT_EQ(rows[0].view->contentInset().bottom, keyboard + 36);
  EXPECT_EQ(rows[2].view->contentInset().bottom, keyboard + 36 - 100);

  // Scrolled to its very end over the keyboard; when the keyboard goes, the
  // list comes back inside its own range.
  auto list = rows[0].view;
  list->setContentSize(CGSizeMake(screen.size.width, 2000));
  list->setContentOffset(CGPointMake(0, 2000 + keyboard + 36 - screen.size.height));
  ASSERT_TRUE(field->resignFirstResponder());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.view->contentInset().bottom, row.ownInset);
  }
  EXPECT_EQ(list->contentOffset().y, 2000 - screen.size.height);
  RunLoop::main().advance(1);
  UIKeyboard::shared()->setHeight(keyboard);
}

}  // namespace
}  // namespace kelvo
