// Command URLs: parsing (positional values, split at the first "=" and then
// decoded), the scheme and host check, and the seven ways of showing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppFixture.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWebView.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/command/KXCommandDistribution.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"
#include "web/screen/WapBrowserViewController.h"

namespace kelvo {
namespace {

using testing::AppFixture;

// Plain screen registered as "TargetScreen". Its constructor accepts and ignores the interface
// file name passed by the table.
class TargetScreen : public BaseViewController {
 public:
  // Opened with any interface file name; the stand-in builds a plain view.
  explicit TargetScreen(std::string = {}) {}
};

// Derives from UIViewController but not from BaseViewController, and is registered with a void
// base. The table knows it, but it must never be opened as a screen.
class NotAScreen : public UIViewController {};

// Parsed arguments are an array of the values in query order; keys are ignored. For example,
// className=A&type=4&args={...} gives ["A", "4", {...}]. A literal JSON value runs to its closing
// bracket, and an escaped value is split at the first "=" before it is decoded. Arguments that are
// not JSON, or that are a JSON list, become null in their place. An item without "=" is dropped,
// and a "#" outside JSON ends the query.
TEST(KXCommandParse, ValuesArePositionalAndSplitAtTheFirstEquals) {
  struct Row {
    const char* name;
    const char* url;
    Value arguments;
  };
  const Row rows[] = {
      {"plain", "KXCommand://Switch?className=A&type=4&args={\"k\":\"v\"}", Value{"A", "4", {{"k", "v"}}}},
      {"only the class", "KXCommand://Switch?className=A", Value{"A"}},
      {"an address inside args keeps its query",
       "KXCommand://Switch?className=A&type=0&args={\"u\":\"http://h/p?a=b\"}", Value{"A", "0", {{"u", "http://h/p?a=b"}}}},
      {"escaped ampersand and equals stay in the value",
       "KXCommand://Switch?className=A&type=0&args=%7B%22u%22%3A%22x%3Fa%3D1%26b%3D2%22%7D",
       Value{"A", "0", {{"u", "x?a=1&b=2"}}}},
      {"args that are not JSON keep their place", "KXCommand://Switch?className=A&type=2&args=oops", Value{"A", "2", nullptr}},
      // Literal JSON runs to its closing bracket, "&", "#" and "=" inside
      // included, wherever the item stands; the items keep their order.
      {"an address with a query and a fragment inside args",
       "KXCommand://Switch?className=A&type=0&args={\"u\":\"http://h/p?a=1&b=2#top\"}",
       Value{"A", "0", {{"u", "http://h/p?a=1&b=2#top"}}}},
      {"literal args first", "KXCommand://Switch?args={\"u\":\"h?a=1&b=2\"}&className=A&type=4",
       Value::array({Value{{"u", "h?a=1&b=2"}}, "A", "4"})},
      {"literal args in the middle", "KXCommand://Switch?className=A&args={\"u\":\"h?a=1&b=2#t\"}&type=4",
       Value::array({"A", Value{{"u", "h?a=1&b=2#t"}}, "4"})},
      {"escaped args first", "KXCommand://Switch?args=%7B%22u%22%3A%22h%3Fa%3D1%26b%3D2%22%7D&className=A&type=4",
       Value::array({Value{{"u", "h?a=1&b=2"}}, "A", "4"})},
      {"escaped args in the middle",
       "KXCommand://Switch?className=A&args=%7B%22u%22%3A%22h%3Fa%3D1%26b%3D2%22%7D&type=4",
       Value::array({"A", Value{{"u", "h?a=1&b=2"}}, "4"})},
      {"nested args in the middle", "KXCommand://Switch?className=A&args={\"l\":[{\"k\":\"}&\"}]}&type=4",
       Value::array({"A", Value{{"l", Value::array({Value{{"k", "}&"}}})}}, "4"})},
      {"a fragment before args ends the query", "KXCommand://Switch?className=A#type=2", Value{"A"}},
      {"args as a list give no arguments", "KXCommand://Switch?className=A&type=0&args=[1,2]", Value{"A", "0", nullptr}},
      {"an item without equals is skipped", "KXCommand://Switch?junk&className=A", Value{"A"}},
      {"no query", "KXCommand://Switch", Value::array()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row has a scheme and a host, so parse must return a command even when the query is
    // empty or wrong.
    auto command = KXCommandDistribution::parse(row.url);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->commandScheme, "KXCommand");
    EXPECT_EQ(command->commandHost, "Switch");
    EXPECT_EQ(command->arguments, row.arguments);
  }
  EXPECT_FALSE(KXCommandDistribution::parse("no scheme here"));
}

class Command : public AppFixture {
 protected:
  // Both classes are defined before launch(). depth records the navigation stack's size right
  // after launching, for the tests that expect no change.
  Command() {
    ScreenTable::define<TargetScreen, BaseViewController>("TargetScreen");
    // A void base marks the class as known to the table but not a screen.
    ScreenTable::define<NotAScreen, void>("NotAScreen");
    launch();
    nav = QKControllerManager::sharedManager()->mainNavigationController();
    depth = nav->viewControllers().size();
  }

