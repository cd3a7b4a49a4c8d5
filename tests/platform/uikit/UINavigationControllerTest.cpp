#include "platform/uikit/UINavigationController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LoggingController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

using testing::CallLog;
using testing::LoggingController;
using testing::makeController;
using Controllers = UINavigationController::Controllers;

class LoggingDelegate : public UINavigationControllerDelegate {
 public:
  explicit LoggingDelegate(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void navigationControllerWillShowViewController(UINavigationController&, UIViewController& c, bool) override {
    log_->push_back("nav.willShow(" + static_cast<LoggingController&>(c).name() + ")");
  }
  void navigationControllerDidShowViewController(UINavigationController&, UIViewController& c, bool) override {
    log_->push_back("nav.didShow(" + static_cast<LoggingController&>(c).name() + ")");
  }

 private:
  std::shared_ptr<CallLog> log_;
};

// A client's navigation controller that does its own work on every pop.
class CountingNavigationController : public UINavigationController {
 public:
  std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated) override {
    ++pops;
    return UINavigationController::popViewControllerAnimated(animated);
  }
  int pops = 0;
};

class UINavigationControllerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    a = makeController("A", log);
    b = makeController("B", log);
    c = makeController("C", log);
    nav = std::make_shared<CountingNavigationController>();
    nav->initWithRootViewController(a);
    nav->setDelegate(delegate);
    window = UIWindow::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    log->clear();
  }
  // A transition under way ends with the test.
  void TearDown() override {
    RunLoop::main().advance(1);
    UIEventSimulator::resetForTesting();
  }

  Controllers stack() const { return nav->viewControllers(); }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<LoggingDelegate> delegate = std::make_shared<LoggingDelegate>(log);
  std::shared_ptr<LoggingController> a, b, c;
  std::shared_ptr<CountingNavigationController> nav;
  std::shared_ptr<UIWindow> window;
};

TEST_F(UINavigationControllerFixture, PushAndPopCallInThePlatformOrder) {
  struct Row {
    const char* name;
    bool pop;
    bool animated;
    CallLog atOnce;
    CallLog afterTransition;
  };
  const Row rows[] = {
      {"push", false, false,
       {"B.viewDidLoad", "A.willDisappear", "B.willAppear", "nav.willShow(B)", "A.didDisappear", "B.didAppear",
        "nav.didShow(B)"},
       {}},
      {"animated push", false, true,
       {"B.viewDidLoad", "A.willDisappear", "B.willAppear", "nav.willShow(B)"},
       {"A.didDisappear", "B.didAppear", "nav.didShow(B)"}},
      {"pop", true, false,
       {"B.willDisappear", "A.willAppear", "nav.willShow(A)", "B.didDisappear", "A.didAppear", "nav.didShow(A)"},
       {}},
      {"animated pop", true, true,
       {"B.willDisappear", "A.willAppear", "nav.willShow(A)"},
       {"B.didDisappear", "A.didAppear", "nav.didShow(A)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    b = makeController("B", log);
    nav->setViewControllers({a}, false);
    if (row.pop) nav->pushViewController(b, false);
    log->clear();

    if (row.pop) {
      EXPECT_EQ(nav->popViewControllerAnimated(row.animated), b);
      EXPECT_EQ(stack(), Controllers{a});
    } else {
      nav->pushViewController(b, row.animated);
      EXPECT_EQ(stack(), (Controllers{a, b}));
    }
    EXPECT_EQ(*log, row.atOnce);

    RunLoop::main().advance(UINavigationController::kTransitionDuration - 0.01);
    EXPECT_EQ(*log, row.atOnce);
    RunLoop::main().advance(0.01);
    CallLog all = row.atOnce;
    all.insert(all.end(), row.afterTransition.begin(), row.afterTransition.end());
    EXPECT_EQ(*log, all);
    // A popped screen leaves its parent only when the pop has ended.
    EXPECT_EQ(b->parentViewController(), row.pop ? nullptr : std::shared_ptr<UIViewController>(nav));
  }
}

TEST_F(UINavigationControllerFixture, AScreenLoadsItsViewOnceHoweverOftenItIsShown) {
  nav->pushViewController(b, false);
  nav->popViewControllerAnimated(false);
  nav->pushViewController(b, true);
  RunLoop::main().advance(1);
  nav->popToRootViewControllerAnimated(true);
  RunLoop::main().advance(1);
  EXPECT_EQ(a->loadViewCount, 1);
  EXPECT_EQ(b->loadViewCount, 1);
}

TEST_F(UINavigationControllerFixture, ANewChangeFinishesTheAnimatedOneFirst) {
  nav->pushViewController(b, true);
  nav->pushViewController(c, true);
  EXPECT_EQ(*log, (CallLog{"B.viewDidLoad", "A.willDisappear", "B.willAppear", "nav.willShow(B)", "A.didDisappear",
                           "B.didAppear", "nav.didShow(B)", "C.viewDidLoad", "B.willDisappear", "C.willAppear",
                           "nav.willShow(C)"}));
}

TEST_F(UINavigationControllerFixture, PopToRootSkipsTheScreensBetween) {
  nav->pushViewController(b, false);
  nav->pushViewController(c, false);
  b->logsContainment = true;
  log->clear();

  auto popped = nav->popToRootViewControllerAnimated(false);

  EXPECT_EQ(popped, (Controllers{b, c}));
  EXPECT_EQ(stack(), Controllers{a});
  EXPECT_EQ(*log, (CallLog{"B.willMove(nil)", "C.willDisappear", "A.willAppear", "nav.willShow(A)",
                           "C.didDisappear", "A.didAppear", "B.didMove(nil)", "nav.didShow(A)"}));
}

TEST_F(UINavigationControllerFixture, ReplacingTheStackShowsTheNewTop) {
  nav->setViewControllers({b, c}, false);
  EXPECT_EQ(*log, (CallLog{"C.viewDidLoad", "A.willDisappear", "C.willAppear", "nav.willShow(C)", "A.didDisappear",
                           "C.didAppear", "nav.didShow(C)"}));
  EXPECT_EQ(a->parentViewController(), nullptr);
  EXPECT_EQ(b->parentViewController(), nav);
  EXPECT_FALSE(b->isViewLoaded());
}

TEST_F(UINavigationControllerFixture, MisuseRaisesThePlatformExceptionsAndKeepsTheStack) {
  nav->pushViewController(b, false);
  struct Row {
    const char* name;
    std::function<void()> act;
    const char* exception;
  };
  const Row rows[] = {
      {"push a screen already on the stack", [&] { nav->pushViewController(a, false); }, kInvalidArgumentException},
      {"push nothing", [&] { nav->pushViewController(nullptr, false); }, kInvalidArgumentException},
      {"push a navigation controller",
       [&] { nav->pushViewController(UINavigationController::create(c), false); }, kInvalidArgumentException},
      {"pop to a screen not on the stack", [&] { nav->popToViewController(c, false); },
       kInternalInconsistencyException},
      {"a stack with a screen twice", [&] { nav->setViewControllers({c, c}, false); }, kInvalidArgumentException},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    log->clear();
    try {
      row.act();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), row.exception);
    }
    EXPECT_EQ(stack(), (Controllers{a, b}));
    EXPECT_TRUE(log->empty());
  }
}

