// The page controller's native navigation for the view switcher, without a
// page: which screen opens where, what fails, and the result hand-back.
#include "web/hybrid/KXHybridViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/SettleMainQueue.h"
#include "web/hybrid/KXSwitchTargetDelegate.h"

namespace kelvo {
namespace {
namespace kx_hybrid_view_controller_test {

class OpenedScreen : public BaseViewController {};
class TabScreen : public BaseViewController {};
class OpenedNavigation : public BaseNavigationViewController {};
class NotAScreen : public UIViewController {};

struct Receiver : KXSwitchTargetDelegate {
  void switchTargetOnResult(const Value& result) override { results.push_back(result); }
  std::vector<Value> results;
};

class PageNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerShellBase();
    ScreenTable::define<OpenedScreen, BaseViewController>("OpenedScreen");
    ScreenTable::define<TabScreen, BaseViewController>("TabScreen");
    ScreenTable::define<OpenedNavigation, BaseNavigationViewController>("OpenedNavigation");
    makeScene();
  }
  // A window whose main navigation shows a home screen and, over it, the
  // screen that embeds the page controller.
  void makeScene() {
    backToPage = -1;
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    main = std::make_shared<BaseNavigationViewController>();
    home = std::make_shared<BaseViewController>();
    main->pushViewController(home, false);
    window->setRootViewController(main);
    window->makeKeyAndVisible();
    tab = std::make_shared<TabScreen>();
    KXHybridViewController::setNavigation({
        [this] { return std::static_pointer_cast<UINavigationController>(main); },
        [this](const std::string& name) -> std::shared_ptr<UIViewController> {
          return name == "TabScreen" ? tab : nullptr;
        },
        [](const std::string& name) -> std::int64_t { return name == "TabScreen" ? 2 : -1; },
        [this](std::int64_t pageId, bool) { backToPage = pageId; },
        [] { return true; },
    });
    page = std::make_shared<KXHybridViewController>();
    host = std::make_shared<BaseViewController>();
    host->addChildViewController(page);
    main->pushViewController(host, false);
  }
  // The screens' transitions a test started end with it.
  void TearDown() override {
    testing::settleMainQueue();
    KXHybridViewController::setNavigation({});
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseNavigationViewController> main;
  std::shared_ptr<BaseViewController> home, host;
  std::shared_ptr<TabScreen> tab;
  std::shared_ptr<KXHybridViewController> page;
  std::int64_t backToPage = -1;
};

TEST_F(PageNavigation, EachSwitchTypeOpensItsKindOfScreenOrFails) {
  const Value arguments = Value::parse(R"({"key_web_url": "http://127.0.0.1/x"})");
  struct Row {
    const char* name;
    int type;
    const char* className;
    bool opened;
  } rows[] = {
      {"push", 0, "OpenedScreen", true},
      {"push of an unknown name", 0, "NoSuchScreen", false},
      {"push of a navigation controller", 0, "OpenedNavigation", false},
      {"back to a tab", 1, "TabScreen", true},
      {"back to a screen that is no tab", 1, "OpenedScreen", false},
      {"present in navigation", 2, "OpenedNavigation", true},
      {"present in navigation of a plain screen", 2, "OpenedScreen", false},
      {"whole push", 3, "OpenedScreen", true},
      {"fade push", 4, "OpenedScreen", true},
      {"fade whole push", 5, "OpenedScreen", true},
      {"present", 6, "OpenedScreen", true},
      {"present of a navigation controller", 6, "OpenedNavigation", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    makeScene();
    bool opened = false;
    switch (row.type) {
      case 0: opened = page->pushViewController(row.className, arguments); break;
      case 1: opened = page->backTabViewController(row.className, arguments); break;
      case 2: opened = page->presentViewController(row.className, arguments); break;
      case 3: opened = page->wholePushViewController(row.className, arguments); break;
      case 4: opened = page->pushViewControllerFadeIn(row.className, arguments, false); break;
      case 5: opened = page->pushViewControllerFadeIn(row.className, arguments, true); break;
      case 6: opened = page->presentNormalViewController(row.className, arguments); break;
    }
    RunLoop::main().advance(1);
    EXPECT_EQ(opened, row.opened);
    if (!row.opened) {
      EXPECT_EQ(page->target(), nullptr);
      EXPECT_EQ(main->topViewController(), host);
      EXPECT_EQ(host->presentedViewController(), nullptr);
      continue;
    }
    auto target = page->target();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(dynamic_cast<ScreenArguments&>(*target).inputArguments(), arguments);
    switch (row.type) {
      case 0: case 4: EXPECT_EQ(main->topViewController(), target); EXPECT_EQ(main->viewControllers().size(), 3u); break;
      case 3: case 5:
        // The page's screen went first.
        EXPECT_EQ(main->topViewController(), target);
        EXPECT_EQ(main->viewControllers().size(), 2u);
        break;
      case 1: EXPECT_EQ(backToPage, 2); break;
      case 2: case 6: EXPECT_EQ(host->presentedViewController(), target); break;
    }
  }
}

TEST_F(PageNavigation, BackToATabPostsTheTabNotificationFirst) {
  std::vector<std::string> heard;
  auto token = NotificationCenter::defaultCenter()->addObserver("KXTabSwitch_TabScreen", nullptr, [&](const Notification&) {
    heard.push_back(backToPage < 0 ? "before" : "after");
  });
  EXPECT_TRUE(page->backTabViewController("TabScreen", Value()));
  NotificationCenter::defaultCenter()->removeObserver(token);
  EXPECT_EQ(heard, std::vector<std::string>{"before"});
}

TEST_F(PageNavigation, OpenedScreensResultReachesTheReceiverOnceAtTheNextAppearance) {
  auto receiver = std::make_shared<Receiver>();
  page->setSwitchOnResult(receiver);
  ASSERT_TRUE(page->pushViewController("OpenedScreen", Value()));
  dynamic_cast<ScreenArguments&>(*page->target()).setOutputArguments(Value::parse(R"({"picked": 3})"));
  page->viewWillAppear(false);
  page->viewWillAppear(false);
  EXPECT_EQ(receiver->results, std::vector<Value>{Value::parse(R"({"picked": 3})")});
  EXPECT_EQ(page->target(), nullptr);
}

}  // namespace kx_hybrid_view_controller_test
}  // namespace
}  // namespace kelvo