  // Goes through the shared distribution, as links from outside do. settle() lets any push or
  // present finish before the stack is read.
  void open(const std::string& url) {
    KXCommandDistribution::getInstance()->openURLString(url);
    settle();
  }

  std::shared_ptr<BaseNavigationViewController> nav;
  std::size_t depth = 0;
};

// Counts how many screens each link adds. Types 0 and 4 (or no type) push one screen. Types 3 and
// 5 replace the whole stack and keep its size. A type of 7 opens nothing, and neither do a scheme
// or host in another case, an unknown class, or a class that is not a screen. With type first,
// position 0 holds "0", which names no class.
TEST_F(Command, OpensOnlyWhatTheTableAllows) {
  struct Row {
    const char* name;
    const char* url;
    std::size_t added;
  };
  const Row rows[] = {
      {"push without a type", "KXCommand://Switch?className=TargetScreen", 1},
      {"fade push", "KXCommand://Switch?className=TargetScreen&type=4", 1},
      {"whole push keeps the depth", "KXCommand://Switch?className=TargetScreen&type=3", 0},
      {"fade whole push keeps the depth", "KXCommand://Switch?className=TargetScreen&type=5", 0},
      {"type first: the digit is no class", "KXCommand://Switch?type=0&className=TargetScreen", 0},
      {"scheme in another case", "kxcommand://Switch?className=TargetScreen", 0},
      {"host in another case", "KXCommand://switch?className=TargetScreen", 0},
      {"type out of range", "KXCommand://Switch?className=TargetScreen&type=7", 0},
      {"a class that is no screen", "KXCommand://Switch?className=NotAScreen", 0},
      {"a registered class that is no screen", "KXCommand://Switch?className=User", 0},
      {"no class", "KXCommand://Switch?className=Nowhere", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A pushed screen under every row gives the whole-stack types something to replace. The count
    // is measured against the size after this push.
    nav->pushViewController(std::make_shared<TargetScreen>(), false);
    const std::size_t before = nav->viewControllers().size();
    open(row.url);
    EXPECT_EQ(nav->viewControllers().size(), before + row.added);
    // Resets the stack, so each row starts from the root.
    nav->popToRootViewControllerAnimated(false);
  }
}

// Type 6 presents a plain screen and type 2 presents a navigation controller. When the class is of
// the other kind, nothing is presented, and presenting never changes the push stack.
TEST_F(Command, PresentsOnlyTheKindTheTypeAsksFor) {
  struct Row {
    const char* name;
    const char* url;
    const char* presented;  // empty: nothing
  };
  const Row rows[] = {
      {"present a screen", "KXCommand://Switch?className=TargetScreen&type=6", "TargetScreen"},
      {"a navigation controller", "KXCommand://Switch?className=LoginNavigationController&type=2",
       "LoginNavigationController"},
      {"a screen where a navigation controller is due", "KXCommand://Switch?className=TargetScreen&type=2", ""},
      {"a navigation controller where a screen is due", "KXCommand://Switch?className=LoginNavigationController&type=6",
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    open(row.url);
    auto shown = nav->presentedViewController();
    // A row with an empty string expects nothing to be presented.
    if (*row.presented) {
      ASSERT_TRUE(shown);
      EXPECT_TRUE(ScreenTable::isKindOf(*shown, row.presented));
      // Dismissed and settled, so the next row starts with nothing presented.
      nav->dismissViewControllerAnimated(false);
      settle();
    } else {
      EXPECT_FALSE(shown);
    }
    EXPECT_EQ(nav->viewControllers().size(), depth);
  }
}

TEST_F(Command, GivesTheScreenItsArguments) {
  // The args JSON becomes the screen's input arguments as a dictionary, the "?" and "=" inside its
  // address included.
  open("KXCommand://Switch?className=TargetScreen&type=0&args={\"title\":\"Pibbet介绍\",\"url\":\"http://h/p?a=b\"}");
  auto shown = std::dynamic_pointer_cast<TargetScreen>(nav->topViewController());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->inputArguments(), (Value{{"title", "Pibbet介绍"}, {"url", "http://h/p?a=b"}}));
}

TEST_F(Command, ABrowserLinkWhoseAddressHoldsAQueryOpensThatAddressWithItsTitle) {
  // The browser's address must arrive exactly as written, with its "&", its "#" fragment and its
  // "%25" unchanged.
  const std::string addresses[] = {"http://h/p?a=1&b=2", "http://h/p?a=1&b=2#c", "http://h/p?q=50%25"};
  for (const auto& address : addresses) {
    SCOPED_TRACE(address);
    open("KXCommand://Switch?className=WapBrowserViewController&type=0&args={\"key_web_url\":\"" + address +
         "\",\"key_web_title\":\"Pibbet介绍\"}");
    auto browser = std::dynamic_pointer_cast<WapBrowserViewController>(nav->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->targetURL(), address);
    EXPECT_EQ(browser->labelTitle()->text(), "Pibbet介绍");
    // Popped so that the next address is checked on a fresh browser.
    nav->popViewControllerAnimated(false);
    settle();
  }
}

// A link that names a browser but no address opens an empty browser: its
// class name is no page to ask the network for.
TEST_F(Command, ABrowserLinkWithoutAnAddressLoadsNothing) {
  const char* links[] = {"KXCommand://Switch?className=WapBrowserViewController&type=0",
                         "KXCommand://Switch?className=WapBrowserViewController&type=0&args={\"key_web_title\":\"帮助\"}"};
  for (const char* link : links) {
    SCOPED_TRACE(link);
    open(link);
    auto browser = std::dynamic_pointer_cast<WapBrowserViewController>(nav->topViewController());
    ASSERT_TRUE(browser);
    // With no key_web_url, the target is empty and the web view's request has an empty address;
    // the screen's class name is not used as one.
    EXPECT_EQ(browser->targetURL(), "");
    ASSERT_TRUE(browser->webView());
    EXPECT_EQ(browser->webView()->request().URL, "");
    nav->popViewControllerAnimated(false);
    settle();
  }
}

// Opened as text, the arguments are escaped as one value wherever they stand:
// the items after them keep their places and their own "&" stays inside.
TEST_F(Command, ArgumentsKeepTheirPlaceAmongTheItemsWhenOpenedAsText) {
  struct Row {
    const char* name;
    std::string url;
    bool shown;
    Value arguments;
  };
  // The extra "from" item in the second row sits at position 3, which the switch does not read, so
  // the arguments at position 2 still arrive.
  const Row rows[] = {
      {"args last", "KXCommand://Switch?className=TargetScreen&type=4&args={\"u\":\"h?a=1&b=2\"}", true,
       {{"u", "h?a=1&b=2"}}},
      {"args before an item the switch ignores",
       "KXCommand://Switch?className=TargetScreen&type=4&args={\"u\":\"h?a=1&b=2\"}&from=hint", true,
       {{"u", "h?a=1&b=2"}}},
      // Position 1 is the type: arguments there read as type 0 and position 2
      // holds no dictionary.
      {"args in the middle", "KXCommand://Switch?className=TargetScreen&args={\"u\":\"h?a=1\"}&type=4", true, nullptr},
      {"args first: no class name", "KXCommand://Switch?args={\"u\":\"h\"}&className=TargetScreen&type=0", false,
       nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    open(row.url);
    auto shown = std::dynamic_pointer_cast<TargetScreen>(nav->topViewController());
    // A missing screen is expected only for the row with args first; for the other rows its
    // absence fails the ASSERT.
    ASSERT_EQ(shown != nullptr, row.shown);
    if (!shown) continue;
    EXPECT_EQ(shown->inputArguments(), row.arguments);
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

// Arguments that do not parse as JSON still let the screen open, with null arguments.
TEST_F(Command, ArgumentsThatAreNotJSONOpenTheScreenWithout) {
  open("KXCommand://Switch?className=TargetScreen&type=0&args=not-json");
  auto shown = std::dynamic_pointer_cast<TargetScreen>(nav->topViewController());
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->inputArguments().is_null());
}

TEST_F(Command, BackToATabSelectsItEvenUnderAPushedScreen) {
  auto tabBar = QKControllerManager::sharedManager()->rootTabBarController();
  nav->pushViewController(std::make_shared<TargetScreen>(), false);
  // Type 1 selects the named tab and pops the pushed screen, so the stack is back to its size at
  // launch. The args still reach the tab's screen.
  open("KXCommand://Switch?className=FindingViewController&type=1&args={\"k\":1}");
  EXPECT_EQ(nav->viewControllers().size(), depth);
  auto selected = tabBar->selectedViewController();
  ASSERT_TRUE(selected);
  EXPECT_TRUE(ScreenTable::isKindOf(*selected, "FindingViewController"));
  // The argument 1 stays a number, not the string "1".
  EXPECT_EQ(std::dynamic_pointer_cast<BaseViewController>(selected)->inputArguments(), (Value{{"k", 1}}));
  // A class that is not a tab screen changes nothing.
  open("KXCommand://Switch?className=TargetScreen&type=1");
  EXPECT_TRUE(ScreenTable::isKindOf(*tabBar->selectedViewController(), "FindingViewController"));
}

}  // namespace
}  // namespace kelvo
