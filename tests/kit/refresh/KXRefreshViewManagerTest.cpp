/*
 * Drives the refresh manager and its header and footer with simulated touches on a scroll view
 * inside a key window. Forwarder relays the scroll view's didScroll, willEndDragging and
 * didEndDragging callbacks to whatever hooks a test installs, so the manager, or a lone footer,
 * receives the same calls a screen's delegate would pass on. The counters record each run of the
 * begin blocks, and allLoaded answers the manager's all-loaded query. Tests step the manual clock
 * through RunLoop::main() past the roughly 0.3 s open and close animations. They check the arming
 * threshold, that header and footer exclude each other, the footer's keyboard-aware placement and
 * the all-loaded state.
 */
#include "kit/refresh/KXRefreshViewManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/refresh/KXRefreshFooterView.h"
#include "kit/refresh/KXRefreshHeaderView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// The scroll view's height. With 1000 points of content, the bottom resting offset is 1000 - 480 =
// 520.
constexpr CGFloat kHeight = 480;

// A list in a window whose drag events reach the refresh views as a screen
// forwards them.
class Forwarder : public UIScrollViewDelegate {
 public:
  // A hook left empty is skipped, so each test installs only the hooks it needs.
  std::function<void()> didScroll, didEnd;
  std::function<void(CGPoint&)> willEnd;
  void scrollViewDidScroll(UIScrollView&) override {
    if (didScroll) didScroll();
  }
  // The target is passed by reference so the receiver can change where the scroll comes to rest.
  void scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint& target) override {
    if (willEnd) willEnd(target);
  }
  void scrollViewDidEndDragging(UIScrollView&, bool) override {
    if (didEnd) didEnd();
  }
};

class RefreshOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window is made key and visible first so simulated touches on it reach the scroll view.
    window->makeKeyAndVisible();
    window->addSubview(scrollView);
    scrollView->setContentSize(CGSizeMake(320, 1000));
    scrollView->setDelegate(forwarder);
  }
  // The header's and footer's slides run out with the test.
  void TearDown() override {
    // Clears any touches left in the simulator so they cannot reach the next test.
    UIEventSimulator::resetForTesting();
    testing::settleMainQueue();
  }

  void useManager(int style = KXRefreshViewManager::kStyleBoth) {
    // The blocks capture this, so the counters and allLoaded stay readable and settable from the
    // test body.
    manager = KXRefreshViewManager::initWithScrollView(scrollView, style);
    manager->setHeaderBeginBlock([this](KXRefreshViewManager&) { ++refreshes; });
    manager->setFooterBeginBlock([this](KXRefreshViewManager&) { ++loads; });
    manager->setIsAllLoadedBlock([this](KXRefreshViewManager&) { return allLoaded; });
    forwarder->didScroll = [this] { manager->scrollViewDidScroll(); };
    forwarder->didEnd = [this] { manager->scrollViewDidEndDragging(); };
    // Always passes zero velocity, matching the drags below, which rest before release.
    forwarder->willEnd = [this](CGPoint& t) { manager->scrollViewWillEndDraggingWithVelocity(CGPointZero, t); };
  }

  // Drags the list by `pull` points past where it rests (the finger moves
  // twice as far: past an edge the content follows half the way), checks
  // with `whileHeld`, then lifts the finger.
  void drag(CGFloat pull, const std::function<void()>& whileHeld = nullptr) {
    // A downward pull starts high at y 100 and an upward one starts low at y 400. For pull 41 the
    // finger goes 100 → 120.5 → 182, and the content offset ends at -41.
    const CGPoint from = CGPointMake(160, pull > 0 ? 100 : 400);
    auto touch = UIEventSimulator::touchDown(window, from);
    UIEventSimulator::touchMove({{touch, CGPointMake(160, from.y + pull / 2)}});
    UIEventSimulator::touchMove({{touch, CGPointMake(160, from.y + 2 * pull)}});
    UIEventSimulator::wait(0.2);  // the finger rests: no flick
    if (whileHeld) whileHeld();
    UIEventSimulator::touchUp({touch});
  }
  void pullDown(CGFloat pull, const std::function<void()>& whileHeld = nullptr) { drag(pull, whileHeld); }
  void pullUpPastEnd(CGFloat pull, const std::function<void()>& whileHeld = nullptr) {
    // Starts from the bottom resting offset of 520, so any upward drag goes past the end of the
    // content.
    scrollView->setContentOffset(CGPointMake(0, 1000 - kHeight));
    drag(-pull, whileHeld);
  }

  // Set before the views are made: their first layout's animations are timed on it.
  std::shared_ptr<ManualClock> clock = installManualClock();
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<UIScrollView> scrollView = UIScrollView::create(CGRectMake(0, 0, 320, kHeight));
  std::shared_ptr<Forwarder> forwarder = std::make_shared<Forwarder>();
  // Null until useManager; the test that drives a footer alone never sets it.
  std::shared_ptr<KXRefreshViewManager> manager;
  int refreshes = 0;
  int loads = 0;
  bool allLoaded = false;
};

