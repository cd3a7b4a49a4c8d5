// Back buttons and bars titled from the bundle's lists, on the main window,
// and the first-visit flag of a screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ShellFixture.h"
#include "account/manager/UserDefaultHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "settings/screen/recommend/RecommandViewController.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/BackButtonSkin.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "shell/base/titles/KXNaviView.h"
#include "shell/base/titles/KXNaviViewProtocol.h"
#include "shell/base/titles/MessageLabelSetter.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"

namespace kelvo {
namespace {

using namespace kelvo::testing;

// Empty screen types registered by name in SetUp; DailyHomeVariant derives from the type
// registered as DailyHomeViewController, so the test can show that a subclass is treated like it.
class DailyHomeStandIn : public BaseViewController {};
class DailyHomeVariant : public DailyHomeStandIn {};
class ListedScreen : public BaseViewController {};
class MessageListScreen : public BaseViewController {};

// Fixture that builds the main window from lists in the bundle: tab entries, back texts by class
// name, and message list titles by class name.
class Titles : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    // ButtonBackTextList maps the class of the screen below to its back text;
    // MessageViewControllers maps a list's exact class name to its texts.
    useFixtureBundle({{"MainTabButtonConfig", standardTabList()},
                      {"ButtonBackTextList",
                       {{"HomePageViewController", "首页"},
                        {"FindingViewController", "发"},
                        {"UserViewController", "我的主页"},
                        {"ListedScreen", "三个字"},
                        {"MainContainerViewController", "\xF0\x9F\x98\x80"}}},
                      {"MessageViewControllers", {{"MessageListScreen", {{"title", "回复我的"}}}}}});
    registerScreensForTesting();
    // The second type argument is registered as the parent, which lets ScreenTable kind checks see
    // the variant as the daily screen.
    ScreenTable::define<DailyHomeStandIn, BaseViewController>("DailyHomeViewController");
    ScreenTable::define<DailyHomeVariant, DailyHomeStandIn>("DailyHomeVariant");
    ScreenTable::define<ListedScreen, BaseViewController>("ListedScreen");
    ScreenTable::define<MessageListScreen, BaseViewController>("MessageListScreen");
    // The same stored feature version as in the tab bar tests, so the main window opens straight
    // to its tabs.
    UserDefaults::standardUserDefaults()->setObject(420, QKControllerManager::kFeatureVersionKey);
    manager->createMainWindow();
    nav = manager->mainNavigationController();
  }

  void TearDown() override {
    nav.reset();
    manager.reset();
    endMainWindow();
  }

  std::shared_ptr<QKControllerManager> manager = QKControllerManager::sharedManager();
  std::shared_ptr<BaseNavigationViewController> nav;
};

