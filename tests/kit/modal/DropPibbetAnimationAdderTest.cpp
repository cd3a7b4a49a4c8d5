/*
 * Checks a full-screen scene in an alert-level window where coins fall, a sparkle follows, a
 * caption fades in, and the scene then closes and lets itself go. Tests start it through start,
 * which keeps only a weak hold, so a lock that succeeds or a pointer that expires shows how long
 * the scene keeps itself alive. A manual clock, moved through the main run loop, times each step:
 * the sparkle from 0.8 s, the caption from 1.0 s, and the window gone at about 3.3 s. Tracking
 * mode holds the timed steps back until the default mode returns.
 */
#include "kit/modal/DropPibbetAnimationAdder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

class DropPibbetScene : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }
  void TearDown() override {
    // A test may leave tracking mode on, which would hold back timed steps in the tests after it.
    RunLoop::main().setMode(RunLoopMode::Default);
    UIEventSimulator::resetForTesting();
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  // Counts shown alert-level windows across the application; 0 after a close means the scene's
  // window was hidden or released.
  static std::size_t alertWindows() {
    std::size_t count = 0;
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      if (window->windowLevel() == UIWindowLevelAlert && !window->isHidden()) ++count;
    }
    return count;
  }
  // Starts a scene the way the answer screens do: made, started, let go.
  static std::weak_ptr<DropPibbetAnimationAdder> start(const std::string& text) {
    auto adder = DropPibbetAnimationAdder::create();
    adder->startDropPibbetWithBottomText(text);
    return adder;
  }
  // False when nothing, or something other than a basic animation, sits under the opacity key.
  static bool captionFadingIn(const std::shared_ptr<DropPibbetAnimationAdder>& adder) {
    auto fade = std::dynamic_pointer_cast<CABasicAnimation>(adder->labelContent()->layer()->animationForKey("opacity"));
    return fade && fade->toValue() == CAAnimationValue{1.0};
  }
};

TEST_F(DropPibbetScene, BuildsTheSceneOverTheWholeScreen) {
  auto weak = start("获得 5 金币");
  auto adder = weak.lock();
  ASSERT_NE(adder, nullptr);
  ASSERT_NE(adder->window(), nullptr);
  EXPECT_EQ(adder->window()->windowLevel(), UIWindowLevelAlert);
  EXPECT_TRUE(adder->window()->isKeyWindow());
  auto backdrop = adder->contextView();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->frame(), CGRectMake(0, 0, 320, 568));
  EXPECT_EQ(backdrop->backgroundColor(), UIColor::colorWithWhite(0, 0.6));
  // Coins 80 points above the middle, the sparkle over them, the caption
  // 15 points below them.
  EXPECT_EQ(adder->imageViewPibbet()->frame(), CGRectMake(102.5, 157, 115, 94));
  EXPECT_EQ(adder->imageViewBling()->frame(), CGRectMake(105, 202, 110, 49));
  EXPECT_EQ(adder->labelContent()->frame(), CGRectMake(105, 256, 110, 20));
  EXPECT_EQ(backdrop->subviews(),
            (std::vector<std::shared_ptr<UIView>>{adder->imageViewPibbet(), adder->imageViewBling(),
                                                  adder->labelContent()}));
  EXPECT_EQ(adder->labelContent()->text(), "获得 5 金币");
  EXPECT_EQ(adder->labelContent()->alpha(), 0);
  EXPECT_EQ(DropPibbetAnimationAdder::dropPibbetImages().size(), 25u);
  EXPECT_EQ(DropPibbetAnimationAdder::blingImages().size(), 20u);
  // Drops the test's hold and runs past the close, so the scene's window does not outlast the
  // test.
  adder.reset();
  advance(4);
}

