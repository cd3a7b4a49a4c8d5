// The login flow and the small navigation wrappers, opened as the
// application opens them: through the bundle's page-forward entries on the
// main window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIScreenProbe.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"
#include "shell/base/pageforward/KXPageForwardManager.h"
#include "shell/base/pageforward/KXPageForwardTransitionConfig.h"
#include "shell/main/QKControllerManager.h"
#include "shell/navigation/NavStudyKnowViewController.h"
#include "shell/tabbar/MainTabBarController.h"
#include "web/screen/WapBrowserViewController.h"
#include "web/screen/WapTabBarViewController.h"

namespace kelvo {
namespace {

using namespace kelvo::testing;

// Records each dismissal call in order. The keyed call records the key, or "nil" when there is
// none.
class RecordingDelegate : public LoginNavigationControllerDelegate {
 public:
  void loginNavigationControllerWillDismiss(LoginNavigationController&) override { calls.push_back("willDismiss"); }
  void loginNavigationControllerWillDismiss(LoginNavigationController&,
                                            const std::optional<std::string>& key) override {
    calls.push_back("willDismissWithKey:" + key.value_or("nil"));
  }
  std::vector<std::string> calls;
};

class LoginFlow : public ::testing::Test {
 protected:
  // Order matters: the clock, the bundle with its tab list, the screen registrations and the
  // stored value all come before the main window is built, which reads the tab list.
  void SetUp() override {
    installManualClock();
    useFixtureBundle({{"MainTabButtonConfig", standardTabList()}});
    registerScreensForTesting();
    defaults->setObject(420, QKControllerManager::kFeatureVersionKey);
    manager->createMainWindow();
    nav = manager->mainNavigationController();
  }

  std::shared_ptr<UserDefaults> defaults = UserDefaults::standardUserDefaults();
  // The test's references to the navigation controller and the manager are dropped before the main
  // window ends.
  void TearDown() override {
    nav.reset();
    manager.reset();
    endMainWindow();
  }

  std::shared_ptr<QKControllerManager> manager = QKControllerManager::sharedManager();
  std::shared_ptr<KXPageForwardManager> forward = KXPageForwardManager::sharedPageForwardManager();
  std::shared_ptr<BaseNavigationViewController> nav;
};

// The stored login record picks the flow's first screen. A quick account alone leads to quick
// login, and both records lead to a choice. An account alone, or no record, leads to the plain
// login screen.
TEST_F(LoginFlow, TheBundleEntryPresentsTheFlowOnTheScreenTheLoginRecordChooses) {
  struct Row {
    const char* name;
    bool quickAccount;
    bool account;
    std::string first;
  };
  const Row rows[] = {
      {"no record", false, false, "LoginViewController"},
      {"only the account", false, true, "LoginViewController"},
      {"only the quick account", true, false, "QuickLoginViewController"},
      {"both", true, true, "LoginChooseViewController"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both keys are cleared on every row, so nothing stored by an earlier row carries over.
    defaults->removeObjectForKey(LoginNavigationController::kLoginUserAutoID);
    defaults->removeObjectForKey(LoginNavigationController::kLoginUserID);
    if (row.quickAccount) defaults->setObject("q1", LoginNavigationController::kLoginUserAutoID);
    if (row.account) defaults->setObject("u1", LoginNavigationController::kLoginUserID);

    forward->pageForwardTo("LoginNavigationController");
    // Runs the main loop forward so the presentation finishes before the presented controller is
    // read.
    RunLoop::main().advance(1);
    auto login = std::dynamic_pointer_cast<LoginNavigationController>(nav->presentedViewController());
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->viewControllers().size(), 1u);
    EXPECT_EQ(login->topViewController()->className(), row.first);
    EXPECT_TRUE(login->isNavigationBarHidden());
    EXPECT_EQ(UIScreenProbe::visibleViewController(), login->topViewController());
    // The tab bar stays below the presented flow.
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // After the dismissal and one more run of the loop, nothing is left presented on the main
    // navigation controller.
    login->dismiss();
    RunLoop::main().advance(1);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
  }
}

// Each dismissal must make both delegate calls, the one without a key first, whichever way the
// flow was created.
TEST_F(LoginFlow, ADismissalTellsTheDelegateBothCallsKeylessFirst) {
  struct Row {
    const char* name;
    std::optional<std::string> key;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"opened without a key", std::nullopt, {"willDismiss", "willDismissWithKey:nil"}},
      {"opened with a key", "ask", {"willDismiss", "willDismissWithKey:ask"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto login = row.key ? LoginNavigationController::initAccordingToLoginRecordWithKey(*row.key)
                         : LoginNavigationController::initAccordingToLoginRecord();
    auto delegate = std::make_shared<RecordingDelegate>();
    login->setLoginNavigationDelegate(delegate);
    nav->presentViewController(login, false);
    // Whichever screen of the flow asks, the dismissal goes through the flow.
    login->topViewController()->navigationController()->dismissViewControllerAnimated(false);
    EXPECT_EQ(delegate->calls, row.calls);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
  }
}

TEST_F(LoginFlow, TheStudyTabShowsItsWebPageAsItsOnlyScreenWithoutAnimation) {
  auto study = std::dynamic_pointer_cast<NavStudyKnowViewController>(
      manager->rootTabBarController()->getTabViewControllerByName("NavStudyKnowViewController"));
  ASSERT_NE(study, nullptr);
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("知识"));
  ASSERT_EQ(study->viewControllers().size(), 1u);
  // The tab's only screen is already in place with no transition running, so it was shown without
  // animation.
  EXPECT_FALSE(study->isTransitioning());
  auto page = std::dynamic_pointer_cast<WapTabBarViewController>(study->topViewController());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cacheURLKey(), "ZSD");
  EXPECT_EQ(UIScreenProbe::visibleViewController(), page);
}

TEST_F(LoginFlow, TheBundleEntryOfTheWebScreenPushesItWithAddressAndTitle) {
  // The transition's args are positional: the address first, then the title.
  forward->pageForwardTo("WapBrowserViewController", "", [](KXPageForwardTransitionConfig& transition) {
    transition.args = {std::string("http://127.0.0.1/store"), std::string("商城")};
  });
  RunLoop::main().advance(1);
  auto page = std::dynamic_pointer_cast<WapBrowserViewController>(nav->topViewController());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->targetURL(), "http://127.0.0.1/store");
  EXPECT_NE(UIScreenProbe::findViewWithText("商城"), nullptr);
  // The browser is pushed on top of the root, not presented, so the stack holds two screens.
  EXPECT_EQ(nav->viewControllers().size(), 2u);
}

}  // namespace
}  // namespace kelvo
