// The operating prompts by taps and the manual clock against the fixture
// server: the activity tips window (its colours, retry and cancel after a
// failure, confirm signed out and in) and the full-screen launch advert (its
// timed return and the destinations of a tap).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "daily/screen/ActivityViewController.h"
#include "daily/screen/DailyScreenFixture.h"
#include "daily/screen/OperatingFullScreenAdViewController.h"
#include "daily/screen/RankingViewController.h"
#include "daily/view/OperatingActivityTipsView.h"
#include "daily/view/OperatingActivityTipsViewDelegate.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/login/LoginNavigationController.h"
#include "web/hybrid/KXHybridViewController.h"

namespace kelvo {
namespace {

using testing::Reply;

// Routed by each tips test; the retry test also counts requests to it.
constexpr const char* kTipsPath = "/mobile/i/operating/config/operatingActivityTips.json";

// Counts dismiss callbacks; the tests expect exactly one per close, cancel or confirm.
struct DismissRecorder : OperatingActivityTipsViewDelegate {
  void operatingActivityTipsViewDidDismiss(OperatingActivityTipsView&) override { ++dismissed; }
  int dismissed = 0;
};

// Counts matching ids among all events the analytics agent holds. Tests compare against 0 and then
// 1, so a duplicate event would show.
std::size_t eventsLogged(const std::string& eventId) {
  std::size_t count = 0;
  for (const auto& event : KXUMSAgent::getInstance()->events()) count += event.eventId == eventId ? 1 : 0;
  return count;
}

// The frontmost visible button titled `title` in any window.
std::shared_ptr<UIButton> buttonTitled(const std::string& title) {
  // Hidden windows are never searched. Returns null when no button has the title.
  std::vector<std::shared_ptr<UIView>> views;
  for (const auto& w : UIApplication::sharedApplication()->windows()) {
    if (!w->isHidden()) views.push_back(w);
  }
  std::shared_ptr<UIButton> found;
  while (!views.empty()) {
    auto v = views.back();
    views.pop_back();
    // Skipping here, before the subviews are pushed, leaves out a hidden view's whole subtree.
    if (v->isHidden()) continue;
    if (auto button = std::dynamic_pointer_cast<UIButton>(v); button && button->currentTitle() == title) found = button;
    for (const auto& sub : v->subviews()) views.push_back(sub);
  }
  return found;
}

class OperatingPrompts : public testing::DailyScreenFixture {
 protected:
  // Points the hybrid screens' navigation hooks at this fixture's stack. Advert and activity
  // destinations then push onto `navigation`, and tab returns are recorded.
  OperatingPrompts() {
    KXHybridViewController::Navigation hooks;
    hooks.mainNavigationController = [this] { return navigation; };
    // Records the tab page and pops to the root; the second argument is not used.
    hooks.backRootViewWithPage = [this](std::int64_t page, bool) {
      tabsShown.push_back(page);
      navigation->popToRootViewControllerAnimated(false);
    };
    KXHybridViewController::setNavigation(hooks);
  }
  ~OperatingPrompts() override {
    if (tips) tips->dismiss();
    // The hooks capture `this`, so they are cleared before the fixture goes.
    KXHybridViewController::setNavigation({});
    navigation->popToRootViewControllerAnimated(false);
    // The activity page's load time-out runs out with nothing left to stop.
    RunLoop::main().advance(61);
    RunLoop::main().drain();
  }

