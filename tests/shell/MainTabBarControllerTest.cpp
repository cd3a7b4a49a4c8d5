// The tab bar of the main window, worked through the screen: the buttons a
// list makes, taps, red points and badges.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShellFixture.h"
#include "account/manager/DailyMarkManager.h"
#include "account/manager/KXVersionManager.h"
#include "analytics/KXUMSAgent.h"
#include "messages/count/MessageManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"
#include "shell/tabbar/MainTabButton.h"
#include "shell/tabbar/MainTabButtonContentView.h"
#include "shell/tabbar/MainTabQuestionButton.h"
#include "shell/tabbar/MainTabQuestionButtonContentView.h"

namespace kelvo {
namespace {

using namespace kelvo::testing;

// Fixture that builds the main window from a tab list put into the bundle; each test calls
// showWindow exactly once before it reads `tabs`, and TearDown ends the window again.
class TabBar : public ::testing::Test {
 protected:
  // Builds the main window over `list`, with the feature pages already seen
  // and no advert.
  void showWindow(const Value& list) {
    // A manual clock, so a test can move the date forward itself and make the daily marks due
    // again; it is kept in `clock` for that.
    clock = installManualClock();
    // The tab bar makes its buttons from the list under MainTabButtonConfig, so a test can edit
    // entries of the standard list before the window exists.
    useFixtureBundle({{"MainTabButtonConfig", list}});
    registerScreensForTesting();
    // This version is stored before the window is made, so the window opens with the feature pages
    // already seen and the tab bar in place.
    UserDefaults::standardUserDefaults()->setObject(420, QKControllerManager::kFeatureVersionKey);
    // The marks are read before the bar exists, because the buttons take their first red points
    // from them.
    DailyMarkManager::sharedManager()->initData();
    manager->createMainWindow();
    tabs = manager->rootTabBarController();
    // One turn of the run loop lets layout and appearance happen before a test reads frames,
    // selection or red points.
    RunLoop::main().advance(1);
  }

  // at() throws if the bar made fewer buttons than `position`; the cast gives null when the button
  // there is not a MainTabButton.
  std::shared_ptr<MainTabButton> tabButton(std::size_t position) const {
    return std::dynamic_pointer_cast<MainTabButton>(tabs->tabBarButtons().at(position));
  }

  std::shared_ptr<ManualClock> clock;
  // The fixture's own references go first, then endMainWindow; the shared manager itself is not
  // destroyed by the reset.
  void TearDown() override {
    tabs.reset();
    manager.reset();
    endMainWindow();
  }

