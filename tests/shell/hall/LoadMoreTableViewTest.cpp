/*
 * Drives the load-more footer against a delegate that counts requests. The footer first asks
 * whether the delegate is loading, and only a plain false lets it request more. A request moves it
 * from more to loading, and finishing moves it back, with the button's title and touchability
 * following whether everything is loaded. Scrolling requests only when the visible bottom passes
 * the content's end, measured above the keyboard when one covers the list.
 */
#include "shell/hall/LoadMoreTableView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIWindow.h"
#include "shell/hall/LoadMoreDelegate.h"

namespace kelvo {
namespace {

// The loading flag is optional so that nullopt can stand for a delegate that gives no answer.
class Pages : public LoadMoreDelegate {
 public:
  bool loadMoreTabelDataSource(LoadMoreTableView&) override {
    ++asked;
    return true;
  }
  std::optional<bool> loadMoreTableDataSourceAllLoaded(LoadMoreTableView&) override { return allLoaded; }
  std::optional<bool> loadMoreTableDataSourceIsLoading(LoadMoreTableView&) override { return loading; }
  int asked = 0;
  bool allLoaded = false;
  std::optional<bool> loading = false;
};

class LoadMoreTest : public ::testing::Test {
 protected:
  void SetUp() override { footer->setDelegate(pages); }
  std::shared_ptr<LoadMoreTableView> footer = LoadMoreTableView::create(CGRectMake(0, 0, 320, 50));
  std::shared_ptr<Pages> pages = std::make_shared<Pages>();
};

TEST_F(LoadMoreTest, ADelegateThatDoesNotSayWhetherItLoadsIsNeverAsked) {
  // No answer is treated like an ongoing load: the delegate is never asked and the state stays at
  // more.
  pages->loading = std::nullopt;
  footer->callDelegateToLoadMore();
  EXPECT_EQ(pages->asked, 0);
  EXPECT_EQ(footer->loadMoreState(), LoadMoreTableView::kStateMore);
}

TEST_F(LoadMoreTest, AskWhileLoadingSaysSoAndKeepsTheState) {
  pages->loading = true;
  footer->callDelegateToLoadMore();
  EXPECT_EQ(pages->asked, 0);
  EXPECT_EQ(footer->buttonState()->titleForState(UIControlStateNormal), "no available now...");
  EXPECT_FALSE(footer->buttonState()->isUserInteractionEnabled());
  EXPECT_EQ(footer->loadMoreState(), LoadMoreTableView::kStateMore);

  struct Row {
    const char* name;
    bool allLoaded;
    const char* title;
    bool touchable;
  };
  const Row rows[] = {{"more to come", false, "更多...", true}, {"all loaded", true, "没有更多", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pages->allLoaded = row.allLoaded;
    // Finishing sets the title and touchability from allLoaded.
    footer->loadMoreTabelDataSourceDidFinishedLoading();
    EXPECT_EQ(footer->buttonState()->titleForState(UIControlStateNormal), row.title);
    EXPECT_EQ(footer->buttonState()->isUserInteractionEnabled(), row.touchable);
  }
}

TEST_F(LoadMoreTest, ScrollingPastTheEndAsksOnce) {
  auto table = UIScrollView::create(CGRectMake(0, 0, 320, 400));
  table->setContentSize(CGSizeMake(320, 1000));
  // The view is 400 high and the offset is 600, so the bottom sits at 1000, exactly the content's
  // end. That is not past it, so nothing is requested.
  table->setContentOffset(CGPointMake(0, 600));  // bottom exactly at the end
  footer->loadMorescrollViewDidScroll(*table);
  EXPECT_EQ(pages->asked, 0);
  // One point past the end triggers the request.
  table->setContentOffset(CGPointMake(0, 601));
  footer->loadMorescrollViewDidScroll(*table);
  EXPECT_EQ(pages->asked, 1);
  EXPECT_EQ(footer->loadMoreState(), LoadMoreTableView::kStateLoading);
  EXPECT_EQ(footer->buttonState()->titleForState(UIControlStateNormal), "正在加载...");
  EXPECT_TRUE(footer->activityView()->isAnimating());
  // A further scroll while loading does not ask again.
  table->setContentOffset(CGPointMake(0, 650));
  footer->loadMorescrollViewDidScroll(*table);
  EXPECT_EQ(pages->asked, 1);
  footer->loadMoreTabelDataSourceDidFinishedLoading();
  EXPECT_FALSE(footer->activityView()->isAnimating());
  EXPECT_EQ(footer->loadMoreState(), LoadMoreTableView::kStateMore);
}

// A list a person types above: its end scrolled into the room the
// keyboard gives it is still under the keyboard, and the load waits until
// the end comes up above the keyboard.
TEST_F(LoadMoreTest, UnderTheKeyboardTheEndMustComeAboveIt) {
  installManualClock();
  auto window = UIWindow::create();
  window->makeKeyAndVisible();
  auto table = UIScrollView::create(window->bounds());
  table->setContentSize(CGSizeMake(320, 1000));
  window->addSubview(table);
  auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
  window->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  // While the field is first responder, the list's bottom inset equals the keyboard's height.
  const CGFloat room = table->keyboardBottomInset();
  ASSERT_EQ(room, UIKeyboard::shared()->height());
  // The offset at which the content's end meets the list's own bottom edge.
  const CGFloat endAtBottom = 1000 - table->bounds().size.height;

  struct Row {
    const char* name;
    CGFloat offset;
    int asked;
  };
  // The count is cumulative: it stays 0 until the end rises one point above the keyboard's top.
  const Row rows[] = {
      {"the end at the screen's bottom, under the keyboard", endAtBottom + 1, 0},
      {"the end at the keyboard's top", endAtBottom + room, 0},
      {"the end above the keyboard", endAtBottom + room + 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    table->setContentOffset(CGPointMake(0, row.offset));
    footer->loadMorescrollViewDidScroll(*table);
    EXPECT_EQ(pages->asked, row.asked);
  }
  field->resignFirstResponder();
  // The field resigns and the clock advances, so the keyboard finishes hiding before the window
  // goes.
  RunLoop::main().advance(1);
}

}  // namespace
}  // namespace kelvo