TEST_F(DropPibbetScene, CoinsThenSparkleThenCaptionThenItFadesAwayByItself) {
  auto weak = start("获得 5 金币");
  {
    auto adder = weak.lock();
    ASSERT_NE(adder, nullptr);
    auto coins = adder->imageViewPibbet();
    EXPECT_TRUE(coins->isAnimating());
    EXPECT_EQ(coins->animationImages().size(), 25u);
    EXPECT_EQ(coins->animationDuration(), 1.0);
    EXPECT_EQ(coins->animationRepeatCount(), 1);
    EXPECT_EQ(coins->image()->name(), "animation_drop_pibbet_25");

    advance(0.79);
    EXPECT_FALSE(adder->imageViewBling()->isAnimating());
    // 0.79 and 0.81 s bracket the sparkle's start at 0.8 s.
    advance(0.02);
    EXPECT_TRUE(adder->imageViewBling()->isAnimating());
    EXPECT_EQ(adder->imageViewBling()->animationImages().size(), 20u);
    EXPECT_EQ(adder->imageViewBling()->animationDuration(), 0.8);
    EXPECT_EQ(adder->imageViewBling()->animationRepeatCount(), 0);
    EXPECT_FALSE(captionFadingIn(adder));
    // At 1.01 s the caption fade has begun, 0.2 s after the sparkle.
    advance(0.2);
    EXPECT_TRUE(captionFadingIn(adder));
    EXPECT_FALSE(coins->isAnimating()) << "the coins fall once";
  }
  advance(2.2);  // 3.21 s from the start
  EXPECT_EQ(alertWindows(), 1u);
  advance(0.1);
  // 3.21 and 3.31 s bracket the close: the caption starts at 1.0 s, and 0.8 + 0.5 + 1.0 s later
  // the scene ends at 3.3 s.
  EXPECT_EQ(alertWindows(), 0u);
  EXPECT_TRUE(weak.expired());
}

TEST_F(DropPibbetScene, WithoutATextTheCaptionStaysInvisibleAndTheSceneStillCloses) {
  auto weak = start("");
  advance(1.5);
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(weak.lock()->labelContent()->alpha(), 0);
  // Empty text keeps the same timing: the window is shown at 3.25 s and gone by 3.35 s.
  advance(1.75);
  EXPECT_EQ(alertWindows(), 1u);
  advance(0.1);
  EXPECT_EQ(alertWindows(), 0u);
  EXPECT_TRUE(weak.expired());
}

TEST_F(DropPibbetScene, AnInterruptedCaptionStillClosesAndTouchesReachTheScreenAgain) {
  int taps = 0;
  auto screen = UIWindow::create();
  auto button = UIButton::create(CGRectMake(100, 400, 120, 44));
  button->setTitle("继续", UIControlStateNormal);
  button->addTarget(this, [&](UIControl&, UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
  screen->addSubview(button);
  screen->makeKeyAndVisible();

  auto weak = start("获得 5 金币");
  advance(1.2);
  // The scene covers the screen and takes the touch.
  EXPECT_FALSE(UIScreenProbe::tapView(button));
  EXPECT_EQ(taps, 0);
  ASSERT_FALSE(weak.expired());
  // Cutting the caption's fade at 1.2 s starts the close early: the backdrop fade is already under
  // way at 1.8 s, when a full caption fade would only just be ending.
  weak.lock()->labelContent()->layer()->removeAllAnimations();

  // The scene closes as usual: half a second later its backdrop fades out.
  advance(0.6);
  {
    auto adder = weak.lock();
    ASSERT_NE(adder, nullptr);
    ASSERT_NE(adder->contextView(), nullptr);
    auto fade = std::dynamic_pointer_cast<CABasicAnimation>(adder->contextView()->layer()->animationForKey("opacity"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->toValue(), CAAnimationValue{0.0});
  }
  advance(1.0);
  EXPECT_EQ(alertWindows(), 0u);
  EXPECT_TRUE(weak.expired());
  // With the scene's window gone, the same tap now reaches the button.
  EXPECT_TRUE(UIScreenProbe::tapView(button));
  EXPECT_EQ(taps, 1);
}

TEST_F(DropPibbetScene, TheLaterStepsWaitWhileAScrollTracks) {
  auto weak = start("获得 5 金币");
  advance(0.5);
  // Tracking from 0.5 s holds back the sparkle and caption steps due at 0.8 and 1.0 s.
  RunLoop::main().setMode(RunLoopMode::Tracking);
  advance(1.0);
  auto adder = weak.lock();
  ASSERT_NE(adder, nullptr);
  EXPECT_FALSE(adder->imageViewBling()->isAnimating());
  EXPECT_FALSE(captionFadingIn(adder));

  RunLoop::main().setMode(RunLoopMode::Default);
  // Advancing by zero, back in default mode, runs the steps that fell due while tracking.
  advance(0);
  EXPECT_TRUE(adder->imageViewBling()->isAnimating());
  EXPECT_TRUE(captionFadingIn(adder));
  adder.reset();
  // The close follows from the late caption: 0.8 + 0.5 + 1.0 s.
  advance(2.25);
  // Shown at 3.75 s and gone by 3.85 s: the caption started late, at 1.5 s, so the close ends at
  // 3.8 s.
  EXPECT_EQ(alertWindows(), 1u);
  advance(0.1);
  EXPECT_EQ(alertWindows(), 0u);
}

}  // namespace
}  // namespace kelvo