  // Taken when the fixture is constructed, so it is the same shared manager that showWindow uses
  // to build the window.
  std::shared_ptr<QKControllerManager> manager = QKControllerManager::sharedManager();
  std::shared_ptr<MainTabBarController> tabs;
};

// The banner entry at position 2 makes no button, yet the width is still split into five slots;
// the four buttons pack left, so for a width of 375 they sit at 0, 75, 150 and 225, and the last
// slot stays empty.
TEST_F(TabBar, EveryEntryCountsInTheWidthButOnlyKnownOnesMakeButtons) {
  Value list = standardTabList();
  // Replacing entry 2 also removes the centre button, which is why selection falls back to index
  // 0.
  list[2] = {{"type", "banner"}, {"controller", "HomePageViewController"}, {"pageID", 2}};
  showWindow(list);

  ASSERT_EQ(tabs->tabBarButtons().size(), 4u);
  ASSERT_EQ(tabs->viewControllers().size(), 4u);
  const CGFloat fifth = tabs->tabBarView()->bounds().size.width / 5;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CGRect frame = tabs->tabBarButtons()[i]->frame();
    EXPECT_DOUBLE_EQ(frame.origin.x, fifth * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(frame.size.width, fifth);
    EXPECT_DOUBLE_EQ(frame.size.height, MainTabBarController::kTabButtonHeight);
  }
  // Without a centre button the first screen shows.
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

// Entry 3 names a class that was never registered and entry 4 names none, so only entries 0 to 2
// make buttons; the centre entry at 2 survives and is taller than the others.
TEST_F(TabBar, UnregisteredScreensMakeNothingAndTheCentreButtonStartsSelected) {
  Value list = standardTabList();
  list[3]["controller"] = "NoSuchViewController";
  list[4]["controller"] = "";
  showWindow(list);

  ASSERT_EQ(tabs->tabBarButtons().size(), 3u);
  EXPECT_EQ(tabs->selectedViewController()->className(), "HomePageViewController");
  EXPECT_EQ(tabs->selectedButton(), tabs->tabBarButtons()[2]);
  EXPECT_TRUE(tabs->tabBarButtons()[2]->isSelected());
  EXPECT_DOUBLE_EQ(tabs->tabBarButtons()[2]->frame().size.height, MainTabBarController::kQuestionButtonHeight);
  EXPECT_EQ(UIScreenProbe::visibleViewController()->className(), "HomePageViewController");
}

TEST_F(TabBar, ATapShowsItsScreenAndClearsItsRedPointUntilTheMarksAreReadAgain) {
  showWindow(standardTabList());
  // Position 3 of the standard list is the finding tab; it starts with a red point because its
  // daily mark (type 3) is due.
  auto finding = tabButton(3);
  EXPECT_TRUE(finding->isRedPointShown());

  // Tapping finds the button by its visible text; the tap selects it, unselects the centre button
  // and clears both the point and the stored mark.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("发现"));
  EXPECT_EQ(UIScreenProbe::visibleViewController()->className(), "FindingViewController");
  EXPECT_TRUE(finding->isSelected());
  EXPECT_FALSE(tabs->tabBarButtons()[2]->isSelected());
  EXPECT_FALSE(finding->isRedPointShown());
  EXPECT_FALSE(DailyMarkManager::sharedManager()->getMarkStateWithType(3));

  // The next day the mark is due again; the bar learns it when the marks
  // are re-read.
  clock->setDate(clock->date() + 86400);
  // Changing the date alone does not redraw the point; only the mark-update notification makes the
  // bar read DailyMarkManager again.
  EXPECT_FALSE(finding->isRedPointShown());
  NotificationCenter::defaultCenter()->post(DailyMarkManager::kUpdateMarkNotification);
  EXPECT_TRUE(finding->isRedPointShown());

  // A tap on page 1 is counted; one on the centre button selects its tab.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("知识"));
  // The last recorded analytics event must be this one with value 1, so the tap on page 1's tab is
  // logged.
  EXPECT_EQ(KXUMSAgent::getInstance()->events().back(), (KXUMSAgent::EventRecord{"4404", "4404", 1}));
  ASSERT_TRUE(UIScreenProbe::tapView(tabs->tabBarButtons()[2]));
  EXPECT_EQ(tabs->selectedViewController()->className(), "HomePageViewController");
}

TEST_F(TabBar, TheVersionPointOfTheLastButtonIsRecomputedOnEachAppearance) {
  showWindow(standardTabList());
  // Position 4 is the last button, the only one that shows the version point.
  auto user = tabButton(4);
  EXPECT_FALSE(user->isRedPointShown());

  // Setting the flag changes nothing by itself; pushing and popping a throwaway screen makes the
  // bar appear again, and that appearance recomputes the point.
  KXVersionManager::sharedManager()->setHasVersionUpdate(true);
  auto screen = std::make_shared<BaseViewController>();
  manager->mainNavigationController()->pushViewController(screen, false);
  manager->mainNavigationController()->popViewControllerAnimated(false);
  EXPECT_TRUE(user->isRedPointShown());

  // Pressing hides it at once.
  user->setHighlighted(true);
  // Highlighting hides the point at once, and un-highlighting puts the content view back to state
  // 0.
  EXPECT_FALSE(user->isRedPointShown());
  user->setHighlighted(false);
  EXPECT_EQ(user->contentView()->state(), 0);
}

TEST_F(TabBar, PageIdsSelectTabsAndNameTabScreens) {
  showWindow(standardTabList());
  struct Row {
    const char* name;
    std::int64_t pageID;
    std::string shown;
  };
  // The rows run in order: page 9 has no button, so the selection stays on page 4 from the row
  // before.
  const Row rows[] = {
      {"an ordinary tab", 4, "UserViewController"},
      {"a page id no button has", 9, "UserViewController"},
      {"the centre button", 2, "HomePageViewController"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    tabs->gotoPage(row.pageID);
    EXPECT_EQ(tabs->selectedViewController()->className(), row.shown);
  }
  // Gives the entry's pageID for a class in the list, and -1 for any class that is not in it.
  EXPECT_EQ(tabs->pageIDWithControllerName("FindingViewController"), 3);
  EXPECT_EQ(tabs->pageIDWithControllerName("MainTabBarController"), -1);
  // Returns the very instance held in viewControllers(), and null for a class that no tab holds.
  EXPECT_EQ(tabs->getTabViewControllerByName("UserViewController"), tabs->viewControllers()[4]);
  EXPECT_EQ(tabs->getTabViewControllerByName("LoginViewController"), nullptr);
}

TEST_F(TabBar, BadgesShowTheCountUpTo99AndHideAtZero) {
  showWindow(standardTabList());
  auto study = tabButton(1);
  // The centre button is cast to its own type, because its badge label lives in a different
  // content view.
  auto centre = std::dynamic_pointer_cast<MainTabQuestionButton>(tabs->tabBarButtons()[2]);
  struct Row {
    std::uint64_t count;
    bool shown;
    std::string text;
  };
  // Counts up to 99 are shown as digits; 100 shows the cut text; 0 hides the label. Text is
  // checked only while the label shows.
  const Row rows[] = {{7, true, "7"}, {99, true, "99"}, {100, true, "\u00B7\u00B7\u00B7"}, {0, false, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    study->updateBadge(row.count);
    centre->updateBadge(row.count);
    for (const auto& label : {study->contentView()->labelBadge(), centre->contentView()->labelBadge()}) {
      EXPECT_EQ(!label->isHidden(), row.shown);
      if (row.shown) {
        EXPECT_EQ(label->text(), row.text);
      }
    }
  }
  // The count notification sets the second button to the total: nobody is
  // logged in, so none.
  study->updateBadge(5);
  // With nobody logged in, the total from the notification is zero, so it hides the 5 set just
  // before.
  NotificationCenter::defaultCenter()->post(MessageManager::kUpdateMessageCountNotification);
  EXPECT_TRUE(study->contentView()->labelBadge()->isHidden());
}

TEST_F(TabBar, AShortListLeavesTheMarksOfMissingPositionsAlone) {
  // A list of one entry: the updates below must not reach positions 1 and 4, which do not exist,
  // and button 0 keeps its own point.
  showWindow(Value{standardTabList()[0]});
  ASSERT_EQ(tabs->tabBarButtons().size(), 1u);
  KXVersionManager::sharedManager()->setHasVersionUpdate(true);
  tabs->updateRedPointState();
  NotificationCenter::defaultCenter()->post(MessageManager::kUpdateMessageCountNotification);
  EXPECT_TRUE(tabButton(0)->isRedPointShown());
  EXPECT_TRUE(tabButton(0)->contentView()->labelBadge()->isHidden());
}

}  // namespace
}  // namespace kelvo