TEST_F(RefreshOnScreen, APullArmsOnlyBeyondFortyPoints) {
  useManager();
  struct Row {
    const char* name;
    CGFloat pull;
    std::int32_t stateWhileHeld;
    const char* text;
  };
  // Forty points exactly leaves the header normal, and forty-one arms it. Only the armed row
  // starts a refresh on release, which is why refreshes ends at 1.
  const Row rows[] = {
      {"exactly forty", 40, KXRefreshBaseView::kStateNormal, "下拉可以刷新..."},
      {"forty-one", 41, KXRefreshBaseView::kStatePulling, "松手即刷新..."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::int32_t held = -1;
    std::string text;
    pullDown(row.pull, [&] {
      // The offset equals -pull, confirming that content follows the finger half the way past the
      // edge.
      EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -row.pull);
      held = manager->refreshHeaderView()->refreshState();
      text = manager->refreshHeaderView()->labelRefresh()->text();
    });
    EXPECT_EQ(held, row.stateWhileHeld);
    EXPECT_EQ(text, row.text);
    // Each row ends the refresh and lets the closing animation finish, so the next row starts from
    // the normal state.
    RunLoop::main().advance(2);
    manager->endRefresh();
    RunLoop::main().advance(1);
  }
  EXPECT_EQ(refreshes, 1);
}

TEST_F(RefreshOnScreen, ReleaseOpensTheListAndStartsAfterTheAnimation) {
  useManager();
  pullDown(41);
  const auto header = manager->refreshHeaderView();
  EXPECT_EQ(header->refreshState(), KXRefreshBaseView::kStateRefreshing);
  EXPECT_EQ(header->labelRefresh()->text(), "正在刷新中...");
  EXPECT_FALSE(manager->canBeginRefresh());
  // The begin block fires between 0.29 s and 0.31 s after release, once the opening animation has
  // run.
  RunLoop::main().advance(0.29);
  EXPECT_EQ(refreshes, 0);
  RunLoop::main().advance(0.02);
  EXPECT_EQ(refreshes, 1);
  // While the refresh is running, a top inset of 40 keeps the open header in view.
  EXPECT_DOUBLE_EQ(scrollView->contentInset().top, 40);
  EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -40);

  manager->endRefresh();
  RunLoop::main().advance(0.31);
  EXPECT_EQ(header->refreshState(), KXRefreshBaseView::kStateNormal);
  EXPECT_DOUBLE_EQ(scrollView->contentInset().top, 0);
  EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
  EXPECT_TRUE(manager->canBeginRefresh());
}

TEST_F(RefreshOnScreen, HeaderAndFooterExcludeEachOther) {
  useManager();
  // A refresh started in code blocks the footer: the drag past the end below leaves the footer
  // normal and loads nothing.
  manager->beginRefresh();
  RunLoop::main().advance(0.5);
  ASSERT_EQ(refreshes, 1);
  pullUpPastEnd(60);
  RunLoop::main().advance(1);
  EXPECT_EQ(manager->refreshFooterView()->refreshState(), KXRefreshBaseView::kStateNormal);
  EXPECT_EQ(loads, 0);
  manager->endRefresh();
  RunLoop::main().advance(1);

  pullUpPastEnd(60);
  RunLoop::main().advance(1);
  ASSERT_EQ(loads, 1);
  ASSERT_TRUE(manager->isLoading());
  // Jumps back to the top so a pull-down is possible while the footer is loading; no refresh
  // starts.
  scrollView->setContentOffset(CGPointZero);
  pullDown(60);
  RunLoop::main().advance(1);
  EXPECT_FALSE(manager->isRefreshing());
  EXPECT_EQ(refreshes, 1);
  manager->beginRefresh();  // not while loading
  EXPECT_FALSE(manager->isRefreshing());
}