  // Colours are 0xRRGGBB integers. For example, 0xFF0000 comes out as red (1, 0, 0, 1) and
  // 0x0000FF as blue. The toast text is what a signed-out confirm shows.
  Value tipsValue() {
    return {{"title", {{"text", "春季挑战"}, {"color", 0xFF0000}}},
            {"content", {{"text", "答题赢奖励"}, {"color", 0x333333}}},
            {"buttonTitle", {{"text", "去看看"}, {"color", 0x0000FF}}},
            {"destination", {{"title", "春季挑战赛"}, {"URL", server.url("/act")}}},
            {"toast", "登录后才能参加哦"}};
  }
  void showTips() {
    tips = OperatingActivityTipsView::create(navigation);
    // The delegate is set before `show`, so every dismiss is counted.
    tips->setOperatingDelegate(recorder);
    tips->show();
    settle();
  }
  // With `thenSettle` false, the test can look before the work queued by the tap runs.
  void tap(const std::string& title, bool thenSettle = true) {
    auto button = buttonTitled(title);
    ASSERT_TRUE(button) << title;
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    if (thenSettle) settle();
  }
  // The clock is not advanced here, so the advert's duration counts from the test's own advances.
  std::shared_ptr<OperatingFullScreenAdViewController> showAdvert(std::int64_t key, double duration) {
    auto advert = std::make_shared<OperatingFullScreenAdViewController>();
    advert->setImage(UIImage::imageNamed("image_daily_detail_comment"));
    advert->setDestinationKey(key);
    advert->setDuration(duration);
    navigation->pushViewController(advert, false);
    return advert;
  }

  std::shared_ptr<OperatingActivityTipsView> tips;
  std::shared_ptr<DismissRecorder> recorder = std::make_shared<DismissRecorder>();
  std::vector<std::int64_t> tabsShown;
};

TEST_F(OperatingPrompts, TheTipsShowTheServersTextsInItsColours) {
  server.route("GET", kTipsPath, Reply::json(envelope(0, tipsValue())));
  showTips();
  ASSERT_TRUE(waitFor([&] { return tips->controller()->tipsConfig() != nullptr; }));
  settle();
  auto& ui = tips->controller()->contentView();
  EXPECT_EQ(ui.labelTitle->text(), "春季挑战");
  EXPECT_EQ(ui.labelTitle->textColor(), UIColor::colorWithRed(1, 0, 0, 1));
  EXPECT_EQ(ui.textViewContent->text(), "答题赢奖励");
  EXPECT_FALSE(ui.textViewContent->isEditable());
  EXPECT_EQ(ui.buttonConfirm->titleForState(UIControlStateNormal), "去看看");
  EXPECT_EQ(ui.buttonConfirm->titleColorForState(UIControlStateNormal), UIColor::colorWithRed(0, 0, 1, 1));
  EXPECT_DOUBLE_EQ(ui.alpha(), 1);
  EXPECT_EQ(tips->controller()->loadingView(), nullptr);
  EXPECT_EQ(shownAnywhere(OperatingActivityTipsContentViewController::kLoadingTitle), 0u);
  EXPECT_TRUE(tips->isKeyWindow());
  // Close: the window goes and tells the opener.
  tap(OperatingActivityTipsContentViewController::kCloseTitle);
  EXPECT_FALSE(tips->isShowing());
  EXPECT_TRUE(tips->isHidden());
  EXPECT_EQ(recorder->dismissed, 1);
}

TEST_F(OperatingPrompts, AFailureOffersRetryAndCancelTellsTheOpener) {
  // The retry's answer is held until the test has seen it loading: a fast
  // answer would close the loading view before the test looks.
  std::promise<void> answerRetry;
  std::shared_future<void> retryAnswered = answerRetry.get_future().share();
  auto asked = std::make_shared<std::atomic<int>>(0);
  // The server calls this handler off the main thread, hence the atomic counter. Only the second
  // request, the retry, blocks on the promise, and for at most `kWaitSeconds`. Every request gets
  // failure code 3.
  server.route("GET", kTipsPath, [failure = Reply::json(envelope(3)), asked, retryAnswered](const testing::RecordedRequest&) {
    if (++*asked == 2) retryAnswered.wait_for(std::chrono::seconds(static_cast<int>(kWaitSeconds)));
    return failure;
  });
  showTips();
  ASSERT_TRUE(waitFor([&] { return shownAnywhere(OperatingActivityTipsContentViewController::kFailureTitle) == 1; }));
  EXPECT_DOUBLE_EQ(tips->controller()->view()->alpha(), 0);
  // No settle here, so the loading view is still up when it is checked after 0.2 s.
  tap(OperatingActivityTipsContentViewController::kRetryTitle, false);
  RunLoop::main().advance(0.2);
  EXPECT_EQ(shownAnywhere(OperatingActivityTipsContentViewController::kLoadingTitle), 1u);
  answerRetry.set_value();
  // Both requests must arrive before the second failure view is awaited.
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kTipsPath).size() == 2; }));
  ASSERT_TRUE(waitFor([&] { return shownAnywhere(OperatingActivityTipsContentViewController::kFailureTitle) == 1; }));
  tap(OperatingActivityTipsContentViewController::kCancelTitle);
  EXPECT_FALSE(tips->isShowing());
  EXPECT_EQ(recorder->dismissed, 1);
}