TEST_F(UINavigationControllerFixture, OffScreenTheStackChangesSilentlyAndTheTopAppearsWhenShown) {
  auto offScreen = UINavigationController::create(makeController("X", log));
  offScreen->pushViewController(b, true);
  offScreen->pushViewController(c, true);
  offScreen->popViewControllerAnimated(true);
  EXPECT_TRUE(log->empty());

  window->setRootViewController(offScreen);
  EXPECT_EQ(*log, (CallLog{"A.willDisappear", "B.viewDidLoad", "B.willAppear", "A.didDisappear", "B.didAppear"}));
}

TEST_F(UINavigationControllerFixture, SwipeBackCompletesOrIsCancelledByHowFarTheFingerGoes) {
  struct Row {
    const char* name;
    bool complete;
    Controllers stackAfter;
    CallLog calls;
  };
  const Row rows[] = {
      {"past half the width", true, {a},
       {"B.willDisappear", "A.willAppear", "nav.willShow(A)", "B.didDisappear", "A.didAppear", "nav.didShow(A)"}},
      // Cancelled: the screen below goes away again and the top comes
      // back, with no did-show.
      {"a quarter of the width", false, {a, b},
       {"B.willDisappear", "A.willAppear", "nav.willShow(A)", "A.willDisappear", "A.didDisappear", "B.willAppear",
        "B.didAppear"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nav->setViewControllers({a, b}, false);
    log->clear();
    const int popsBefore = nav->pops;

    ASSERT_TRUE(UIScreenProbe::swipeBack(nav, row.complete));

    EXPECT_EQ(stack(), row.stackAfter);
    EXPECT_EQ(*log, row.calls);
    // The swipe goes through the controller's own pop, as a subclass expects.
    EXPECT_EQ(nav->pops, popsBefore + 1);
    EXPECT_EQ(UIScreenProbe::visibleViewController(), row.stackAfter.back());
  }
}

TEST_F(UINavigationControllerFixture, SwipeBackHoldsThePopOpenWhileTheFingerIsDown) {
  nav->pushViewController(b, false);
  log->clear();
  const CGFloat y = 300;

  auto touch = UIEventSimulator::touchDown(window, {4, y});
  UIEventSimulator::wait(UIEventSimulator::kStepInterval);
  UIEventSimulator::touchMove({{touch, {60, y}}});

  EXPECT_EQ(*log, (CallLog{"B.willDisappear", "A.willAppear", "nav.willShow(A)"}));
  EXPECT_EQ(nav->topViewController(), a);
  EXPECT_TRUE(nav->isTransitioning());
  RunLoop::main().advance(5);
  EXPECT_EQ(log->size(), 3u);

  UIEventSimulator::touchMove({{touch, {260, y}}});
  UIEventSimulator::touchUp({touch});
  RunLoop::main().advance(UINavigationController::kTransitionDuration);
  EXPECT_EQ(*log, (CallLog{"B.willDisappear", "A.willAppear", "nav.willShow(A)", "B.didDisappear", "A.didAppear",
                           "nav.didShow(A)"}));
  EXPECT_EQ(stack(), Controllers{a});
}

// A client delegate for the pop gesture that refuses it.
class RefusingGestureDelegate : public UIGestureRecognizerDelegate {
 public:
  bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return false; }
};

TEST_F(UINavigationControllerFixture, SwipeBackDoesNothingWhenItMayNotBegin) {
  auto refusing = std::make_shared<RefusingGestureDelegate>();
  const auto platformDelegate = nav->interactivePopGestureRecognizer()->delegate();
  struct Row {
    const char* name;
    std::function<void()> setUp;
    Controllers stack;
  };
  const Row rows[] = {
      {"gesture disabled", [&] { nav->interactivePopGestureRecognizer()->setEnabled(false); }, {a, b}},
      {"only the root", [&] { nav->setViewControllers({a}, false); }, {a}},
      {"client delegate refuses", [&] { nav->interactivePopGestureRecognizer()->setDelegate(refusing); }, {a, b}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nav->setViewControllers({a, b}, false);
    row.setUp();
    log->clear();

    UIScreenProbe::swipeBack(nav, true);

    EXPECT_EQ(stack(), row.stack);
    EXPECT_TRUE(log->empty());
    nav->interactivePopGestureRecognizer()->setEnabled(true);
    nav->interactivePopGestureRecognizer()->setDelegate(platformDelegate);
  }
  // A drag that starts away from the edge is no swipe back either.
  nav->setViewControllers({a, b}, false);
  UIEventSimulator::drag(window, {100, 300}, {300, 300});
  RunLoop::main().advance(1);
  EXPECT_EQ(stack(), (Controllers{a, b}));
}

TEST_F(UINavigationControllerFixture, TheBackButtonIsTitledAfterTheScreenBelowAndPops) {
  a->setTitle("Inbox");
  b->setTitle("Message");
  nav->pushViewController(b, false);

  EXPECT_NE(UIScreenProbe::findViewWithText("Message"), nullptr);
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("Inbox"));
  RunLoop::main().advance(UINavigationController::kTransitionDuration);

  EXPECT_EQ(stack(), Controllers{a});
  EXPECT_EQ(nav->pops, 1);
}

TEST_F(UINavigationControllerFixture, AHiddenBarCannotBeTappedWhicheverWayItWasHidden) {
  struct Row {
    const char* name;
    std::function<void()> hide;
    bool propertyHidden;
  };
  const Row rows[] = {
      {"controller property", [&] { nav->setNavigationBarHidden(true, false); }, true},
      {"bar view flag", [&] { nav->navigationBar()->setHidden(true); }, false},
  };
  a->setTitle("Inbox");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nav->setViewControllers({a, b}, false);
    nav->setNavigationBarHidden(false, false);
    row.hide();

    EXPECT_TRUE(nav->navigationBar()->isHidden());
    EXPECT_EQ(nav->isNavigationBarHidden(), row.propertyHidden);
    EXPECT_FALSE(UIScreenProbe::tapViewWithText("Inbox"));
    EXPECT_EQ(stack(), (Controllers{a, b}));
  }
}

