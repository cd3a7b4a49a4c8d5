#include "platform/uikit/UIControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UISegmentedControl.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {
namespace {

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  // Logs every control event `control` sends, by name.
  void logEvents(const std::shared_ptr<UIControl>& control) {
    const std::vector<std::pair<std::uint32_t, std::string>> names = {
        {UIControlEventTouchDown, "down"},           {UIControlEventTouchUpInside, "upInside"},
        {UIControlEventTouchUpOutside, "upOutside"}, {UIControlEventTouchCancel, "cancel"},
        {UIControlEventValueChanged, "changed"},
    };
    for (const auto& [event, name] : names) {
      control->addTarget(this, [this, name = name](UIControl& c, UIEvent*) {
        events_.push_back(name + (c.isHighlighted() ? "+hl" : ""));
      }, event);
    }
  }

  std::shared_ptr<UIView> root_ = UIView::create(CGRectMake(0, 0, 320, 480));
  std::vector<std::string> events_;
};

TEST_F(ControlTest, ATapSendsDownThenUpInsideWhileHighlighted) {
  auto button = UIButton::create(CGRectMake(10, 10, 100, 44));
  root_->addSubview(button);
  logEvents(button);
  EXPECT_TRUE(UIEventSimulator::tapView(button));
  EXPECT_EQ(events_, (std::vector<std::string>{"down+hl", "upInside"}));
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlTest, ReleasingFarOutsideSendsUpOutside) {
  auto button = UIButton::create(CGRectMake(10, 10, 100, 44));
  root_->addSubview(button);
  logEvents(button);
  // Within 70 points of the edge still counts as inside.
  UIEventSimulator::drag(root_, {50, 30}, {50, 120});
  UIEventSimulator::drag(root_, {50, 30}, {50, 200});
  EXPECT_EQ(events_, (std::vector<std::string>{"down+hl", "upInside", "down+hl", "upOutside"}));
}

TEST_F(ControlTest, ActionsRunInOrderAndCanBeRemovedPerTarget) {
  auto control = UIControl::create(CGRectMake(0, 0, 10, 10));
  std::vector<std::string> order;
  int a = 0, b = 0;
  control->addTarget(&a, [&](UIControl&, UIEvent*) { order.push_back("a"); }, UIControlEventTouchUpInside);
  control->addTarget(&b, [&](UIControl&, UIEvent*) { order.push_back("b"); },
                     UIControlEventTouchUpInside | UIControlEventValueChanged);
  control->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  control->removeTarget(&b, UIControlEventTouchUpInside);
  control->sendActionsForControlEvents(UIControlEventTouchUpInside | UIControlEventValueChanged);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b"}));
  control->removeTarget(nullptr, UIControlEventAllEvents);
  EXPECT_EQ(control->allControlEvents(), 0u);
}

class Screen : public std::enable_shared_from_this<Screen> {
 public:
  void pressed(UIControl&) { ++presses; }
  int presses = 0;
};

TEST_F(ControlTest, AMemberTargetThatIsGoneIsSkipped) {
  auto control = UIControl::create();
  auto screen = std::make_shared<Screen>();
  control->addTarget(screen, &Screen::pressed, UIControlEventTouchUpInside);
  control->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(screen->presses, 1);
  screen.reset();
  control->sendActionsForControlEvents(UIControlEventTouchUpInside);  // must not crash
}

TEST_F(ControlTest, ADisabledControlLetsTouchesThroughButCodeCanStillSend) {
  auto behind = UIButton::create(CGRectMake(0, 0, 200, 200));
  auto front = UIButton::create(CGRectMake(10, 10, 100, 44));
  root_->addSubview(behind);
  root_->addSubview(front);
  int behindPresses = 0, frontPresses = 0;
  behind->addTarget(nullptr, [&](UIControl&, UIEvent*) { ++behindPresses; }, UIControlEventTouchUpInside);
  front->addTarget(nullptr, [&](UIControl&, UIEvent*) { ++frontPresses; }, UIControlEventTouchUpInside);
  front->setEnabled(false);
  EXPECT_FALSE(UIEventSimulator::tapView(front));
  EXPECT_EQ(frontPresses, 0);
  EXPECT_EQ(behindPresses, 1);
  front->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(frontPresses, 1);
}

