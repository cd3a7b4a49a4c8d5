/*
 * Drives a FirstLoadView through its layout, its loading, failed and hidden states, the tap that
 * asks a delegate to reload, and its colouring. The view sits in a key, visible window under a
 * manual clock. The fixture builds one 320 by 400 view with an empty loading text, and the first
 * test shows that the view puts its default loading line in place of that empty text. Two helpers
 * each read the whole visible state at once. TearDown resets the event simulator so that one
 * test's taps do not carry into the next.
 */
#include "kit/view/FirstLoadView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// Counts reload requests and records the view's load state at the moment of the call, so a test
// can tell whether the view had switched back to loading before it asked the delegate.
class CountingDelegate : public FirstLoadViewDelegate {
 public:
  void reloadData(FirstLoadView& view) override {
    ++reloads;
    stateSeen = view.loadState();
  }
  int reloads = 0;
  // Stays -1 only if reloadData is never called.
  std::int32_t stateSeen = -1;
};

class FirstLoadViewOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    window->addSubview(view);
    window->makeKeyAndVisible();
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  bool showsLoading() const {
    return !view->isHidden() && !view->activity()->isHidden() && view->activity()->isAnimating() &&
           !view->labelLoading()->isHidden() && view->labelError()->isHidden() && view->labelTryAgain()->isHidden();
  }
  // Each helper checks every part, so a mixed state matches neither. Both return false while the
  // view itself is hidden, as after loadSuccess.
  bool showsFailure() const {
    return !view->isHidden() && view->activity()->isHidden() && !view->activity()->isAnimating() &&
           view->labelLoading()->isHidden() && !view->labelError()->isHidden() && !view->labelTryAgain()->isHidden();
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<FirstLoadView> view = FirstLoadView::initWithLoadingText("", CGRectMake(0, 0, 320, 400));
};

TEST_F(FirstLoadViewOnScreen, BuildsItsPartsHiddenAroundTheMiddle) {
  // "努力加载中..." in 18 points, measured in whole points, centred; the
  // 16-point failure line is 20 high, the 15-point hint 18.
  const CGSize loading = sizeWithFont("努力加载中...", UIFont::systemFontOfSize(18));
  EXPECT_EQ(view->labelLoading()->text(), "努力加载中...");
  // The label's x is (320 - w) / 2, so a 100-point-wide text starts at 110 and the spinner, 20
  // wide, at 110 - 27 = 83, ending 7 points before the text. A y of 189 with height 22 puts the
  // centre at 200, the middle of the 400-point view.
  EXPECT_EQ(view->labelLoading()->frame(), CGRectMake((320 - loading.width) / 2, 189, loading.width, 22));
  // The spinner 7 points before the text.
  EXPECT_EQ(view->activity()->frame(), CGRectMake((320 - loading.width) / 2 - 27, 189, 20, 20));
  EXPECT_EQ(view->activity()->activityIndicatorViewStyle(), UIActivityIndicatorViewStyle::Gray);
  // Both failure lines span the full width: the error box at 176 is centred at 201, and the hint
  // box at 206 is centred at 231, 30 points lower.
  EXPECT_EQ(view->labelError()->frame(), CGRectMake(0, 176, 320, 50));
  EXPECT_EQ(view->labelError()->text(), "网络又调皮了，请检查网络设置");
  EXPECT_EQ(view->labelTryAgain()->frame(), CGRectMake(0, 206, 320, 50));
  EXPECT_EQ(view->labelTryAgain()->text(), "请轻触屏幕，重新加载");
  // Built but not shown: every part starts hidden, while isLoading already reports true before
  // startLoading is called.
  for (const auto& part : {std::static_pointer_cast<UIView>(view->activity()),
                           std::static_pointer_cast<UIView>(view->labelLoading()),
                           std::static_pointer_cast<UIView>(view->labelError()),
                           std::static_pointer_cast<UIView>(view->labelTryAgain())}) {
    EXPECT_TRUE(part->isHidden());
  }
  EXPECT_TRUE(view->isLoading());

  // A taller view keeps the texts in its vertical middle.
  view->setFrame(CGRectMake(0, 0, 320, 600));
  // 600 / 2 = 300, so setFrame re-centres the loading line instead of leaving it at its first
  // centre of 200.
  EXPECT_EQ(view->labelLoading()->center().y, 300);

  // A non-empty loading text is kept exactly as given.
  auto own = FirstLoadView::initWithLoadingText("正在加载答案", CGRectMake(0, 0, 320, 400));
  EXPECT_EQ(own->labelLoading()->text(), "正在加载答案");
}

