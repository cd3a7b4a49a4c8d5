// The main navigation controller over a tab bar, on screen: the screen
// names it keeps (and every request then sends), the cross-fades, and the
// swipe-back switch with the keyboard.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestScreens.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/KXHttpRequestService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIPanGestureRecognizer.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/ViewControllerInfo.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

using namespace kelvo::testing;

// The root is a two-tab bar (home, mine) inside a navigation controller in a key window; a, b and
// c are the screens tests push.
class MainNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manual clock makes RunLoop::main().advance move time by exact amounts, so animations end
    // at known points.
    installManualClock();
    registerShellBase();
    registerTestScreens();
    tabs = std::make_shared<TabBar>();
    tabs->setViewControllers({home, mine});
    nav = BaseNavigationViewController::create(tabs);
    window = UIWindow::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
  }

  std::shared_ptr<HomeScreen> home = std::make_shared<HomeScreen>();
  std::shared_ptr<MineScreen> mine = std::make_shared<MineScreen>();
  std::shared_ptr<ScreenA> a = std::make_shared<ScreenA>();
  std::shared_ptr<ScreenB> b = std::make_shared<ScreenB>();
  std::shared_ptr<ScreenC> c = std::make_shared<ScreenC>();
  std::shared_ptr<TabBar> tabs;
  std::shared_ptr<BaseNavigationViewController> nav;
  std::shared_ptr<UIWindow> window;
};

// These are the current and source names kept by BaseViewController and the analytics agent's top
// screen. sendRequest fills only current and source and leaves top empty.
struct Names {
  std::string current, source, top;
  bool operator==(const Names&) const = default;
};

// Lets gtest print a failing Names readably.
void PrintTo(const Names& n, std::ostream* os) {
  *os << "{current " << n.current << ", source " << n.source << ", top " << n.top << "}";
}

Names recorded() {
  return {BaseViewController::getCurrentViewControllerName(), BaseViewController::getSourceViewControllerName(),
          KXUMSAgent::getInstance()->topViewController()};
}

