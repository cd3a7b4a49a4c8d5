#include "platform/uikit/UIGestureRecognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UIPanGestureRecognizer.h"
#include "platform/uikit/UIPinchGestureRecognizer.h"
#include "platform/uikit/UIRotationGestureRecognizer.h"
#include "platform/uikit/UISwipeGestureRecognizer.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {
namespace {

using S = UIGestureRecognizerState;

// A view that records the touch calls it gets.
class TouchLog : public UIView {
 public:
  static std::shared_ptr<TouchLog> create(CGRect frame) { return make<TouchLog>(frame); }
  void touchesBegan(const UITouchSet&, UIEvent*) override { calls.push_back("began"); }
  void touchesMoved(const UITouchSet&, UIEvent*) override {
    if (calls.empty() || calls.back() != "moved") calls.push_back("moved");
  }
  void touchesEnded(const UITouchSet&, UIEvent*) override { calls.push_back("ended"); }
  void touchesCancelled(const UITouchSet&, UIEvent*) override { calls.push_back("cancelled"); }
  std::vector<std::string> calls;
};

class Delegate : public UIGestureRecognizerDelegate {
 public:
  bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return shouldBegin; }
  bool gestureRecognizer(UIGestureRecognizer&, UITouch& touch) override {
    touchedViews.push_back(touch.view());
    return shouldReceive;
  }
  bool gestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override { return simultaneous; }
  bool shouldBegin = true;
  bool shouldReceive = true;
  bool simultaneous = false;
  std::vector<std::shared_ptr<UIView>> touchedViews;
};

class GestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    root_->addSubview(view_);
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  // Records the states a recogniser's target hears.
  template <typename R>
  std::shared_ptr<R> recognizer(std::vector<S>& log) {
    auto r = R::create(nullptr, [&log](UIGestureRecognizer& g) { log.push_back(g.state()); });
    view_->addGestureRecognizer(r);
    return r;
  }

  std::shared_ptr<UIView> root_ = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<TouchLog> view_ = TouchLog::create(CGRectMake(0, 0, 320, 400));
};

