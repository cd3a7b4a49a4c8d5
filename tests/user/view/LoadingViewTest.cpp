#include "user/view/LoadingView.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"

namespace kelvo {
namespace {

class OwnerScreen : public BaseViewController, public LoadingViewDelegate {};

class OwnerView : public UIView, public LoadingViewDelegate {};

class LoadingViewOverAScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerShellBase();
    nav = BaseNavigationViewController::create(home);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    nav->pushViewController(screen, false);
    RunLoop::main().advance(1);
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
  std::shared_ptr<OwnerScreen> screen = std::make_shared<OwnerScreen>();
  std::shared_ptr<BaseNavigationViewController> nav;
  std::shared_ptr<UIWindow> window = UIWindow::create();
};

TEST_F(LoadingViewOverAScreen, OneDismissEndsAnyNumberOfShowsAndGivesSwipeBackBackAsItWas) {
  for (const bool preventedBefore : {false, true}) {
    SCOPED_TRACE(preventedBefore ? "swipe-back already off" : "swipe-back on");
    nav->setViewcontrollerScrollPreventTrigger(preventedBefore);
    auto panel = LoadingView::loadingViewOnDelegate(screen, LoadingView::kStyleDimmedSpinner);
    EXPECT_EQ(panel->frame(), UIScreen::mainScreen()->bounds());
    EXPECT_EQ(panel->superview(), nullptr) << "made, not shown";

    panel->startShow();
    panel->startShow();
    EXPECT_EQ(panel->superview(), screen->view());
    EXPECT_TRUE(panel->assView()->isAnimating());
    EXPECT_FALSE(panel->backgroundView()->isHidden());
    EXPECT_TRUE(nav->viewcontrollerScrollPreventTrigger());

    panel->dismiss();
    EXPECT_FALSE(panel->isShowing());
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_FALSE(panel->assView()->isAnimating());
    EXPECT_EQ(nav->viewcontrollerScrollPreventTrigger(), preventedBefore);
  }
}

TEST_F(LoadingViewOverAScreen, DismissBeforeAnyShowChangesNothing) {
  nav->setViewcontrollerScrollPreventTrigger(true);
  auto panel = LoadingView::loadingViewOnDelegate(screen, LoadingView::kStyleDimmedSpinner);
  panel->dismiss();
  EXPECT_TRUE(nav->viewcontrollerScrollPreventTrigger()) << "a dismiss without a show restores nothing";
  EXPECT_FALSE(panel->isShowing());
}

TEST_F(LoadingViewOverAScreen, TakesEveryTouchInItsFrameWhileShown) {
  int taps = 0;
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(100, 200, 120, 44));
  button->addTarget(&taps, [&](UIControl&, UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
  screen->view()->addSubview(button);
  auto panel = LoadingView::loadingViewOnDelegate(screen, LoadingView::kStyleDimmedSpinner);

  panel->startShow();
  UIEventSimulator::tapView(button);
  EXPECT_EQ(taps, 0) << "the screen below cannot be used";

  panel->dismiss();
  UIEventSimulator::tapView(button);
  EXPECT_EQ(taps, 1);
}

TEST_F(LoadingViewOverAScreen, ViewOwnerLeavesTheBottomStripAndTheSwipeBackAlone) {
  auto owner = UIView::make<OwnerView>(UIScreen::mainScreen()->bounds());
  screen->view()->addSubview(owner);
  const CGRect screenBounds = UIScreen::mainScreen()->bounds();
  auto panel = LoadingView::loadingViewWithFrame(CGRectMake(10, 10, 100, 100), owner, LoadingView::kStyleDimmedSpinner);
  EXPECT_EQ(panel->frame(), CGRectMake(0, 0, screenBounds.size.width, screenBounds.size.height - 50));

  panel->startShow();
  EXPECT_EQ(panel->superview(), owner);
  EXPECT_FALSE(nav->viewcontrollerScrollPreventTrigger());
  panel->dismiss();
  EXPECT_EQ(panel->superview(), nullptr);
}

TEST_F(LoadingViewOverAScreen, TurningPictureIsGoneOnTheSecondShow) {
  auto panel = LoadingView::loadingViewOnDelegate(screen, LoadingView::kStyleTurningPicture);
  EXPECT_TRUE(panel->backgroundView()->isHidden()) << "only the spinner style dims";
  panel->startShow();
  auto arrow = std::dynamic_pointer_cast<UIImageView>(panel->viewWithTag(LoadingView::kItemTag));
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow->layer()->animationForKey("transform"), nullptr) << "the arrow turns";
  EXPECT_TRUE(nav->viewcontrollerScrollPreventTrigger());

  panel->dismiss();
  EXPECT_FALSE(nav->viewcontrollerScrollPreventTrigger());
  panel->startShow();
  EXPECT_EQ(panel->superview(), screen->view());
  EXPECT_EQ(panel->viewWithTag(LoadingView::kItemTag), nullptr) << "only the fixed picture is left";
  panel->dismiss();
  RunLoop::main().advance(1);
}

TEST_F(LoadingViewOverAScreen, AlertStyleShowsAWaitingAlertAndNeverThePanel) {
  auto panel = LoadingView::loadingViewOnDelegate(screen, LoadingView::kStyleAlert);
  panel->startShow();
  EXPECT_TRUE(panel->alertWaiting()->isVisible());
  EXPECT_TRUE(panel->assView()->isAnimating());
  EXPECT_EQ(panel->superview(), nullptr);
  EXPECT_FALSE(nav->viewcontrollerScrollPreventTrigger());

  panel->dismiss();
  RunLoop::main().advance(1);
  EXPECT_FALSE(panel->alertWaiting()->isVisible());
  EXPECT_FALSE(panel->assView()->isAnimating());
}

}  // namespace
}  // namespace kelvo
