// The page-forward registry with the application's proxy on a navigation
// controller on screen: what each entry and call shows, and what is
// refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ShellTestScreens.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/pageforward/KXPageForwardManager.h"
#include "shell/base/pageforward/KXPageForwardProxy.h"
#include "shell/base/pageforward/KXPageForwardTransitionConfig.h"
#include "shell/base/pageforward/KXPageForwardVCConfig.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

using namespace kelvo::testing;

// A screen made with an address and a title.
class TitledScreen : public BaseViewController {
 public:
  // Keeps the address in a field and passes the title to setTitle, so a test can read back which
  // values the named initialiser received.
  TitledScreen(std::string url, std::string title) : url(std::move(url)) { setTitle(std::move(title)); }
  std::string url;
};

// SetUp builds home with ScreenA pushed on top, so each row starts with ScreenA on top at depth 2.
// It shows that stack in a key window, hands the navigation controller to the proxy, then makes
// the proxy the manager's delegate.
class PageForward : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerShellBase();
    registerTestScreens();
    // ScreenC is only in the class registry, not the screen table, so forwarding to it finds no
    // screen to create.
    ScreenTable::define<ScreenB, BaseViewController>("ScreenB");
    // The initialiser is registered under the selector string that the entries and the transition
    // name, and it takes two strings in order: address, then title.
    ScreenTable::define<TitledScreen, BaseViewController>("TitledScreen")
        .initializer("initWithTargetURL:title:", [](std::string url, std::string title) {
          return std::make_shared<TitledScreen>(std::move(url), std::move(title));
        });
    nav = BaseNavigationViewController::create(home);
    nav->pushViewController(a, false);
    window = UIWindow::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // The proxy is given its navigation controller before it becomes the delegate, so any forward
    // that reaches it has a stack to act on.
    proxy->setPageNavigationController(nav);
    manager->setPageForwardDelegate(proxy);
  }
  // A push under way ends, and the screens go with their window, with the
  // test.
  void TearDown() override {
    // The window goes first, then the navigation controller, then the main queue is drained so a
    // push still under way can finish.
    window.reset();
    nav.reset();
    testing::settleMainQueue();
  }

  std::shared_ptr<KXPageForwardManager> manager = KXPageForwardManager::sharedPageForwardManager();
  std::shared_ptr<KXPageForwardProxy> proxy = std::make_shared<KXPageForwardProxy>();
  std::shared_ptr<HomeScreen> home = std::make_shared<HomeScreen>();
  std::shared_ptr<ScreenA> a = std::make_shared<ScreenA>();
  std::shared_ptr<BaseNavigationViewController> nav;
  std::shared_ptr<UIWindow> window;
};