TEST_F(OperatingPrompts, ConfirmAsksForALoginFirstThenOpensTheActivityPage) {
  server.route("GET", kTipsPath, Reply::json(envelope(0, tipsValue())));
  server.route("GET", "/act", Reply::text("<html><body>活动</body></html>", "text/html; charset=utf-8"));
  showTips();
  ASSERT_TRUE(waitFor([&] { return tips->controller()->tipsConfig() != nullptr; }));
  tap("去看看");
  EXPECT_EQ(toastsSaying("登录后才能参加哦"), 1u);
  // Signed out, confirm shows the toast and presents the login flow over the tips' own controller.
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(tips->controller()->presentedViewController());
  ASSERT_TRUE(login);
  logIn();
  tips->controller()->dismissViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(tips->isShowing());
  // The analytics event is logged only by the signed-in confirm.
  EXPECT_EQ(eventsLogged("9704"), 0u);
  tap("去看看");
  // The signed-in confirm pushes the activity page with the destination's URL and closes the tips,
  // with one dismiss callback.
  auto page = std::dynamic_pointer_cast<ActivityViewController>(navigation->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->activityUrl(), server.url("/act"));
  EXPECT_FALSE(tips->isShowing());
  EXPECT_EQ(recorder->dismissed, 1);
  EXPECT_EQ(eventsLogged("9704"), 1u);
}

TEST_F(OperatingPrompts, TheAdvertLeavesByItselfAfterItsDuration) {
  const struct {
    double duration;
    double seconds;
  } rows[] = {{0, 3}, {-1, 3}, {5.5, 5.5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.duration);
    auto advert = showAdvert(9, row.duration);
    RunLoop::main().advance(row.seconds - 0.1);
    EXPECT_EQ(navigation->topViewController(), advert);
    RunLoop::main().advance(0.2);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
  }
}

TEST_F(OperatingPrompts, ATapOpensTheKeysDestinationAboveTheTabBar) {
  auto advert = showAdvert(3, 0);
  RunLoop::main().advance(1);
  advert->actionTap();
  // The destination takes the advert's place: the stack is the root plus the ranking screen.
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<RankingViewController>(navigation->topViewController()));
  EXPECT_EQ(eventsLogged("9701"), 1u);
  // The timed return does not come later.
  settle(5);
  EXPECT_TRUE(std::dynamic_pointer_cast<RankingViewController>(navigation->topViewController()));
  navigation->popToRootViewControllerAnimated(false);

  // A key outside the table only closes the advert; 0 returns to tab 0.
  showAdvert(9, 0)->actionTap();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  showAdvert(0, 0)->actionTap();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(tabsShown, std::vector<std::int64_t>{0});
  // The login flow over the tab bar.
  showAdvert(-7, 0)->actionTap();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginNavigationController>(navigation->presentedViewController()));
}

// A key that opens nothing must not leave the advert over the app for good:
// the tap keeps the timed return.
TEST_F(OperatingPrompts, AKeyThatOpensNothingKeepsTheTimedReturn) {
  // For each key, 1 s passes before the tap and 2.1 s after, 3.1 s in all. That is past the 3 s
  // fallback a zero duration gets.
  for (std::int64_t key : {12, 13, 14, 15}) {
    SCOPED_TRACE(key);
    auto advert = showAdvert(key, 0);
    RunLoop::main().advance(1);
    advert->actionTap();
    EXPECT_EQ(navigation->topViewController(), advert);
    EXPECT_TRUE(advert->timedReturnPending());
    RunLoop::main().advance(2.1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
  }
}

}  // namespace
}  // namespace kelvo
