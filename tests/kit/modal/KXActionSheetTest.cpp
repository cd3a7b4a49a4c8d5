/*
 * Checks an action sheet that slides a panel of buttons up from the bottom of a view, reports the
 * chosen button to a delegate, slides away, and then takes itself out of the view. A recording
 * delegate logs each callback with its index and a time, rounded to hundredths, counted from a
 * moment the test sets, so order and timing compare as plain lists. The fixture pushes a screen
 * onto a navigation controller in a key window. showSheet shows a sheet over that screen's view
 * and keeps only a weak hold, so the sheet lives as long as the view holds it. Time moves only on
 * the manual clock.
 */
#include "kit/modal/KXActionSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/modal/KXActionSheetDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"

namespace kelvo {
namespace {
namespace kx_action_sheet_test {

// One callback: its kind, the index it was given, and when it came relative to since; defaulted
// equality lets whole lists compare.
struct Event {
  std::string what;
  std::int64_t index;
  double at;  // seconds after the choice
  bool operator==(const Event&) const = default;
};

// Lets gtest print an event readably when a list comparison fails.
void PrintTo(const Event& e, std::ostream* os) { *os << "{" << e.what << " " << e.index << " at " << e.at << "}"; }

class RecordingDelegate : public KXActionSheetDelegate {
 public:
  void kxActionSheetClickedButtonAtIndex(KXActionSheet&, std::int64_t index) override { record("clicked", index); }
  void kxActionSheetWillDismissWithButtonAtIndex(KXActionSheet&, std::int64_t index) override {
    record("will", index);
  }
  void kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t index) override {
    record("did", index);
    // Shows whether removal from the view waits until after this call.
    stillInViewAtDid = sheet.superview() != nullptr;
  }
  void record(const char* what, std::int64_t index) {
    // Whole hundredths of a second, so that sums of clock steps compare.
    const double at = std::round((systemClock().now() - since) * 100) / 100;
    events.push_back({what, index, at});
  }
  // The moment times count from; tests set it to when the tap's touch goes up.
  double since = 0;
  std::vector<Event> events;
  bool stillInViewAtDid = false;
};

class KXActionSheetOverAScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerShellBase();
    nav = BaseNavigationViewController::create(home);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    nav->pushViewController(screen, false);
    // One second lets whatever the setup started finish before a test begins.
    advance(1);
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  // A sheet shown over the screen and slid in; the caller keeps no hold.
  std::weak_ptr<KXActionSheet> showSheet(std::vector<std::string> others) {
    auto sheet = KXActionSheet::initWithTitle("更多", delegate, "取消", std::move(others));
    sheet->showInView(screen->view());
    // 0.25 s covers the 0.2 s slide in.
    advance(0.25);
    return sheet;
  }
  // Searches only the panel's direct subviews; cancel has tag 0 and the others count from 1, so
  // tag 2 is the second other button.
  std::shared_ptr<UIButton> buttonWithTag(const std::shared_ptr<KXActionSheet>& sheet, std::int64_t tag) {
    for (const auto& view : sheet->contentView()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(view);
      if (button && button->tag() == tag) return button;
    }
    return nullptr;
  }