TEST_F(UINavigationControllerFixture, ABarButtonItemTapRunsItsAction) {
  int taps = 0;
  auto edit = UIBarButtonItem::createWithTitle("Edit", UIBarButtonItemStyle::Plain, nullptr,
                                               [&](UIBarButtonItem&) { ++taps; });
  a->navigationItem()->setRightBarButtonItem(edit);

  ASSERT_TRUE(UIScreenProbe::tapViewWithText("Edit"));
  EXPECT_EQ(taps, 1);

  edit->setEnabled(false);
  UIScreenProbe::tapViewWithText("Edit");
  EXPECT_EQ(taps, 1);
}

TEST(UINavigationController, AScreenThatHidesTheBottomBarHidesTheTabBarWhileOnTheStack) {
  installManualClock();
  auto log = std::make_shared<CallLog>();
  auto nav = UINavigationController::create(makeController("A", log));
  auto tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({nav, makeController("T", log)});
  auto window = UIWindow::create();
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();
  auto detail = makeController("D", log);
  detail->setHidesBottomBarWhenPushed(true);

  nav->pushViewController(detail, true);
  EXPECT_TRUE(tabs->tabBar()->isHidden());
  nav->popViewControllerAnimated(true);
  EXPECT_FALSE(tabs->tabBar()->isHidden());
  RunLoop::main().advance(1);
}

}  // namespace
}  // namespace kelvo