// A failure with an empty detail keeps the default error line, and a non-empty detail replaces it.
// loadSuccess hides the whole view, and a later startLoading shows it again in the loading look.
TEST_F(FirstLoadViewOnScreen, GoesFromLoadingToFailedToHidden) {
  view->startLoading();
  EXPECT_TRUE(showsLoading());
  view->loadFailWithDetail("");
  EXPECT_TRUE(showsFailure());
  EXPECT_EQ(view->labelError()->text(), "网络又调皮了，请检查网络设置");
  EXPECT_FALSE(view->isLoading());

  view->startLoading();
  view->loadFailWithDetail("服务器开小差了");
  EXPECT_EQ(view->labelError()->text(), "服务器开小差了");

  view->loadSuccess();
  EXPECT_TRUE(view->isHidden());
  EXPECT_TRUE(view->activity()->isHidden());
  EXPECT_TRUE(view->labelLoading()->isHidden());
  view->startLoading();
  EXPECT_TRUE(showsLoading());

  // A state other than the two is only kept.
  view->setState(7);
  // An unrecognised state value is stored and read back by loadState, but it does not change what
  // is shown.
  EXPECT_EQ(view->loadState(), 7);
  EXPECT_TRUE(showsLoading());
}

// Each row installs a fresh counting delegate, brings the view to loading or failed, taps it and
// waits half a second. It then compares the reload count and the look the view ends in.
TEST_F(FirstLoadViewOnScreen, ATapReloadsOnlyWhenFailedAndSomeoneListens) {
  struct Row {
    const char* name;
    bool failed;
    bool delegate;
    int reloads;
  };
  const std::vector<Row> rows = {
      {"loading, with a delegate", false, true, 0},
      {"failed, no delegate", true, false, 0},
      {"failed, with a delegate", true, true, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto delegate = std::make_shared<CountingDelegate>();
    view->setDelegate(delegate);
    // In the no-delegate row the test releases its only pointer after handing the delegate to the
    // view.
    if (!row.delegate) delegate.reset();
    view->startLoading();
    if (row.failed) view->loadFailWithDetail("");
    // Captured before the tap, so the last check can require the failure look to remain only where
    // it was shown and no reload happened.
    const bool wasFailed = showsFailure();

    ASSERT_TRUE(UIEventSimulator::tapView(view));
    UIEventSimulator::wait(0.5);
    if (delegate) {
      EXPECT_EQ(delegate->reloads, row.reloads);
      // The spinner is back before the screen is asked.
      if (row.reloads > 0) {
        EXPECT_EQ(delegate->stateSeen, FirstLoadView::kStateLoading);
      }
    }
    // Expected looks: the loading row stays loading, a failed view without a delegate stays
    // failed, and a failed view with a delegate returns to loading.
    EXPECT_EQ(showsLoading(), row.reloads > 0 || !row.failed);
    EXPECT_EQ(showsFailure(), wasFailed && row.reloads == 0);
  }
}

// One colour set on the view reaches all three labels and the spinner.
TEST_F(FirstLoadViewOnScreen, TakesTheLoadingColourOnItsTextsAndSpinner) {
  const UIColor red = UIColor::redColor();
  view->setLoadingColor(red);
  EXPECT_EQ(view->labelLoading()->textColor(), red);
  EXPECT_EQ(view->labelError()->textColor(), red);
  EXPECT_EQ(view->labelTryAgain()->textColor(), red);
  EXPECT_EQ(view->activity()->color(), red);
}

}  // namespace
}  // namespace kelvo
