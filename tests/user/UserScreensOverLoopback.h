// Shared by the user area's screen tests: the question fixture's loopback
// server and logged-in user, the user screens registered, a visible window
// with a navigation stack to push on, and the taps on an action sheet.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "QuestionOverLoopback.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/SettleNetwork.h"
#include "user/screen/UserScreensRegistration.h"

namespace kelvo::testing {

class UserScreensOverLoopback : public QuestionOverLoopback {
 protected:
  UserScreensOverLoopback() {
    registerShellBase();
    registerUserScreens();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    RunLoop::main().advance(0.5);
  }
  ~UserScreensOverLoopback() override {
    RunLoop::main().advance(5);
    EXPECT_TRUE(settleNetwork());
    UIEventSimulator::resetForTesting();
  }

  // Pushes `screen` and lets it come into view.
  template <typename Screen>
  std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
    navigation->pushViewController(screen, false);
    RunLoop::main().advance(0.5);
    return screen;
  }
  // The action sheet shown in `view`, or null.
  static std::shared_ptr<KXActionSheet> sheetIn(const std::shared_ptr<UIView>& view) {
    std::shared_ptr<KXActionSheet> sheet;
    for (const auto& sub : view->subviews()) {
      if (auto found = std::dynamic_pointer_cast<KXActionSheet>(sub)) sheet = found;
    }
    return sheet;
  }
  // Taps button `index` of the action sheet shown in `view` (0 cancels)
  // and lets it slide away.
  static void tapSheet(const std::shared_ptr<UIView>& view, std::int64_t index) {
    auto sheet = sheetIn(view);
    ASSERT_TRUE(sheet) << "no sheet";
    for (const auto& sub : sheet->contentView()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(sub);
      if (button && button->tag() == index) {
        ASSERT_TRUE(UIScreenProbe::tapView(button));
        RunLoop::main().advance(0.5);
        return;
      }
    }
    FAIL() << "no button " << index;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create(UIScreen::mainScreen()->bounds());
  std::shared_ptr<BaseNavigationViewController> navigation =
      BaseNavigationViewController::create(std::make_shared<BaseViewController>());
};

}  // namespace kelvo::testing