TEST_F(PageForward, EachEntryAndCallShowsItsScreenOrNothing) {
  // ScreenB says replace without animation. TitledScreen keeps the top screen and names an
  // initialiser. The last two names are registered with empty configs so the rows can forward to
  // them.
  const Value entries = {
      {"ScreenB", {{"appearType", 0}, {"isKeepLastPage", false}, {"isAnim", false}}},
      {"TitledScreen", {{"initSelector", "initWithTargetURL:title:"}, {"isKeepLastPage", true}}},
      {"KXPageForwardBaseVC", Value::object()},
      {"KXPageForwardVCConfig", Value::object()},
  };
  struct Row {
    const char* name;
    std::function<void()> forward;
    // The expected top screen is read after the run loop advances. Animating is read straight
    // after the call, before the advance.
    std::string top;  // the top screen's class afterwards
    std::size_t depth;
    bool presented = false;
    bool animating = false;
  };
  // From ScreenA at depth 2: a replace leaves the depth at 2 with ScreenB on top, a keeping push
  // goes to depth 3, and every refusal leaves ScreenA at 2.
  const Row rows[] = {
      {"unregistered class", [&] { manager->pageForwardTo("ScreenC"); }, "ScreenA", 2},
      {"push replacing the top screen", [&] { manager->pageForwardTo("ScreenB"); }, "ScreenB", 2},
      {"push keeping the top screen, with arguments",
       [&] {
         KXPageForwardTransitionConfig transition;
         // These two strings reach the initialiser in order, as the address and the title.
         transition.args = {std::string("http://127.0.0.1/page"), std::string("Page")};
         manager->pageForwardTo("TitledScreen", "", &transition);
       },
       "TitledScreen", 3, false, true},
      {"present",
       [&] {
         // Re-registering overrides the ScreenB entry loaded from entries, and appearType 1
         // presents ScreenB over the stack instead of pushing it.
         manager->registerClass("ScreenB", [](KXPageForwardVCConfig& c) { c.appearType = 1; });
         manager->pageForwardTo("ScreenB");
       },
       "ScreenA", 2, true},
      {"appear type 2",
       [&] {
         // With appearType 2 nothing is pushed or presented, so the stack and the presented
         // controller stay as they were.
         manager->registerClass("ScreenB", [](KXPageForwardVCConfig& c) { c.appearType = 2; });
         manager->pageForwardTo("ScreenB");
       },
       "ScreenA", 2},
      // The entry says replace without animation; the caller's transition
      // (left as made) pushes animated and keeps the top screen.
      {"a transition block that sets only the arguments",
       [&] {
         manager->pageForwardTo("ScreenB", "",
                                [](KXPageForwardTransitionConfig& t) { t.args = {std::string("unused")}; });
       },
       "ScreenB", 3, false, true},
      {"an initialiser the class lacks", [&] { manager->pageForwardTo("ScreenB", "initWithArgs:", nullptr); },
       "ScreenA", 2},
      {"an initialiser that makes nothing", [&] { manager->pageForwardTo("KXPageForwardBaseVC"); }, "ScreenA", 2},
      {"a registered class that is not a screen", [&] { manager->pageForwardTo("KXPageForwardVCConfig"); }, "ScreenA",
       2},
      {"no delegate",
       [&] {
         // With no delegate the manager has nothing to forward through, so the stack is unchanged.
         manager->setPageForwardDelegate(nullptr);
         manager->pageForwardTo("ScreenB");
       },
       "ScreenA", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // SetUp is called again for each row to rebuild the stack, window and delegate, so one row's
    // push or present cannot leak into the next.
    SetUp();
    // Re-registering the entries each time undoes the registerClass changes an earlier row made to
    // ScreenB.
    ASSERT_TRUE(manager->registerClassInfos(entries));
    row.forward();
    EXPECT_EQ(nav->isTransitioning(), row.animating);
    // Advancing one second lets an animated push finish before the stack is read.
    RunLoop::main().advance(1);
    EXPECT_EQ(nav->topViewController()->className(), row.top);
    EXPECT_EQ(nav->viewControllers().size(), row.depth);
    EXPECT_EQ(nav->presentedViewController() != nullptr, row.presented);
    if (row.presented) {
      EXPECT_EQ(nav->presentedViewController()->className(), "ScreenB");
      nav->dismissViewControllerAnimated(false);
    }
  }
}

TEST_F(PageForward, ArgumentsReachTheNamedInitialiserAndMissingOnesAreNil) {
  // Only the address is passed below, so the second argument is missing and the title is expected
  // to read back as empty.
  manager->registerClass("TitledScreen", [](KXPageForwardVCConfig& c) {
    c.initSelector = "initWithTargetURL:title:";
    c.isKeepLastPage = true;
  });
  manager->pageForwardTo("TitledScreen", "",
                         [](KXPageForwardTransitionConfig& t) { t.args = {std::string("http://127.0.0.1/a")}; });
  // The top is read without advancing the run loop.
  auto titled = std::dynamic_pointer_cast<TitledScreen>(nav->topViewController());
  ASSERT_NE(titled, nullptr);
  EXPECT_EQ(titled->url, "http://127.0.0.1/a");
  EXPECT_EQ(titled->title(), "");
}

TEST_F(PageForward, TheListFileSetsTheFiveKeysSkipsOthersAndTheLaterEntryWins) {
  const std::string path = Sandbox::tmpPath() + "/PageForwardMap.plist";
  // ScreenB carries the five keys the manager reads and also an extra "colour". ScreenC's value is
  // not a dictionary.
  const Value list = {
      {"ScreenB",
       {{"className", "ScreenB"},
        {"initSelector", "init"},
        {"isAnim", true},
        {"isKeepLastPage", true},
        {"appearType", 1},
        {"colour", "red"}}},
      {"ScreenC", "not a dictionary"},
  };
  ASSERT_TRUE(PropertyList::writeFile(path, list).ok());
  ASSERT_TRUE(manager->registerClassWithContentFile(path));

  // ScreenC is not registered because its value is not a dictionary.
  ASSERT_TRUE(manager->isValidPageClassName("ScreenB"));
  EXPECT_FALSE(manager->isValidPageClassName("ScreenC"));
  // The member name is used exactly as it stands.
  const auto& config = *manager->classCongfigMap().at("ScreenB");
  EXPECT_EQ(config.className_, "ScreenB");
  EXPECT_EQ(config.initSelector, "init");
  EXPECT_TRUE(config.isAnim);
  EXPECT_TRUE(config.isKeepLastPage);
  EXPECT_EQ(config.appearType, 1);
  EXPECT_EQ(manager->selectorWithClassName("ScreenB"), "init");

  // Registering ScreenB again with an empty config replaces the file's entry: appearType drops to
  // 0 and the selector falls back to the screen table's nib initialiser.
  manager->registerClass("ScreenB", std::shared_ptr<KXPageForwardVCConfig>());
  EXPECT_EQ(manager->classCongfigMap().at("ScreenB")->appearType, 0);
  EXPECT_EQ(manager->selectorWithClassName("ScreenB"), ScreenTable::kInitWithNibName);
  manager->unregisterClass("ScreenB");
  EXPECT_FALSE(manager->isValidPageClassName("ScreenB"));

  // A file that does not exist registers nothing and returns false.
  EXPECT_FALSE(manager->registerClassWithContentFile(Sandbox::tmpPath() + "/missing.plist"));
}

}  // namespace
}  // namespace kelvo