TEST_F(RefreshOnScreen, FooterHidesUnderAShortListAndAboveAKeyboard) {
  useManager(KXRefreshViewManager::kStyleFooter);
  // The same footer through the manager and driven alone by a screen.
  const auto managed = manager->refreshFooterView();
  // A second footer on the same scroll view, driven directly, must agree with the managed one for
  // the same inputs.
  const auto alone = KXRefreshBaseView::initWithScrollView<KXRefreshFooterView>(scrollView);
  struct Row {
    const char* name;
    CGFloat content;
    CGFloat keyboard;
    bool hidden;
    CGFloat y;
  };
  // Expected: y = max(content height, 480 + keyboard), and the footer is hidden when the content
  // is shorter than 480 + keyboard. For example, 600 < 680 hides it at y 680, while 700 ≥ 680
  // shows it at 700. Equal heights (480) show it.
  const Row rows[] = {
      {"shorter than the list", 300, 0, true, kHeight},
      {"as tall as the list", kHeight, 0, false, kHeight},
      {"short of the keyboard", 600, 200, true, 680},
      {"taller than list and keyboard", 700, 200, false, 700},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    scrollView->setContentSize(CGSizeMake(320, row.content));
    manager->adjustFrame(row.keyboard);
    alone->adjustFrame(scrollView, row.keyboard);
    for (const auto& footer : {managed, alone}) {
      EXPECT_EQ(footer->isHidden(), row.hidden);
      EXPECT_EQ(footer->frame(), CGRectMake(0, row.y, 320, 40));
    }
  }
}

// With the keyboard up the list scrolls on into the room the keyboard
// gives it; a drag to the end of that room leaves the footer under the
// keyboard and starts nothing, a pull past it brings the footer up above
// the keyboard and loads.
TEST_F(RefreshOnScreen, UnderTheKeyboardALoadStartsOnlyOnceTheFooterIsAboveIt) {
  useManager();
  auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
  window->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  const CGFloat keyboardTop = UIKeyboard::shared()->frame().origin.y;
  // The room must exceed the trigger distance so that the second drag below can go past the room's
  // end and still arm.
  const CGFloat room = scrollView->keyboardBottomInset();
  ASSERT_GT(room, KXRefreshBaseView::kTriggerDistance) << "the keyboard covers more than a pull's length";
  const auto footer = manager->refreshFooterView();
  // Converted to window coordinates so the footer's bottom can be compared with the keyboard's
  // top.
  const auto footerBottom = [&] { return CGRectGetMaxY(footer->convertRectToView(footer->bounds(), nullptr)); };

  // The finger moves twice the room: the list follows it to the end of
  // the room and no further.
  scrollView->setContentOffset(CGPointMake(0, 1000 - kHeight));
  std::int32_t held = -1;
  drag(-room / 2, [&] {
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 1000 + room - kHeight);
    EXPECT_GT(footerBottom(), keyboardTop) << "the footer is under the keyboard";
    held = footer->refreshState();
  });
  RunLoop::main().advance(1);
  EXPECT_EQ(held, KXRefreshBaseView::kStateNormal);
  EXPECT_EQ(loads, 0);
  EXPECT_FALSE(manager->isLoading());

  // One point past the trigger distance arms the footer while held. After release, the load starts
  // once the roughly 0.3 s animation ends, and the footer stays above the keyboard.
  drag(-(KXRefreshBaseView::kTriggerDistance + 1), [&] {
    EXPECT_LE(footerBottom(), keyboardTop) << "the footer shows above the keyboard";
    held = footer->refreshState();
  });
  EXPECT_EQ(held, KXRefreshBaseView::kStatePulling);
  RunLoop::main().advance(0.31);
  EXPECT_EQ(loads, 1);
  EXPECT_LE(footerBottom(), keyboardTop) << "the footer stays above the keyboard while loading";
  manager->endRefresh();
  RunLoop::main().advance(0.31);
  // Dismisses the keyboard and lets its animation settle before teardown.
  field->resignFirstResponder();
  RunLoop::main().advance(1);
}

