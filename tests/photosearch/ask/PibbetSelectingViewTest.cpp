// The reward panel over a screen: its rows of amounts, the affordable and
// chosen looks, taps on amounts and what it reports, by taps and the manual
// clock.
#include "photosearch/ask/PibbetSelectingView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/UserMoney.h"
#include "foundation/style/ColorStyle.h"
#include "photosearch/ask/RewardPibbetButton.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// A UserMoney with only its amount set.
std::shared_ptr<UserMoney> money(int amount) {
  auto m = std::make_shared<UserMoney>();
  m->pibbetNum = amount;
  return m;
}

// Keeps the given order, which the panel's buttons follow.
UserMoneyList moneys(const std::vector<int>& amounts) {
  UserMoneyList list;
  for (int amount : amounts) list.push_back(money(amount));
  return list;
}

// Each delegate query returns the current field, so a test can change the amounts, balance or
// choice between show() and refresh(); both responds methods answer true, so the selected and
// total queries are always asked.
class Owner : public UIViewController, public PibbetSelectingViewDelegate {
 public:
  std::optional<UserMoneyList> pibbetSelectingViewConfigForSelecting(PibbetSelectingView&) override { return amounts; }
  std::shared_ptr<UserMoney> pibbetSelectingViewSelectedMoney(PibbetSelectingView&) override { return selected; }
  bool respondsToSelectedMoney() const override { return true; }
  std::shared_ptr<UserMoney> pibbetSelectingViewUserToltalMoney(PibbetSelectingView&) override { return balance; }
  bool respondsToUserToltalMoney() const override { return true; }
  // A null money means confirm ran with nothing chosen, recorded as -1.
  void pibbetSelectingView(PibbetSelectingView&, const std::shared_ptr<UserMoney>& money) override {
    finished.push_back(money ? money->pibbetNum : -1);
  }
  // Records the amount of each tap the panel refused.
  void pibbetSelectingViewDidSelectInvalidMoney(PibbetSelectingView&, const std::shared_ptr<UserMoney>& money) override {
    invalid.push_back(money->pibbetNum);
  }

  std::optional<UserMoneyList> amounts;
  std::shared_ptr<UserMoney> selected;
  std::shared_ptr<UserMoney> balance;
  std::vector<int> finished;  // -1: none
  std::vector<int> invalid;
};

class PibbetSelectingViewOverAScreen : public ::testing::Test {
 protected:
  // show() needs the owner, as the refused-show test checks, so it is set here for the shared
  // panel.
  void SetUp() override {
    installManualClock();
    window->setRootViewController(owner);
    window->makeKeyAndVisible();
    panel->setOwner(owner);
    panel->setDelegate(owner);
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }
  static void settle() { RunLoop::main().advance(1); }