TEST_F(Titles, TheBackButtonSaysWhereItGoes) {
  struct Row {
    const char* name;
    std::function<std::shared_ptr<UIViewController>()> current;
    std::string title;
    CGFloat width;  // 0: the frame is left as it was
  };
  // Pushes without animation and returns the screen, so a row can push the screen below and then
  // its current screen.
  auto pushed = [&](std::shared_ptr<UIViewController> screen) {
    nav->pushViewController(screen, false);
    return screen;
  };
  // The root screen's own navigation controller, kept for the test.
  std::shared_ptr<BaseNavigationViewController> own;
  // Each row's lambda builds the current screen after the stack is reset to page 2, the centre
  // tab, so "below" always starts from that root.
  const Row rows[] = {
      {"a root screen",
       [&] {
         auto alone = std::make_shared<BaseViewController>();
         // A navigation controller of its own with this screen as the root, so there is no screen
         // below it and the default text and 55 width apply.
         own = BaseNavigationViewController::create(alone);
         return alone;
       },
       "返回", 55},
      {"above the centre tab", [&] { return pushed(std::make_shared<BaseViewController>()); }, "首页", 55},
      {"above a tab listed with one character",
       [&] {
         // Switching tabs first puts a different tab below the pushed screen. Both tab rows get
         // width 78, though their texts have one and four characters, so the width does not follow
         // text length alone.
         manager->rootTabBarController()->gotoPage(3);
         return pushed(std::make_shared<BaseViewController>());
       },
       "发", 78},
      {"above a tab listed with four characters",
       [&] {
         manager->rootTabBarController()->gotoPage(4);
         return pushed(std::make_shared<BaseViewController>());
       },
       "我的主页", 78},
      {"above a screen listed with three characters",
       [&] {
         // The listed screen sits below the current one, so the three-character text gives width
         // 65.
         pushed(ScreenTable::create("ListedScreen"));
         return pushed(std::make_shared<BaseViewController>());
       },
       "三个字", 65},
      {"above a screen listed with one character of two UTF-16 units",
       [&] {
         // The screen below is listed with one character made of two UTF-16 units, and it gets the
         // same 55 as the two-character default.
         pushed(ScreenTable::create("MainContainerViewController"));
         return pushed(std::make_shared<BaseViewController>());
       },
       "\xF0\x9F\x98\x80", 55},
      {"above an unlisted screen",
       [&] {
         pushed(std::make_shared<BaseViewController>());
         return pushed(std::make_shared<BaseViewController>());
       },
       "返回", 55},
      {"a daily feed screen keeps its frame", [&] { return pushed(ScreenTable::create("DailyHomeViewController")); },
       "首页", 0},
      {"so does a variant of it", [&] { return pushed(ScreenTable::create("DailyHomeVariant")); }, "首页", 0},
  };
  // The frame that rows with width 0 must leave unchanged.
  const CGRect original = CGRectMake(5, 5, 40, 30);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Back to the root at page 2 before every row, so screens pushed by one row cannot become the
    // screen below in the next.
    manager->backRootViewWithPage(2, false);
    auto current = row.current();
    auto button = UIButton::create(original);
    ButtonBackSetter::getInstance()->setButtonBack(*button, *current);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), row.title);
    // The title insets are set the same way for every row, even for daily screens that keep their
    // frame.
    EXPECT_EQ(button->titleEdgeInsets(), (UIEdgeInsets{2, 25, 0, 0}));
    if (row.width == 0) {
      EXPECT_EQ(button->frame(), original);
    } else {
      // With a width given, the frame is moved to (0, 20) with height 44, the bar under the status
      // bar.
      EXPECT_EQ(button->frame(), CGRectMake(0, 20, row.width, 44));
      // The title right after the arrow, however much plate is left over.
      EXPECT_EQ(button->titleRectForContentRect(button->contentRectForBounds(button->bounds())).origin.x,
                BackButtonSkin::kTitleInsets.left);
    }
  }
}