TEST_F(RefreshOnScreen, AllLoadedHoldsUntilAnEndFindsMore) {
  useManager();
  // Set before the first load. The footer checks it when the load ends, so it enters the
  // all-loaded state on endRefresh.
  allLoaded = true;
  pullUpPastEnd(41);
  RunLoop::main().advance(0.31);
  ASSERT_EQ(loads, 1);
  manager->endRefresh();
  RunLoop::main().advance(0.31);
  const auto footer = manager->refreshFooterView();
  EXPECT_EQ(footer->refreshState(), KXRefreshBaseView::kStateAllLoaded);
  EXPECT_EQ(footer->labelRefresh()->text(), "没有更多");

  // In the all-loaded state a further pull starts no load.
  pullUpPastEnd(60);
  RunLoop::main().advance(1);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(footer->refreshState(), KXRefreshBaseView::kStateAllLoaded);

  // The state is left only when a later endRefresh finds the block returning false.
  allLoaded = false;
  manager->endRefresh();
  RunLoop::main().advance(0.31);
  EXPECT_EQ(footer->refreshState(), KXRefreshBaseView::kStateNormal);
  EXPECT_EQ(footer->labelRefresh()->text(), "上拉加载更多...");
}

TEST_F(RefreshOnScreen, ADragPastRestZeroesANonZeroTopInset) {
  // With a 64-point top inset, an offset of -64 is the resting position. Pulling 80 past it must
  // show a zero inset while the finger is held.
  scrollView->setContentInset(UIEdgeInsetsMake(64, 0, 0, 0));
  useManager(KXRefreshViewManager::kStyleHeader);
  scrollView->setContentOffset(CGPointMake(0, -64));
  pullDown(80, [&] { EXPECT_EQ(scrollView->contentInset(), UIEdgeInsetsMake(0, 0, 0, 0)); });
}

TEST_F(RefreshOnScreen, FooterWorksAloneWithItsBlocks) {
  auto footer = KXRefreshBaseView::initWithScrollView<KXRefreshFooterView>(scrollView);
  // The footer's own blocks replace the manager. While refreshingElsewhere is true, the footer
  // ignores pulls.
  bool refreshingElsewhere = true;
  int started = 0;
  footer->setBeginBlock([&](KXRefreshBaseView&) { ++started; });
  footer->setIsRefreshingBlock([&](KXRefreshFooterView&) { return refreshingElsewhere; });
  bool everythingLoaded = true;
  footer->setIsAllLoadedBlock([&](KXRefreshBaseView&) { return everythingLoaded; });
  forwarder->didScroll = [&] { footer->scrollViewDidScroll(); };
  forwarder->didEnd = [&] { footer->scrollViewDidEndDragging(); };
  forwarder->willEnd = [&](CGPoint& t) { footer->scrollViewWillEndDraggingWithVelocity(CGPointZero, t); };

  std::int32_t held = -1;
  // First pull, with refreshingElsewhere still true: the footer stays normal and starts nothing.
  pullUpPastEnd(60, [&] { held = footer->refreshState(); });
  RunLoop::main().advance(1);
  EXPECT_EQ(held, KXRefreshBaseView::kStateNormal);
  EXPECT_EQ(started, 0);

  refreshingElsewhere = false;
  pullUpPastEnd(60, [&] { held = footer->refreshState(); });
  EXPECT_EQ(held, KXRefreshBaseView::kStatePulling);
  RunLoop::main().advance(0.31);
  EXPECT_EQ(started, 1);
  // A bottom inset of 40 keeps the loading footer in view; it returns to 0 once the load ends.
  EXPECT_DOUBLE_EQ(scrollView->contentInset().bottom, 40);
  footer->endRefresh();
  RunLoop::main().advance(0.31);
  // everythingLoaded is still true, so this end shows the all-loaded text.
  EXPECT_EQ(footer->labelRefresh()->text(), "没有更多");
  EXPECT_DOUBLE_EQ(scrollView->contentInset().bottom, 0);

  pullUpPastEnd(60);
  RunLoop::main().advance(1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(footer->refreshState(), KXRefreshBaseView::kStateAllLoaded);
  everythingLoaded = false;
  footer->endRefresh();
  RunLoop::main().advance(0.31);
  EXPECT_EQ(footer->refreshState(), KXRefreshBaseView::kStateNormal);
  EXPECT_EQ(footer->labelRefresh()->text(), "上拉加载更多...");
}

}  // namespace
}  // namespace kelvo