  // First button whose amount matches, or null; amounts are distinct in every test, so the first
  // match is the only one.
  std::shared_ptr<RewardPibbetButton> buttonOf(int amount) const {
    for (const auto& button : panel->allButtons()) {
      if (button->money()->pibbetNum == amount) return button;
    }
    return nullptr;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<PibbetSelectingView> panel = PibbetSelectingView::create();
};

// Three per row at x 18, 117 and 217, y 57 plus 50 per row, each 75 by 40. The height is 112 plus
// 50 per extra row: three amounts give one row and 112, seven give three rows and 212, four give
// two rows and 162.
TEST_F(PibbetSelectingViewOverAScreen, AmountsGoInRowsOfThreeAndSizeThePanel) {
  struct Row {
    const char* name;
    std::vector<int> amounts;
    std::vector<CGPoint> origins;
    CGFloat height;
  };
  const std::vector<Row> rows = {
      {"seven amounts",
       {1, 2, 3, 4, 5, 6, 7},
       {{18, 57}, {117, 57}, {217, 57}, {18, 107}, {117, 107}, {217, 107}, {18, 157}},
       212},
      {"three amounts", {1, 2, 3}, {{18, 57}, {117, 57}, {217, 57}}, 112},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh panel per row, so no buttons from the previous row remain.
    auto fresh = PibbetSelectingView::create();
    fresh->setOwner(owner);
    fresh->setDelegate(owner);
    owner->amounts = moneys(row.amounts);
    ASSERT_TRUE(fresh->show());
    settle();
    ASSERT_EQ(fresh->allButtons().size(), row.origins.size());
    for (std::size_t i = 0; i < row.origins.size(); ++i) {
      EXPECT_EQ(fresh->allButtons()[i]->frame(),
                CGRectMake(row.origins[i].x, row.origins[i].y, 75, 40));
      // Each title is the amount followed by 颗.
      EXPECT_EQ(fresh->allButtons()[i]->currentTitle(), std::to_string(row.amounts[i]) + "颗");
    }
    EXPECT_EQ(fresh->mainView()->frame().size.height, row.height);
    // Slid up until its bottom meets the bottom of the owner's view.
    EXPECT_EQ(CGRectGetMaxY(fresh->mainView()->frame()), owner->view()->frame().size.height);
    fresh->dismiss();
    settle();
  }
}

// A missing owner, a missing list and an empty list all make show() return false, leave the panel
// not showing and keep it out of any view.
TEST_F(PibbetSelectingViewOverAScreen, ShowIsRefusedWithoutOwnerOrAmounts) {
  struct Row {
    const char* name;
    bool withOwner;
    std::optional<UserMoneyList> amounts;
  };
  const std::vector<Row> rows = {
      {"no owner", false, moneys({5})},
      {"no list", true, std::nullopt},
      {"an empty list", true, UserMoneyList{}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto fresh = PibbetSelectingView::create();
    if (row.withOwner) fresh->setOwner(owner);
    fresh->setDelegate(owner);
    owner->amounts = row.amounts;
    EXPECT_FALSE(fresh->show());
    EXPECT_FALSE(fresh->isShowing());
    EXPECT_EQ(fresh->superview(), nullptr);
  }
}

// With a balance of 5, the 5 is enabled in green and the 10 disabled in gray; choosing the 5 turns
// its title white.
TEST_F(PibbetSelectingViewOverAScreen, UnaffordableAmountsLookDisabledAndAreReported) {
  owner->amounts = moneys({5, 10});
  owner->balance = money(5);
  ASSERT_TRUE(panel->show());
  settle();
  EXPECT_EQ(panel->labelMyPibbet()->text(), "我的Pibbet：5");
  EXPECT_TRUE(buttonOf(5)->isMyEnabled());
  EXPECT_FALSE(buttonOf(10)->isMyEnabled());
  EXPECT_EQ(buttonOf(10)->titleColorForState(UIControlStateNormal), ColorStyle::questionViewPibbetGrayColor());
  EXPECT_EQ(buttonOf(5)->titleColorForState(UIControlStateNormal), ColorStyle::questionViewPibbetGreenColor());

  // No settle between taps: selection and refusal take effect at the tap.
  ASSERT_TRUE(UIScreenProbe::tapView(buttonOf(5)));
  EXPECT_EQ(panel->selectedButton(), buttonOf(5));
  EXPECT_EQ(buttonOf(5)->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
  // A refused tap is reported and leaves the earlier choice standing.
  ASSERT_TRUE(UIScreenProbe::tapView(buttonOf(10)));
  EXPECT_EQ(owner->invalid, std::vector<int>{10});
  EXPECT_EQ(panel->selectedButton(), buttonOf(5));

  // Confirming reports the chosen amount and takes the panel out of the view.
  ASSERT_TRUE(UIScreenProbe::tapView(panel->confirmButton()));
  settle();
  EXPECT_EQ(owner->finished, std::vector<int>{5});
  EXPECT_FALSE(panel->isShowing());
  EXPECT_EQ(panel->superview(), nullptr);
}

// With no balance given, the label shows 0 and even the smallest amount is disabled.
TEST_F(PibbetSelectingViewOverAScreen, NoBalanceCountsAsZero) {
  owner->amounts = moneys({5});
  ASSERT_TRUE(panel->show());
  EXPECT_EQ(panel->labelMyPibbet()->text(), "我的Pibbet：0");
  EXPECT_FALSE(buttonOf(5)->isMyEnabled());
}

// A preset choice of 10 is selected on show; tapping it again clears the choice, so confirm
// reports none (-1).
TEST_F(PibbetSelectingViewOverAScreen, TappingTheChosenAmountAgainLeavesNoReward) {
  owner->amounts = moneys({5, 10});
  owner->balance = money(100);
  owner->selected = money(10);
  ASSERT_TRUE(panel->show());
  settle();
  EXPECT_EQ(panel->selectedButton(), buttonOf(10));
  ASSERT_TRUE(UIScreenProbe::tapView(buttonOf(10)));
  EXPECT_EQ(panel->selectedButton(), nullptr);
  EXPECT_FALSE(buttonOf(10)->isMySelected());
  panel->confirm();
  settle();
  EXPECT_EQ(owner->finished, std::vector<int>{-1});
}

// With the same number of amounts, refresh updates the label, the enabled looks and the selection
// on the existing buttons; with four amounts instead of two it rebuilds them, giving height 162
// and the fourth button at (18, 107), the start of the second row.
TEST_F(PibbetSelectingViewOverAScreen, RefreshUpdatesLooksOrRebuildsOnAnotherCount) {
  owner->amounts = moneys({5, 10});
  owner->balance = money(5);
  ASSERT_TRUE(panel->show());
  settle();
  owner->balance = money(10);
  owner->selected = money(10);
  panel->refresh();
  EXPECT_EQ(panel->labelMyPibbet()->text(), "我的Pibbet：10");
  EXPECT_TRUE(buttonOf(10)->isMyEnabled());
  EXPECT_EQ(panel->selectedButton(), buttonOf(10));

  owner->amounts = moneys({1, 2, 3, 4});
  panel->refresh();
  ASSERT_EQ(panel->allButtons().size(), 4u);
  EXPECT_EQ(panel->mainView()->frame().size.height, 162);
  EXPECT_EQ(panel->allButtons()[3]->frame().origin, CGPointMake(18, 107));
}

// With three views already present, index 255 is past the end and is clamped to the subview count,
// so the panel becomes the last subview.
TEST_F(PibbetSelectingViewOverAScreen, GoesInAtIndex255ClampedToTheSubviewCount) {
  for (int i = 0; i < 3; ++i) owner->view()->addSubview(UIView::create());
  owner->amounts = moneys({5});
  ASSERT_TRUE(panel->show());
  EXPECT_EQ(owner->view()->subviews().back(), panel);
}

}  // namespace
}  // namespace kelvo