TEST_F(Titles, ABackButtonInATitleBarOfItsOwnSitsWhereTheSkinPutsItOnTheScreen) {
  // The screen on show and its back button, in a bar under the status bar.
  struct Row {
    const char* name;
    std::function<std::pair<std::shared_ptr<UIViewController>, std::shared_ptr<UIButton>>()> open;
  };
  const Row rows[] = {
      {"a bar laid out at the top of the screen's view",
       [&] {
         auto screen = std::make_shared<BaseViewController>();
         nav->pushViewController(screen, false);
         // The bar sits 20 down in the screen's view and the button at the bar's origin; after
         // skinning, the button must convert to (0, 20, 55, 44), so the setter reshaped it from
         // its 80 width.
         auto bar = UIView::create(CGRectMake(0, 20, 320, 44));
         screen->view()->addSubview(bar);
         auto button = UIButton::create(CGRectMake(0, 0, 80, 44));
         bar->addSubview(button);
         ButtonBackSetter::getInstance()->setButtonBack(*button, *screen);
         return std::make_pair(std::static_pointer_cast<UIViewController>(screen), button);
       }},
      {"the recommended apps' web bar, skinned as the screen loads",
       [&] {
         auto screen = std::dynamic_pointer_cast<RecommandViewController>(
             ScreenTable::create("RecommandViewController"));
         // A null pair if the class is not registered as this type; the ASSERTs below then stop
         // the row.
         if (!screen) return std::make_pair(std::shared_ptr<UIViewController>(), std::shared_ptr<UIButton>());
         nav->pushViewController(screen, false);
         // Reading view() loads the screen, and its back button is skinned during that load.
         screen->view();
         return std::make_pair(std::static_pointer_cast<UIViewController>(screen), screen->buttonBack);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    manager->backRootViewWithPage(2, false);
    const auto [screen, button] = row.open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(button);
    // Under the status bar on the screen, whatever bar holds it.
    EXPECT_EQ(button->convertRectToView(button->bounds(), screen->view()), CGRectMake(0, 20, 55, 44));
  }
  // A last reset, so screens from the final row do not stay pushed.
  manager->backRootViewWithPage(2, false);
}

// Delegate that records every back-tap event, used to show that a delegate replaces the block.
class BackTaps : public KXNaviViewProtocol {
 public:
  void handleEvent(std::int64_t event, UIControl&) override { events.push_back(event); }
  std::vector<std::int64_t> events;
};

TEST_F(Titles, TheOwnBarSkinsItsBackButtonByTheTextAndSendsTheTap) {
  struct Row {
    std::string text;
    CGFloat width;
  };
  const Row rows[] = {
      {"发", 55}, {"返回", 55}, {"三个字", 65}, {"我的主页", 78}, {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 78}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // The first argument is the bar's title and the second the back button's text.
    auto bar = KXNaviView::createWithTitle("标题", row.text);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->titleLabel()->text(), "标题");
    EXPECT_EQ(bar->buttonBack()->titleForState(UIControlStateNormal), row.text);
    EXPECT_EQ(bar->buttonBack()->frame().size.width, row.width);
  }

  auto bar = KXNaviView::createWithTitle("标题", "返回");
  std::vector<std::int64_t> handled;
  bar->setHander([&](std::int64_t event, UIControl&) { handled.push_back(event); });
  bar->buttonBack()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  // One touch-up on the back button sends event 1 to the block.
  EXPECT_EQ(handled, std::vector<std::int64_t>{1});
  // A delegate takes the tap in place of the block.
  auto delegate = std::make_shared<BackTaps>();
  // Once a delegate is set, the tap goes only there: the delegate gets event 1 and the block's
  // list stays at one entry.
  bar->setDelegate(delegate);
  bar->buttonBack()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(delegate->events, std::vector<std::int64_t>{1});
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(Titles, MessageListsTakeTheirTextsByExactClassName) {
  auto label = UILabel::create();
  auto listed = ScreenTable::create("MessageListScreen");
  // The listed class has only a title, so its tips text comes out empty.
  MessageLabelSetter::getInstance()->setTitleText(*label, *listed);
  EXPECT_EQ(label->text(), "回复我的");
  MessageLabelSetter::getInstance()->setTipsText(*label, *listed);
  EXPECT_EQ(label->text(), "");
  label->setText("old");
  // A class missing from the message list clears the label's old text instead of keeping it, since
  // texts are matched by exact class name.
  MessageLabelSetter::getInstance()->setTitleText(*label, *ScreenTable::create("ListedScreen"));
  EXPECT_EQ(label->text(), "");
}

TEST_F(Titles, AScreenWithAFirstVisitKeyClearsItWhenItAppears) {
  const std::string key = "IsFirstInMessage";
  // Stores the flag as true under the key before any screen reads it.
  UserDefaultHandler::setIsFirstUserDefault(true, key);
  auto screen = std::make_shared<BaseViewController>();
  // Without a status string the screen has no key to read, so it reports false.
  EXPECT_FALSE(screen->getIsFirstIn());
  screen->setStatusString(key);
  EXPECT_TRUE(screen->getIsFirstIn());
  // An animated push: the flag stays set until the run loop turns and the appearance completes.
  nav->pushViewController(screen, true);
  EXPECT_TRUE(screen->getIsFirstIn());
  RunLoop::main().advance(1);
  // The appearance clears both the screen's flag and the stored default under the key.
  EXPECT_FALSE(screen->getIsFirstIn());
  EXPECT_FALSE(UserDefaultHandler::getIsFirstUserDefaultWithKey(key));
}

}  // namespace
}  // namespace kelvo