TEST_F(GestureTest, ATapIsRecognisedAndCancelsTheViewsTouches) {
  std::vector<S> taps;
  recognizer<UITapGestureRecognizer>(taps);
  EXPECT_TRUE(UIEventSimulator::tapView(view_));
  EXPECT_EQ(taps, std::vector<S>{S::Recognized});
  EXPECT_EQ(view_->calls, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(GestureTest, WithoutCancellingTheViewSeesTheWholeTap) {
  std::vector<S> taps;
  recognizer<UITapGestureRecognizer>(taps)->setCancelsTouchesInView(false);
  UIEventSimulator::tapView(view_);
  EXPECT_EQ(taps, std::vector<S>{S::Recognized});
  EXPECT_EQ(view_->calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureTest, ShouldReceiveTouchFalseLeavesTheTouchToTheView) {
  std::vector<S> taps;
  auto tap = recognizer<UITapGestureRecognizer>(taps);
  auto child = UIView::create(CGRectMake(0, 0, 100, 100));
  view_->addSubview(child);
  auto delegate = std::make_shared<Delegate>();
  delegate->shouldReceive = false;
  tap->setDelegate(delegate);
  UIEventSimulator::tapAtPoint(root_, {50, 50});
  EXPECT_TRUE(taps.empty());
  // The delegate is asked with the touched subview.
  ASSERT_EQ(delegate->touchedViews.size(), 1u);
  EXPECT_EQ(delegate->touchedViews[0], child);
}

TEST_F(GestureTest, ShouldBeginFalseFailsTheRecogniser) {
  std::vector<S> taps;
  auto tap = recognizer<UITapGestureRecognizer>(taps);
  auto delegate = std::make_shared<Delegate>();
  delegate->shouldBegin = false;
  tap->setDelegate(delegate);
  UIEventSimulator::tapView(view_);
  EXPECT_TRUE(taps.empty());
  EXPECT_EQ(view_->calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureTest, ASingleTapWaitsForTheDoubleTapItRequiresToFail) {
  std::vector<S> singles, doubles;
  auto single = recognizer<UITapGestureRecognizer>(singles);
  auto twice = recognizer<UITapGestureRecognizer>(doubles);
  twice->setNumberOfTapsRequired(2);
  single->requireGestureRecognizerToFail(twice);

  UIEventSimulator::tapView(view_);
  EXPECT_TRUE(singles.empty());
  RunLoop::main().advance(UITapGestureRecognizer::kMaximumTapInterval);
  EXPECT_EQ(singles, std::vector<S>{S::Recognized});
  EXPECT_TRUE(doubles.empty());

  singles.clear();
  UIEventSimulator::tapView(view_, 2);
  RunLoop::main().advance(1);
  EXPECT_EQ(doubles, std::vector<S>{S::Recognized});
  EXPECT_TRUE(singles.empty());
}

TEST_F(GestureTest, ARequirementElsewhereDoesNotHoldTheTap) {
  std::vector<S> singles, doubles;
  auto single = recognizer<UITapGestureRecognizer>(singles);
  auto other = UIView::create(CGRectMake(0, 400, 320, 80));
  root_->addSubview(other);
  auto twice = UITapGestureRecognizer::create(nullptr, [&](UIGestureRecognizer&) { doubles.push_back(S::Ended); });
  twice->setNumberOfTapsRequired(2);
  other->addGestureRecognizer(twice);
  single->requireGestureRecognizerToFail(twice);
  UIEventSimulator::tapView(view_);
  EXPECT_EQ(singles, std::vector<S>{S::Recognized});
}

TEST_F(GestureTest, AButtonsActionWinsOverASuperviewsTap) {
  std::vector<S> taps;
  recognizer<UITapGestureRecognizer>(taps);
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(10, 10, 80, 40));
  view_->addSubview(button);
  int pressed = 0;
  button->addTarget(nullptr, [&](UIControl&, UIEvent*) { ++pressed; }, UIControlEventTouchUpInside);
  EXPECT_TRUE(UIEventSimulator::tapView(button));
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(taps.empty());
  // Outside the button the tap is the recogniser's.
  UIEventSimulator::tapAtPoint(root_, {200, 200});
  EXPECT_EQ(taps, std::vector<S>{S::Recognized});
}

TEST_F(GestureTest, ADisabledRecogniserSeesNothing) {
  std::vector<S> taps;
  recognizer<UITapGestureRecognizer>(taps)->setEnabled(false);
  UIEventSimulator::tapView(view_);
  EXPECT_TRUE(taps.empty());
  EXPECT_EQ(view_->calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureTest, LongPressBeginsWhenHeldLongEnough) {
  std::vector<S> presses;
  recognizer<UILongPressGestureRecognizer>(presses);
  UIEventSimulator::longPress(root_, {100, 100}, 0.3);
  EXPECT_TRUE(presses.empty());
  UIEventSimulator::longPress(root_, {100, 100}, 0.6);
  EXPECT_EQ(presses, (std::vector<S>{S::Began, S::Ended}));
}

TEST_F(GestureTest, PanReportsItsTranslation) {
  std::vector<S> states;
  auto pan = recognizer<UIPanGestureRecognizer>(states);
  CGPoint translation{};
  pan->addTarget(nullptr, [&](UIGestureRecognizer& g) {
    translation = static_cast<UIPanGestureRecognizer&>(g).translationInView(view_);
  });
  UIEventSimulator::drag(root_, {100, 100}, {100, 250}, 0.5, 10);
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ(states.front(), S::Began);
  EXPECT_EQ(states[1], S::Changed);
  EXPECT_EQ(states.back(), S::Ended);
  EXPECT_NEAR(translation.x, 0, 1e-9);
  EXPECT_NEAR(translation.y, 150, 1e-9);
  // The pan took the touches from the view.
  EXPECT_EQ(view_->calls, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(GestureTest, SwipeRecognisesOnlyItsDirection) {
  std::vector<S> lefts;
  auto left = recognizer<UISwipeGestureRecognizer>(lefts);
  left->setDirection(UISwipeGestureRecognizerDirectionLeft);
  UIEventSimulator::swipe(root_, {100, 100}, {250, 100});
  EXPECT_TRUE(lefts.empty());
  UIEventSimulator::swipe(root_, {250, 100}, {100, 110});
  EXPECT_EQ(lefts, std::vector<S>{S::Recognized});
}

TEST_F(GestureTest, OnlyOneRecogniserWinsUnlessSimultaneousIsAllowed) {
  std::vector<S> pans, swipes;
  auto pan = recognizer<UIPanGestureRecognizer>(pans);
  auto swipe = recognizer<UISwipeGestureRecognizer>(swipes);
  UIEventSimulator::swipe(root_, {50, 100}, {250, 100});
  EXPECT_FALSE(pans.empty());
  EXPECT_TRUE(swipes.empty());

  pans.clear();
  auto delegate = std::make_shared<Delegate>();
  delegate->simultaneous = true;
  swipe->setDelegate(delegate);
  UIEventSimulator::swipe(root_, {50, 100}, {250, 100});
  EXPECT_FALSE(pans.empty());
  EXPECT_EQ(swipes, std::vector<S>{S::Recognized});
}

TEST_F(GestureTest, PinchAndRotationMeasureTheTwoFingers) {
  std::vector<S> pinches, rotations;
  auto pinch = recognizer<UIPinchGestureRecognizer>(pinches);
  CGFloat scale = 0;
  pinch->addTarget(nullptr, [&](UIGestureRecognizer&) { scale = pinch->scale(); });
  UIEventSimulator::pinch(root_, {160, 200}, 100, 200);
  EXPECT_EQ(pinches.front(), S::Began);
  EXPECT_EQ(pinches.back(), S::Ended);
  EXPECT_NEAR(scale, 2, 1e-9);

  view_->removeGestureRecognizer(pinch);
  auto rotation = recognizer<UIRotationGestureRecognizer>(rotations);
  CGFloat angle = 0;
  rotation->addTarget(nullptr, [&](UIGestureRecognizer&) { angle = rotation->rotation(); });
  UIEventSimulator::rotate(root_, {160, 200}, 50, 0.5);
  EXPECT_EQ(rotations.back(), S::Ended);
  EXPECT_NEAR(angle, 0.5, 1e-9);
}

}  // namespace
}  // namespace kelvo
