#include "platform/uikit/UITabBarController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoggingController.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/NSRange.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITabBarItem.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

using testing::CallLog;
using testing::LoggingController;
using testing::makeController;

class LoggingTabDelegate : public UITabBarControllerDelegate {
 public:
  LoggingTabDelegate(std::shared_ptr<CallLog> log, bool allow) : log_(std::move(log)), allow_(allow) {}
  bool tabBarControllerShouldSelectViewController(UITabBarController&, UIViewController& c) override {
    log_->push_back("shouldSelect(" + static_cast<LoggingController&>(c).name() + ")");
    return allow_;
  }
  void tabBarControllerDidSelectViewController(UITabBarController&, UIViewController& c) override {
    log_->push_back("didSelect(" + static_cast<LoggingController&>(c).name() + ")");
  }

 private:
  std::shared_ptr<CallLog> log_;
  bool allow_;
};

class UITabBarControllerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    build();
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  // Two tabs on a visible window, the first selected.
  void build() {
    log = std::make_shared<CallLog>();
    a = makeController("A", log);
    b = makeController("B", log);
    a->setTitle("Questions");
    b->setTitle("Me");
    tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({a, b});
    window = UIWindow::create();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    log->clear();
  }

  std::shared_ptr<CallLog> log;
  std::shared_ptr<LoggingController> a, b;
  std::shared_ptr<UITabBarController> tabs;
  std::shared_ptr<UIWindow> window;
};

TEST(UITabBarController, OnlyTheFirstTabLoadsWhenShown) {
  auto log = std::make_shared<CallLog>();
  auto tabs = std::make_shared<UITabBarController>();
  EXPECT_EQ(tabs->selectedIndex(), NSNotFound);
  tabs->setViewControllers({makeController("A", log), makeController("B", log)});
  auto window = UIWindow::create();
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();

  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(*log, (CallLog{"A.viewDidLoad", "A.willAppear", "A.didAppear"}));
}

TEST_F(UITabBarControllerFixture, SwitchingTabsCallsInThePlatformOrderWithoutTheDelegate) {
  auto delegate = std::make_shared<LoggingTabDelegate>(log, true);
  tabs->setDelegate(delegate);

  tabs->setSelectedIndex(1);
  EXPECT_EQ(*log, (CallLog{"A.willDisappear", "B.viewDidLoad", "B.willAppear", "A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(tabs->selectedViewController(), b);
  EXPECT_EQ(tabs->tabBar()->selectedItem(), b->tabBarItem());

  log->clear();
  tabs->setSelectedIndex(7);
  tabs->setSelectedViewController(makeController("X", log));
  tabs->setSelectedIndex(1);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(tabs->selectedIndex(), 1u);
}

TEST_F(UITabBarControllerFixture, ATapOnATabAsksTheDelegate) {
  struct Row {
    const char* name;
    bool allow;
    std::size_t selected;
    CallLog calls;
  };
  const Row rows[] = {
      {"allowed", true, 1,
       {"shouldSelect(B)", "A.willDisappear", "B.viewDidLoad", "B.willAppear", "A.didDisappear", "B.didAppear",
        "didSelect(B)"}},
      {"refused", false, 0, {"shouldSelect(B)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    build();
    auto delegate = std::make_shared<LoggingTabDelegate>(log, row.allow);
    tabs->setDelegate(delegate);

    ASSERT_TRUE(UIScreenProbe::tapViewWithText("Me"));

    EXPECT_EQ(*log, row.calls);
    EXPECT_EQ(tabs->selectedIndex(), row.selected);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), tabs->selectedViewController()->tabBarItem());
  }
}

TEST_F(UITabBarControllerFixture, TheBarShowsEachTabsTitleAndBadge) {
  b->tabBarItem()->setBadgeValue("3");
  UIScreenProbe::dump();

  auto button = tabs->tabBar()->buttonForItem(b->tabBarItem());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->currentTitle(), "Me");
  EXPECT_TRUE(UIScreenProbe::isVisible(tabs->tabBar()->badgeLabelForItem(b->tabBarItem())));
  EXPECT_EQ(UIScreenProbe::findViewWithText("3"), tabs->tabBar()->badgeLabelForItem(b->tabBarItem()));
  EXPECT_FALSE(UIScreenProbe::isVisible(tabs->tabBar()->badgeLabelForItem(a->tabBarItem())));

  tabs->tabBar()->setHidden(true);
  EXPECT_FALSE(UIScreenProbe::tapViewWithText("Me"));
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

}  // namespace
}  // namespace kelvo