TEST_F(MainNavigation, EveryPushAndPopKeepsTheScreenNamesThatRequestsSend) {
  // This test has its own loopback server, whose route always replies with code 0.
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  server.route("GET", "/ping.json", testing::Reply::json({{"result", {{"resultCode", {{"code", 0}}}}}}));
  auto service = std::make_shared<KXHttpRequestService>();
  auto caller = std::make_shared<int>(0);
  // Sends one GET, runs the main loop until its handler fires (10 seconds at most), then reads the
  // Current and Source headers the server saw. A missing header becomes "?", and no request at all
  // gives empty Names, which fails the comparison.
  auto sendRequest = [&] {
    bool done = false;
    auto task = HttpRequestTask::task();
    task->option = HttpRequestOption::option(0);
    task->target = server.url("/ping.json");
    task->setObject(caller);
    task->handler = [&](const std::shared_ptr<HttpRequestObservable>&) { done = true; };
    service->startHttpTask(task);
    RunLoop::main().runUntil([&] { return done; }, 10);
    auto sent = server.lastRequest();
    return sent ? Names{sent->header("Current").value_or("?"), sent->header("Source").value_or("?"), ""} : Names{};
  };

  // Each row gives the steps to run on a fresh fixture, the expected names, and the stack depth
  // counting the tab bar root.
  struct Row {
    const char* name;
    std::function<void()> steps;
    Names expected;
    std::size_t depth;
  };
  // For example, in "two pushes, one pop" the stack tabs,a,b loses b and becomes tabs,a, depth 2.
  // Current is then ScreenA and source is ScreenB, the screen just left.
  const Row rows[] = {
      {"push over the home tab", [&] { nav->pushViewController(a, true); }, {"ScreenA", "HomeScreen", "ScreenA"}, 2},
      {"two pushes, one pop",
       [&] {
         nav->pushViewController(a, false);
         nav->pushViewController(b, false);
         nav->popViewControllerAnimated(false);
       },
       {"ScreenA", "ScreenB", "ScreenA"},
       2},
      // The current name follows the stack back to the tab's screen, not to
      // a screen already gone.
      {"two pushes, two pops",
       [&] {
         nav->pushViewController(a, false);
         nav->pushViewController(b, false);
         nav->popViewControllerAnimated(false);
         nav->popViewControllerAnimated(true);
       },
       {"HomeScreen", "ScreenA", "HomeScreen"},
       1},
      // The platform pops nothing; the names still say the root's screen
      // was left and is shown.
      {"pop with only the root left",
       [&] {
         nav->pushViewController(a, false);
         nav->popViewControllerAnimated(false);
         nav->popViewControllerAnimated(false);
       },
       {"HomeScreen", "HomeScreen", "HomeScreen"},
       1},
      {"two pushes, pop to the root",
       [&] {
         nav->pushViewController(a, false);
         nav->pushViewController(b, false);
         // Popping to the root records the tab bar's own name, while single pops back to it record
         // the selected tab's screen, HomeScreen.
         nav->popToRootViewControllerAnimated(true);
       },
       {"MainTabBarController", "ScreenB", "MainTabBarController"},
       1},
      {"three pushes, pop to the first",
       [&] {
         nav->pushViewController(a, false);
         nav->pushViewController(b, false);
         nav->pushViewController(c, false);
         nav->popToViewController(a, false);
       },
       {"ScreenA", "ScreenC", "ScreenA"},
       2},
      // The platform refuses and leaves the stack alone; the names have
      // followed the request first.
      {"pop to a screen not on the stack",
       [&] {
         nav->pushViewController(a, false);
         EXPECT_ANY_THROW(nav->popToViewController(b, false));
       },
       {"ScreenB", "ScreenA", "ScreenB"},
       2},
      {"push and pop over the second tab",
       [&] {
         // Selecting tab 1 makes MineScreen the screen the names fall back to.
         tabs->setSelectedIndex(1);
         nav->pushViewController(a, false);
         nav->popViewControllerAnimated(false);
       },
       {"MineScreen", "ScreenA", "MineScreen"},
       1},
      {"cross-fade push keeping the current screen",
       [&] {
         nav->pushViewController(a, false);
         // With false, a stays below b (depth 3). With true, b takes a's place (depth 2) and the
         // source becomes HomeScreen.
         nav->pushViewControllerFadeIn(b, false);
       },
       {"ScreenB", "ScreenA", "ScreenB"},
       3},
      {"cross-fade push replacing the current screen",
       [&] {
         nav->pushViewController(a, false);
         nav->pushViewControllerFadeIn(b, true);
       },
       {"ScreenB", "HomeScreen", "ScreenB"},
       2},
      {"cross-fade pop",
       [&] {
         nav->pushViewController(a, false);
         nav->pushViewController(b, false);
         nav->popViewControllerFadeOut();
       },
       {"ScreenA", "ScreenB", "ScreenA"},
       2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Calling SetUp again gives a new tab bar, navigation controller and window. The member
    // screens home, mine, a, b and c are made once, so every row pushes the same objects.
    SetUp();
    row.steps();
    // One second lets any animated push or pop finish before the names and depth are read.
    RunLoop::main().advance(1);
    EXPECT_EQ(recorded(), row.expected);
    EXPECT_EQ(nav->viewControllers().size(), row.depth);
    // The request's headers must equal the kept names, so each step's names are the ones requests
    // send.
    EXPECT_EQ(sendRequest(), (Names{row.expected.current, row.expected.source, ""}));
  }
}

// A pushed tab bar is recorded as MainTabBarController, not as ScreenC, its selected screen.
TEST_F(MainNavigation, PushingTheTabBarRecordsItsOwnNameNotItsSelectedTab) {
  auto other = std::make_shared<TabBar>();
  other->setViewControllers({std::make_shared<ScreenC>()});
  nav->pushViewController(a, false);
  nav->pushViewController(other, false);
  EXPECT_EQ(recorded(), (Names{"MainTabBarController", "ScreenA", "MainTabBarController"}));
}

TEST_F(MainNavigation, APushedScreenKnowsItsNavigationController) {
  nav->pushViewController(a, false);
  EXPECT_EQ(a->myNavigationController(), nav);
}

// Pictures of the screen being left lie over the new top and fade away.
TEST_F(MainNavigation, CrossFadesShowAPictureOfTheScreenLeftThatFadesAway) {
  // Collects the image views directly under a screen's view; a cross-fade adds exactly one, the
  // picture of the screen left.
  auto picturesOn = [](const std::shared_ptr<BaseViewController>& screen) {
    std::vector<std::shared_ptr<UIView>> pictures;
    for (const auto& view : screen->view()->subviews()) {
      if (std::dynamic_pointer_cast<UIImageView>(view)) pictures.push_back(view);
    }
    return pictures;
  };
  struct Row {
    const char* name;
    std::function<std::shared_ptr<BaseViewController>()> fade;
  };
  // Each row returns the screen that should end on top: b after a fade-in push over a, or a after
  // a fade-out pop of b.
  const Row rows[] = {
      {"push",
       [&] {
         nav->pushViewControllerFadeIn(b, false);
         return std::shared_ptr<BaseViewController>(b);
       }},
      {"pop",
       [&] {
         nav->pushViewController(b, false);
         nav->popViewControllerFadeOut();
         return std::shared_ptr<BaseViewController>(a);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    nav->pushViewController(a, false);
    auto shown = row.fade();
    EXPECT_EQ(nav->topViewController(), shown);
    auto pictures = picturesOn(shown);
    ASSERT_EQ(pictures.size(), 1u);
    // Halfway through the fade the picture is still there; after a further full duration it has
    // been removed.
    RunLoop::main().advance(BaseNavigationViewController::kFadeDuration / 2);
    EXPECT_EQ(picturesOn(shown).size(), 1u);
    RunLoop::main().advance(BaseNavigationViewController::kFadeDuration);
    EXPECT_TRUE(picturesOn(shown).empty());
  }
}

// With swipe-back on, the swipe after the keyboard hides pops a (depth 1); if a turned it off,
// nothing pops (depth 2).
TEST_F(MainNavigation, SwipeBackWaitsForTheKeyboardAndComesBackAsItWas) {
  auto keyboard = UIKeyboard::shared();
  struct Row {
    const char* name;
    bool screenTurnsSwipeBackOff;
    std::size_t depthAfterKeyboard;
  };
  const Row rows[] = {
      {"swipe-back on", false, 1},
      {"the screen turned it off", true, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    nav->pushViewController(a, false);
    if (row.screenTurnsSwipeBackOff) a->setSwipingReturnEnabled(false);

    // While the keyboard is shown, the swipe pops nothing in either row.
    keyboard->show();
    RunLoop::main().advance(1);
    UIScreenProbe::swipeBack(nav, true);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    keyboard->hide();
    RunLoop::main().advance(1);
    // Once the keyboard hides, a's switch returns to its value from before the keyboard, which is
    // not always on.
    EXPECT_EQ(a->isSwipingReturnEnabled(), !row.screenTurnsSwipeBackOff);
    UIScreenProbe::swipeBack(nav, true);
    EXPECT_EQ(nav->viewControllers().size(), row.depthAfterKeyboard);
  }
}

// Setting the trigger true blocks swipe-back. Setting it false disables the navigation's pan
// gesture, yet the probe's swipe still pops back to the tab bar.
TEST_F(MainNavigation, TheScrollPreventTriggerSwitchesSwipeBack) {
  nav->pushViewController(a, false);
  EXPECT_FALSE(nav->viewcontrollerScrollPreventTrigger());
  EXPECT_TRUE(a->isSwipingReturnEnabled());

  nav->setViewcontrollerScrollPreventTrigger(true);
  EXPECT_TRUE(nav->viewcontrollerScrollPreventTrigger());
  UIScreenProbe::swipeBack(nav, true);
  EXPECT_EQ(nav->topViewController(), a);

  // A new record leaves the switch alone.
  nav->addCurrentViewControllerInfo(std::make_shared<ViewControllerInfo>());
  // After two additions the next-info list holds one entry, and the trigger is unchanged.
  nav->addCurrentViewControllerInfo(std::make_shared<ViewControllerInfo>());
  EXPECT_EQ(nav->nextControllerInfo().size(), 1u);
  EXPECT_TRUE(nav->viewcontrollerScrollPreventTrigger());

  nav->setViewcontrollerScrollPreventTrigger(false);
  EXPECT_FALSE(nav->viewcontrollerScrollPreventTrigger());
  EXPECT_FALSE(nav->swipingBackPanGestureForSystem6()->isEnabled());
  UIScreenProbe::swipeBack(nav, true);
  EXPECT_EQ(nav->topViewController(), tabs);
}

// Switching off b, which is not on the stack, changes only b's own flag; a's stays on.
TEST_F(MainNavigation, TheSwipeBackSwitchOfAScreenNeverPushedDoesNothing) {
  nav->pushViewController(a, false);
  b->setSwipingReturnEnabled(false);
  EXPECT_FALSE(b->isSwipingReturnEnabled());
  EXPECT_TRUE(a->isSwipingReturnEnabled());
}

// The bar's view is hidden even though isNavigationBarHidden reports false.
TEST_F(MainNavigation, TheBarIsInvisibleWhileItsPropertySaysShown) {
  EXPECT_FALSE(nav->isNavigationBarHidden());
  EXPECT_TRUE(nav->navigationBar()->isHidden());
}

}  // namespace
}  // namespace kelvo
