// Shared by the daily screens' tests: the session's loopback fixture with
// the daily screens registered, a navigation stack on a window, and readers
// of what the screens show (toasts, the screen on top).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "daily/screen/DailyScreensRegistration.h"
#include "kit/KitRegistration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/service/QaOverLoopback.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/CloseAlerts.h"

namespace kelvo::testing {

class DiscoverStandIn : public BaseViewController {};

class DailyScreenFixture : public QaOverLoopback {
 protected:
  DailyScreenFixture() {
    registerShellBase();
    registerKit();
    registerDailyScreens();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Each toast comes up in a window of its own: its texts are noted as
    // it shows, however soon it goes.
    toastWatch_ = NotificationCenter::defaultCenter()->addObserver(
        UIWindowDidBecomeVisibleNotification, nullptr, [this](const Notification& shown) {
          for (const auto& w : UIApplication::sharedApplication()->windows()) {
            if (w.get() != shown.sender || w->windowLevel() != UIWindowLevelStatusBar) continue;
            for (const auto& text : labelTexts(w)) toastsShown.push_back(text);
          }
        });
  }
  ~DailyScreenFixture() override {
    NotificationCenter::defaultCenter()->removeObserver(toastWatch_);
    // The alerts a test raised close, the screens go, and what they
    // scheduled (ends of pulls, toasts, the alerts' fading) runs out.
    closeOpenAlerts();
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(5);
    UIEventSimulator::resetForTesting();
  }

  void push(const std::shared_ptr<UIViewController>& screen) {
    navigation->pushViewController(screen, false);
    RunLoop::main().advance(0.1);
  }
  // Pushes a stand-in of the discover tab's screen, so that a screen pushed
  // over it gets the back button "发现" (two characters, the 55-point skin).
  void pushOverDiscover() {
    ScreenTable::define<DiscoverStandIn, BaseViewController>("FindingViewController");
    push(ScreenTable::create("FindingViewController"));
  }
  static void expectBackToDiscover(const UIButton& back) {
    EXPECT_EQ(back.titleForState(UIControlStateNormal), "发现");
    EXPECT_EQ(back.frame().size.width, 55);
  }
  // Lets replies, animations and later turns of the main queue run.
  void settle(double seconds = 1) {
    RunLoop::main().runUntil([] { return false; }, 0.2);
    RunLoop::main().advance(seconds);
  }
  // The toasts on screen saying `text`.
  static std::size_t toastsSaying(const std::string& text) {
    return labelsSaying(text, [](const UIWindow& w) { return w.windowLevel() == UIWindowLevelStatusBar && !w.isHidden(); });
  }
  // The labels saying `text` in any window, those of alerts waiting their
  // turn included.
  static std::size_t shownAnywhere(const std::string& text) {
    return labelsSaying(text, [](const UIWindow&) { return true; });
  }
  static std::size_t labelsSaying(const std::string& text, const std::function<bool(const UIWindow&)>& looked) {
    std::size_t count = 0;
    for (const auto& w : UIApplication::sharedApplication()->windows()) {
      if (looked(*w)) count += static_cast<std::size_t>(std::ranges::count(labelTexts(w), text));
    }
    return count;
  }
  // The texts of the labels shown in `root` and below it.
  static std::vector<std::string> labelTexts(const std::shared_ptr<UIView>& root) {
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<UIView>> views{root};
    while (!views.empty()) {
      auto v = views.back();
      views.pop_back();
      if (auto label = std::dynamic_pointer_cast<UILabel>(v); label && !label->isHidden()) texts.push_back(label->text());
      for (const auto& sub : v->subviews()) views.push_back(sub);
    }
    return texts;
  }
  // Drags the list past its end, as a finger pulling up for more.
  void pullUp(const std::shared_ptr<UIScrollView>& list) {
    const CGFloat bottom = std::max<CGFloat>(0, list->contentSize().height - list->frame().size.height);
    list->setContentOffset(CGPointMake(0, bottom));
    const CGPoint origin =
        list->convertPointToView(CGPointMake(160, bottom + list->frame().size.height - 60), nullptr);
    auto touch = UIEventSimulator::touchDown(window, origin);
    UIEventSimulator::touchMove({{touch, CGPointMake(origin.x, origin.y - 60)}});
    UIEventSimulator::touchMove({{touch, CGPointMake(origin.x, origin.y - 140)}});
    UIEventSimulator::wait(0.2);
    UIEventSimulator::touchUp({touch});
    // The footer starts its load when its opening animation ends.
    RunLoop::main().advance(0.5);
  }

  // Shows `away` (a page of another site) in `page`, then has it ask for
  // each daily command through `follow` (the screen's decision for a
  // navigation): each is refused and logged, and nothing is shared, pushed
  // or popped.
  void expectDailyCommandsRefused(UIWebView& page, const std::string& away,
                                  const std::shared_ptr<UIViewController>& screen,
                                  const std::function<bool(const std::string&)>& follow) {
    page.loadRequest(NSURLRequest::requestWithURL(away));
    ASSERT_TRUE(waitFor([&] { return page.request().URL == away && !page.isLoading(); }));
    const auto depth = navigation->viewControllers().size();
    for (const char* command : {"kx://cmd=goDailyShare", "kx://cmd=goDailyPaper#_#cateId=3"}) {
      SCOPED_TRACE(command);
      ::testing::internal::CaptureStderr();
      EXPECT_FALSE(follow(command));
      settle();
      const std::string log = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(log.find("daily command from an untrusted page"), std::string::npos) << log;
      EXPECT_EQ(navigation->presentedViewController(), nullptr);
      EXPECT_EQ(navigation->viewControllers().size(), depth);
      EXPECT_EQ(navigation->topViewController(), screen);
    }
  }

  // The texts of every toast that came up since the fixture was made, in
  // order; a test may clear it.
  std::vector<std::string> toastsShown;
  std::shared_ptr<UIWindow> window = UIWindow::create(UIScreen::mainScreen()->bounds());
  std::shared_ptr<UINavigationController> navigation =
      UINavigationController::create(std::make_shared<BaseViewController>());

 private:
  ObserverToken toastWatch_ = 0;
};

}  // namespace kelvo::testing