TEST_F(ControlTest, AnExclusiveTouchButtonKeepsOtherButtonsFromATouch) {
  auto first = UIButton::create(CGRectMake(0, 0, 100, 40));
  auto second = UIButton::create(CGRectMake(0, 100, 100, 40));
  root_->addSubview(first);
  root_->addSubview(second);
  int downs = 0;
  second->addTarget(nullptr, [&](UIControl&, UIEvent*) { ++downs; }, UIControlEventTouchDown);
  first->setExclusiveTouch(true);
  auto a = UIEventSimulator::touchDown(root_, {50, 20});
  auto b = UIEventSimulator::touchDown(root_, {50, 120});
  EXPECT_EQ(b->view(), nullptr);
  UIEventSimulator::touchUp({a, b});
  EXPECT_EQ(downs, 0);
  // Without the flag both go down together.
  first->setExclusiveTouch(false);
  a = UIEventSimulator::touchDown(root_, {50, 20});
  b = UIEventSimulator::touchDown(root_, {50, 120});
  UIEventSimulator::touchUp({a, b});
  EXPECT_EQ(downs, 1);
}

TEST_F(ControlTest, ASwitchFlipsOnATapOnly) {
  auto toggle = UISwitch::create(CGRectMake(0, 0, 200, 200));
  root_->addSubview(toggle);
  EXPECT_EQ(toggle->frame().size, UISwitch::kSize);
  logEvents(toggle);
  toggle->setOn(true);
  EXPECT_TRUE(events_.empty());
  UIEventSimulator::tapView(toggle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(events_, (std::vector<std::string>{"down+hl", "changed", "upInside"}));
}

TEST_F(ControlTest, ASliderFollowsTheTouchAcrossItsTrackWithinItsRange) {
  auto slider = UISlider::create(CGRectMake(20, 0, 200, 30));
  root_->addSubview(slider);
  logEvents(slider);
  slider->setValue(3);
  EXPECT_EQ(slider->value(), 1) << "clamped to the maximum";
  EXPECT_TRUE(events_.empty()) << "code sends nothing";

  auto touch = UIEventSimulator::touchDown(root_, {70, 15});  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  UIEventSimulator::touchMove({{touch, {400, 15}}});  // past the end, far outside
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  UIEventSimulator::touchUp({touch});
  EXPECT_EQ(events_, (std::vector<std::string>{"down+hl", "changed+hl", "changed", "upOutside"}));

  // Not continuous: one change, at the end.
  events_.clear();
  slider->setContinuous(false);
  touch = UIEventSimulator::touchDown(root_, {120, 15});
  UIEventSimulator::touchMove({{touch, {170, 15}}});
  UIEventSimulator::touchUp({touch});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "changed"), 1);
}

TEST_F(ControlTest, ASegmentedControlSelectsTheTappedSegment) {
  auto segments = UISegmentedControl::create({"A", "B", "C"});
  segments->setFrame(CGRectMake(0, 0, 300, 29));
  root_->addSubview(segments);
  logEvents(segments);
  segments->setEnabled(false, 2);
  UIEventSimulator::tapAtPoint(root_, {150, 10});  // the middle third
  EXPECT_EQ(segments->selectedSegmentIndex(), 1);
  UIEventSimulator::tapAtPoint(root_, {150, 10});  // again: no change
  UIEventSimulator::tapAtPoint(root_, {250, 10});  // disabled segment
  EXPECT_EQ(segments->selectedSegmentIndex(), 1);
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "changed"), 1);
}

TEST_F(ControlTest, APageControlStepsTowardsTheTappedSide) {
  auto pages = UIPageControl::create(CGRectMake(0, 0, 200, 37));
  root_->addSubview(pages);
  pages->setNumberOfPages(3);
  logEvents(pages);
  UIEventSimulator::tapAtPoint(root_, {20, 10});  // already on the first page
  EXPECT_EQ(pages->currentPage(), 0);
  UIEventSimulator::tapAtPoint(root_, {180, 10});
  UIEventSimulator::tapAtPoint(root_, {180, 10});
  UIEventSimulator::tapAtPoint(root_, {180, 10});  // already on the last
  EXPECT_EQ(pages->currentPage(), 2);
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "changed"), 2);
}

}  // namespace
}  // namespace kelvo
