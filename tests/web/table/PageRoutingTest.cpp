// Which screen the page table opens for the daily article, the search
// results, the practice and the store, by each page key's cache flag and
// address, and how it is shown.
#include "web/table/MyWebCacheManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// What each routed screen was made with.
struct Routed : BaseViewController {
  std::string name;
  Value made;
  bool jumpBack = false;
};

// Remembers whether each push was animated.
class RecordingNavigation : public BaseNavigationViewController {
 public:
  void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) override {
    pushedAnimated.push_back(animated);
    BaseNavigationViewController::pushViewController(controller, animated);
  }
  std::vector<bool> pushedAnimated;
};

void defineRouted(const std::string& name) {
  auto make = [name](Value made) {
    auto screen = std::make_shared<Routed>();
    screen->name = name;
    screen->made = std::move(made);
    return screen;
  };
  ScreenTable::define<Routed, BaseViewController>(name)
      .property("jumpBack", &Routed::jumpBack)
      .initializer("initWithDailyId:", [make](std::int64_t id) { return make(Value{{"id", id}}); })
      .initializer("initWithSearchContent:type:",
                   [make](std::string text, std::int64_t type) { return make(Value{{"text", text}, {"type", type}}); })
      .initializer(ScreenTable::kInit, [make] { return make(Value::object()); })
      .initializer("initWithTargetURL:", [make](std::string url) { return make(Value{{"url", url}}); })
      .initializer(ScreenTable::kInitWithNibName, [make](std::string nib) { return make(Value{{"nib", nib}}); })
      .initializer("initWithStoreTabType:", [make](std::int64_t type) { return make(Value{{"type", type}}); });
}

class PageRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerShellBase();
    for (const char* name : {"WebDailyDetailViewController", "DailyDetailViewController", "WebSearchViewController",
                             "WebSearchWithoutCacheViewController", "WebPracticeViewController",
                             "WebPracticeWithoutCacheViewController", "PracticeViewController",
                             "WebStoreViewController", "WebStoreWithoutCacheViewController"}) {
      defineRouted(name);
    }
    bundleRoot = Sandbox::tmpPath() + "/routing-bundle";
    ASSERT_TRUE(Files::createDirectory(bundleRoot).ok());
  }
  // A push under way ends, and the screens go with their window, with the
  // test.
  void TearDown() override {
    window.reset();
    testing::settleMainQueue();
  }

  // A manager whose bundled table has `key` with that flag and address
  // (none when null).
  std::shared_ptr<MyWebCacheManager> managerWith(const std::string& key, bool cache, const char* url) {
    Value page{{"key", key}, {"cache", cache}};
    if (url) page["url"] = url;
    const Value table{{"result", {{"resultCode", {{"code", 0}}}, {"value", {{"vjv", "1"}, {"pages", {page}}}}}}};
    EXPECT_TRUE(Files::writeAtomically(bundleRoot + "/vjv.json", table.dump()).ok());
    return MyWebCacheManager::create(std::make_shared<Bundle>(bundleRoot), Sandbox::tmpPath() + "/none/vjv");
  }
  std::shared_ptr<RecordingNavigation> navigation() {
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    auto nav = std::make_shared<RecordingNavigation>();
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    nav->pushedAnimated.clear();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    return nav;
  }

  std::string bundleRoot;
  std::shared_ptr<UIWindow> window;
};

