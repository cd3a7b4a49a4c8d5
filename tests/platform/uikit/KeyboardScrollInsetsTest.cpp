// Lists under the keyboard get room to scroll their last rows above it for
// as long as it shows, wherever they sit and whenever they appear; when it
// goes, a list scrolled into that room springs back.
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
  window->addSubview(container);
  const std::vector<Row> rows = {
      {"a list over the whole screen", UITableView::create(screen), keyboard},
      {"a list ending 100 above the bottom",
       UITableView::create(CGRectMake(0, 0, screen.size.width, screen.size.height - 100)), keyboard - 100},
      {"a list in a lower container", nested, keyboard},
      {"a list above the keyboard", UITableView::create(CGRectMake(0, 0, screen.size.width, keyboardTop)), 0},
      {"a hidden list", hidden, 0},
      {"a banner scrolling sideways", banner, 0},
      {"a text view", UITextView::create(CGRectMake(0, keyboardTop - 20, screen.size.width, 80)), 0},
  };
  for (const Row& row : rows) {
    if (!row.view->superview()) window->addSubview(row.view);
    row.view->setContentInset(UIEdgeInsetsMake(0, 0, 10, 0));
  }
  auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
  window->addSubview(field);
  for (const Row& row : rows) EXPECT_EQ(row.view->keyboardBottomInset(), 0) << row.name << ", keyboard down";

  ASSERT_TRUE(field->becomeFirstResponder());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.view->keyboardBottomInset(), row.underKeyboard);
    EXPECT_EQ(row.view->contentInset().bottom, 10) << "the screen's own inset stays its own";
  }
  // A list that shows once the keyboard is up (results of a search) and a
  // taller keyboard (with a candidate bar) count as they are now.
  hidden->setHidden(false);
  EXPECT_EQ(hidden->keyboardBottomInset(), keyboard);
  UIKeyboard::shared()->setHeight(keyboard + 36);
  EXPECT_EQ(rows[0].view->keyboardBottomInset(), keyboard + 36);
  EXPECT_EQ(rows[1].view->keyboardBottomInset(), keyboard + 36 - 100);

  // The last row of a long list can be brought up to the keyboard's top.
  auto list = UIScrollView::create(screen);
  list->setContentInset(UIEdgeInsetsMake(0, 0, 10, 0));
  list->setContentSize(CGSizeMake(screen.size.width, 2000));
  window->addSubview(list);
  for (int stroke = 0; stroke < 10; ++stroke) {
    list->simulateDrag(CGPointMake(160, 250), CGPointMake(160, 50), 0);
    RunLoop::main().advance(2);
  }
  EXPECT_EQ(list->contentOffset().y, 2000 + 10 + keyboard + 36 - screen.size.height);

  // When the keyboard goes, the list comes back inside its own range.
  ASSERT_TRUE(field->resignFirstResponder());
  for (const Row& row : rows) EXPECT_EQ(row.view->keyboardBottomInset(), 0) << row.name << ", keyboard gone";
  EXPECT_EQ(list->contentOffset().y, 2000 + 10 - screen.size.height);
  RunLoop::main().advance(1);
  UIKeyboard::shared()->setHeight(keyboard);
}

// What stands on the keyboard's top (a composer's bar, a microphone)
// covers the list behind it too: the list's room reaches up to the top of
// the riders standing on the keyboard or on one another across it, and
// only of those.
TEST(KeyboardScrollInsets, WhatRidesOnTheKeyboardCountsWithIt) {
  installManualClock();
  const CGRect screen = UIScreen::mainScreen()->bounds();
  const CGFloat keyboard = UIKeyboard::shared()->height();
  const CGFloat keyboardTop = screen.size.height - keyboard;
  auto window = UIWindow::create(screen);
  window->makeKeyAndVisible();
  auto list = UITableView::create(screen);
  window->addSubview(list);
  auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
  window->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());

  struct Row {
    const char* name;
    CGRect frame;
    bool hidden;
    CGFloat room;
  };
  const Row rows[] = {
      {"a bar on the keyboard", CGRectMake(0, keyboardTop - 50, screen.size.width, 50), false, keyboard + 50},
      {"a button on the keyboard", CGRectMake(138, keyboardTop - 44, 44, 44), false, keyboard + 44},
      {"a hidden bar", CGRectMake(0, keyboardTop - 50, screen.size.width, 50), true, keyboard},
      {"a bar above the keyboard", CGRectMake(0, keyboardTop - 80, screen.size.width, 50), false, keyboard},
      {"a bar at the bottom under the keyboard", CGRectMake(0, screen.size.height - 50, screen.size.width, 50), false,
       keyboard},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto rider = UIView::create(row.frame);
    rider->setHidden(row.hidden);
    window->addSubview(rider);
    KeyboardScrollInsets::addRider(rider);
    EXPECT_EQ(list->keyboardBottomInset(), row.room);
    rider->removeFromSuperview();
  }

  // Riders stacked on one another; a list beside them, or inside one, is
  // not covered by them.
  auto bar = UIView::create(CGRectMake(0, keyboardTop - 50, screen.size.width, 50));
  auto tip = UIView::create(CGRectMake(0, keyboardTop - 80, 100, 30));
  for (const auto& rider : {bar, tip}) {
    window->addSubview(rider);
    KeyboardScrollInsets::addRider(rider);
  }
  EXPECT_EQ(list->keyboardBottomInset(), keyboard + 80);
  auto beside = UIScrollView::create(CGRectMake(120, 0, 200, screen.size.height));
  window->addSubview(beside);
  EXPECT_EQ(beside->keyboardBottomInset(), keyboard + 50);
  auto inside = UIScrollView::create(bar->bounds());
  bar->addSubview(inside);
  EXPECT_EQ(inside->keyboardBottomInset(), 0);

  ASSERT_TRUE(field->resignFirstResponder());
  EXPECT_EQ(list->keyboardBottomInset(), 0);
  RunLoop::main().advance(1);
}

}  // namespace
}  // namespace kelvo