  std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseViewController> screen = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseNavigationViewController> nav;
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(KXActionSheetOverAScreen, LaysOutARowPerButtonUnderAnOptionalTitle) {
  struct Row {
    const char* name;
    std::string title;
    std::vector<std::string> others;
    CGFloat top;  // of the first button in the panel
  };
  const std::vector<Row> rows = {
      {"no title, only cancel", "", {}, 20},
      {"title, only cancel", "举报", {}, 55},
      {"no title, one other", "", {"收藏"}, 20},
      {"title, two others", "更多", {"收藏", "举报"}, 55},
      {"title, three others", "更多", {"复制", "收藏", "举报"}, 55},
  };
  // A plain view with no screen behind it: the sheet still works.
  auto plainWindow = UIWindow::create();
  auto plain = UIView::create(CGRectMake(0, 0, 320, 568));
  plainWindow->addSubview(plain);
  plainWindow->makeKeyAndVisible();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto sheet = KXActionSheet::initWithTitle(row.title, delegate, "取消", row.others);
    const auto n = static_cast<CGFloat>(row.others.size());
    // The first button's top plus 51 points per row, others and cancel: for two others under a
    // title, 55 + 51 × 3 = 208, so the panel starts at 568 − 208 = 360.
    const CGFloat height = row.top + 51 * (n + 1);
    EXPECT_EQ(sheet->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(sheet->arguments(), row.others);
    EXPECT_EQ(sheet->originFrame(), CGRectMake(0, 568 - height, 320, height));

    sheet->showInView(plain);
    // It starts just below the bottom edge and slides up in 0.2 s.
    EXPECT_EQ(sheet->contentView()->frame(), CGRectMake(0, 568 - height, 320, height));
    auto slide = std::dynamic_pointer_cast<CABasicAnimation>(sheet->contentView()->layer()->animationForKey("position"));
    ASSERT_NE(slide, nullptr);
    // The slide starts with the panel's centre half its height below the bottom edge: 568 + 104 =
    // 672 for that row.
    EXPECT_EQ(slide->fromValue(), CAAnimationValue{CGPointMake(160, 568 + height / 2)});
    EXPECT_EQ(slide->duration(), 0.2);
    // The panel takes no touches while it slides in.
    EXPECT_FALSE(sheet->contentView()->isUserInteractionEnabled());
    advance(0.25);
    EXPECT_TRUE(sheet->contentView()->isUserInteractionEnabled());

    const auto& parts = sheet->contentView()->subviews();
    // Background, line and title label come first, then one button per other, with cancel last.
    ASSERT_EQ(parts.size(), 3 + row.others.size() + 1);
    EXPECT_EQ(parts[0]->frame(), CGRectMake(0, 0, 320, height));  // the background
    EXPECT_EQ(parts[1]->frame(), CGRectMake(25, 45, 270, 1));      // the line, title or not
    auto title = std::dynamic_pointer_cast<UILabel>(parts[2]);
    ASSERT_NE(title, nullptr);
    // The title label keeps this frame even when the title is empty.
    EXPECT_EQ(title->frame(), CGRectMake(120, 10, 80, 30));
    EXPECT_EQ(title->text(), row.title);
    for (std::size_t i = 0; i <= row.others.size(); ++i) {
      auto button = std::dynamic_pointer_cast<UIButton>(parts[3 + i]);
      ASSERT_NE(button, nullptr);
      const bool cancel = i == row.others.size();
      EXPECT_EQ(button->frame(), CGRectMake(20, row.top + 51 * static_cast<CGFloat>(i), 280, 41));
      EXPECT_EQ(button->tag(), cancel ? 0 : static_cast<std::int64_t>(i) + 1);
      EXPECT_EQ(button->currentTitle(), cancel ? "取消" : row.others[i]);
    }
    // Dismissing and waiting out the slide clears the view for the next row.
    sheet->dismiss();
    advance(0.25);
    EXPECT_EQ(sheet->superview(), nullptr);
  }
}

TEST_F(KXActionSheetOverAScreen, AButtonIsReportedAtOnceAndTheSheetGoneAfterItsSlide) {
  auto weak = showSheet({"收藏", "举报"});
  ASSERT_FALSE(weak.expired()) << "the screen's view holds it";
  auto report = buttonWithTag(weak.lock(), 2);
  ASSERT_NE(report, nullptr);
  // The tap's touch goes up one clock step after it went down.
  delegate->since = systemClock().now() + UIEventSimulator::kStepInterval;
  ASSERT_TRUE(UIScreenProbe::tapView(report));
  report.reset();
  advance(0.3);
  // clicked and will come together at touch up; did comes 0.2 s later, after the slide away.
  EXPECT_EQ(delegate->events, (std::vector<Event>{{"clicked", 2, 0}, {"will", 2, 0}, {"did", 2, 0.2}}));
  EXPECT_TRUE(delegate->stillInViewAtDid);
  EXPECT_TRUE(weak.expired()) << "removed from the view after the slide";
}

TEST_F(KXActionSheetOverAScreen, OnlyATapOutsideThePanelClosesItAsCancel) {
  auto weak = showSheet({"收藏"});
  auto sheet = weak.lock();
  ASSERT_NE(sheet, nullptr);
  // On the panel, between the title and the first button: nothing.
  UIScreenProbe::tapAtScreenPoint(CGPointMake(300, sheet->originFrame().origin.y + 50));
  advance(0.5);
  EXPECT_TRUE(delegate->events.empty());
  EXPECT_NE(sheet->superview(), nullptr);

  delegate->since = systemClock().now() + UIEventSimulator::kStepInterval;
  // A tap at y 100, above the panel, closes it as cancel with index 0 and no clicked call.
  UIScreenProbe::tapAtScreenPoint(CGPointMake(160, 100));
  // A second tap while it slides away changes nothing.
  UIScreenProbe::tapAtScreenPoint(CGPointMake(160, 100));
  advance(0.5);
  EXPECT_EQ(delegate->events, (std::vector<Event>{{"will", 0, 0}, {"did", 0, 0.2}}));
  EXPECT_EQ(sheet->superview(), nullptr);
}

TEST_F(KXActionSheetOverAScreen, SwipeBackIsAsItWasOnceTheSheetHasGone) {
  for (bool before : {true, false}) {
    SCOPED_TRACE(before ? "on before" : "off before");
    screen->setSwipingReturnEnabled(before);
    auto sheet = showSheet({"收藏"}).lock();
    ASSERT_NE(sheet, nullptr);
    // Showing the sheet turns swipe back off, whatever it was before.
    EXPECT_FALSE(screen->isSwipingReturnEnabled());
    sheet->dismiss();
    EXPECT_FALSE(screen->isSwipingReturnEnabled()) << "still off while it slides away";
    advance(0.25);
    // Once the slide away ends, the earlier setting, on or off, returns.
    EXPECT_EQ(screen->isSwipingReturnEnabled(), before);
  }
  // And swiping really works again afterwards.
  screen->setSwipingReturnEnabled(true);
  auto sheet = showSheet({}).lock();
  sheet->dismiss();
  sheet.reset();
  advance(0.25);
  // The swipe must actually pop back to the home screen.
  ASSERT_TRUE(UIScreenProbe::swipeBack(nav, true));
  EXPECT_EQ(nav->topViewController(), home);
}

}  // namespace kx_action_sheet_test
}  // namespace
}  // namespace kelvo