TEST_F(PageRouting, EachOperationPicksItsScreenByCacheFlagAndAddress) {
  struct Row {
    const char* name;
    const char* key;
    bool cache;
    const char* url;
    int operation;  // 0 daily, 1 search, 2 practice, 3 store
    bool animated;
    const char* screen;
    Value made;
  } rows[] = {
      {"daily cached", "DAILY", true, "http://p/d", 0, true, "WebDailyDetailViewController", {{"id", 9}}},
      {"daily cached without address", "DAILY", true, "", 0, true, "DailyDetailViewController", {{"id", 9}}},
      {"daily live", "DAILY", false, "http://p/d", 0, true, "DailyDetailViewController", {{"id", 9}}},
      {"search cached", "SEARCH", true, "http://p/s", 1, false, "WebSearchViewController", {{"text", "q"}, {"type", 2}}},
      {"search live", "SEARCH", false, "http://p/s", 1, false, "WebSearchWithoutCacheViewController",
       {{"text", "q"}, {"type", 2}}},
      {"practice cached", "IQ", true, "http://p/iq", 2, true, "WebPracticeViewController", Value::object()},
      {"practice cached, not animated", "IQ", true, "http://p/iq", 2, false, "WebPracticeViewController", Value::object()},
      {"practice live", "IQ", false, "http://p/iq", 2, false, "WebPracticeWithoutCacheViewController",
       {{"url", "http://p/iq"}}},
      {"practice without address", "IQ", true, nullptr, 2, false, "PracticeViewController",
       {{"nib", "PracticeViewController"}}},
      {"practice live without address", "IQ", false, "", 2, true, "PracticeViewController",
       {{"nib", "PracticeViewController"}}},
      {"store cached", "SHOP", true, "http://p/shop", 3, true, "WebStoreViewController", {{"type", 1}}},
      {"store live", "SHOP", false, "http://p/shop", 3, false, "WebStoreWithoutCacheViewController", {{"type", 1}}},
      {"store cached without address", "SHOP", true, nullptr, 3, true, "WebStoreWithoutCacheViewController",
       {{"type", 1}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto manager = managerWith(row.key, row.cache, row.url);
    auto nav = navigation();
    std::shared_ptr<UIViewController> result;
    switch (row.operation) {
      case 0: EXPECT_TRUE(manager->gotoDailyDetailController(nav, 9, true)); break;
      case 1: result = manager->getSearchControllerWithSearchContent("q", 2); break;
      case 2: manager->gotoPracticeController(nav, row.animated); break;
      case 3: manager->gotoShopController(nav, row.animated, 1); break;
    }
    RunLoop::main().advance(1);
    auto routed = std::dynamic_pointer_cast<Routed>(row.operation == 1 ? result : nav->topViewController());
    ASSERT_NE(routed, nullptr);
    EXPECT_EQ(routed->name, row.screen);
    EXPECT_EQ(routed->made, row.made);
    if (row.operation == 0) {
      EXPECT_TRUE(routed->jumpBack);
    }
    if (row.operation == 1) {
      // Returned, never pushed.
      EXPECT_TRUE(nav->pushedAnimated.empty());
    } else {
      EXPECT_EQ(nav->pushedAnimated, std::vector<bool>{row.animated});
    }
  }
}

TEST_F(PageRouting, ShortFormsAnimateAndOpenTabZero) {
  auto manager = managerWith("SHOP", true, "http://p/shop");
  struct Row {
    const char* name;
    std::function<void(const std::shared_ptr<UINavigationController>&)> call;
    bool animated;
    std::int64_t type;
  } rows[] = {
      {"gotoShopController", [&](auto nav) { manager->gotoShopController(nav); }, true, 0},
      {"withType", [&](auto nav) { manager->gotoShopControllerWithType(nav, 3); }, true, 3},
      {"animated", [&](auto nav) { manager->gotoShopControllerAnimated(nav, false); }, false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto nav = navigation();
    row.call(nav);
    RunLoop::main().advance(1);
    auto routed = std::dynamic_pointer_cast<Routed>(nav->topViewController());
    ASSERT_NE(routed, nullptr);
    EXPECT_EQ(routed->made, (Value{{"type", row.type}}));
    EXPECT_EQ(nav->pushedAnimated, std::vector<bool>{row.animated});
  }
  auto nav = navigation();
  managerWith("IQ", true, "http://p/iq")->gotoPracticeController(nav);
  EXPECT_EQ(nav->pushedAnimated, std::vector<bool>{true});
}

}  // namespace
}  // namespace kelvo
