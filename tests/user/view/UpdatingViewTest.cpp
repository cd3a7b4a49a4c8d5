#include "user/view/UpdatingView.h"

#include <gtest/gtest.h>

#include <memory>

#include "PictureAngle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/UIImageView.h"

namespace kelvo {
namespace {
namespace updating_view_test {

constexpr const char* kSpinKey = "autor_rotation_animation";

using testing::angleOf;

class UpdatingViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    owner->addSubview(view);
    view->setOriginalFrame(kResting);
    view->setMaxOffset(87);
  }
  // The layers' stop notices of removed animations come on the next turn.
  void TearDown() override { advance(0); }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  std::shared_ptr<CALayer> picture() const { return view->rotationView()->layer(); }

  static constexpr CGRect kResting{{280, -30}, {30, 30}};
  std::shared_ptr<UIView> owner = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UpdatingView> view = UpdatingView::create(kResting);
};

TEST_F(UpdatingViewTest, FollowsTheDragDownToMaxOffsetAndTurnsWithItsDirection) {
  // Each step turns by 0.1 radian: down (the offset falling) one way, back
  // up the other, and the top keeps turning while it is held at maxOffset.
  struct Step {
    const char* name;
    double offset;
    double top;
    double angle;
  };
  const Step steps[] = {
      {"pull 20", -20, -10, -0.1},
      {"pull 80", -80, 50, -0.2},
      {"pull past maxOffset", -200, 87, -0.3},
      {"deeper still", -260, 87, -0.4},
      {"drag back", -100, 70, -0.3},
      {"back to rest", 0, -30, -0.2},
      {"same offset again counts as forward", 0, -30, -0.1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    view->startScrollAnimateWithOffset(step.offset);
    EXPECT_DOUBLE_EQ(view->frame().origin.y, step.top);
    EXPECT_EQ(view->frame().origin.x, 280);
    EXPECT_EQ(view->frame().size, kResting.size);
    EXPECT_NEAR(angleOf(*view->rotationView()), step.angle, 1e-9);
    EXPECT_EQ(view->last_position(), step.offset);
  }
}

TEST_F(UpdatingViewTest, SpinsThreeTurnsEveryTwoSecondsUntilRemoved) {
  view->loadingAnimate();
  view->setIs_updating(true);
  advance(3600);
  auto spin = std::dynamic_pointer_cast<CABasicAnimation>(picture()->animationForKey(kSpinKey));
  ASSERT_NE(spin, nullptr) << "still spinning an hour later";
  EXPECT_EQ(spin->keyPath(), "transform.rotation.z");
  EXPECT_EQ(std::get<double>(spin->byValue()), 18.849556);
  EXPECT_EQ(spin->duration(), 2.0);
  EXPECT_TRUE(spin->isCumulative());
  EXPECT_EQ(spin->timingFunction(), kCAMediaTimingFunctionLinear);
  EXPECT_EQ(spin->fillMode(), kCAFillModeBoth);

  view->finishedAnimate(true);
  EXPECT_EQ(view->frame(), kResting);
  EXPECT_EQ(picture()->animationForKey(kSpinKey), nullptr);
  EXPECT_FALSE(view->is_updating());
}

TEST_F(UpdatingViewTest, AnimatedFinishFreezesThePictureSlidesBackAndResumesWhereItStopped) {
  view->startScrollAnimateWithOffset(-200);
  view->loadingAnimate();
  view->setIs_updating(true);
  advance(1.3);
  const double frozenAt = picture()->localTime();

  view->finishedAnimate(false);
  advance(0.6);
  EXPECT_EQ(picture()->localTime(), frozenAt) << "the picture stops where it is";
  ASSERT_NE(picture()->animationForKey(kSpinKey), nullptr);
  EXPECT_TRUE(view->is_updating()) << "until the slide back is over";

  advance(0.4);
  EXPECT_EQ(view->frame(), kResting);
  EXPECT_EQ(picture()->animationForKey(kSpinKey), nullptr);
  EXPECT_FALSE(view->is_updating());
  EXPECT_NEAR(picture()->localTime(), frozenAt, 1e-6) << "its clock carries on from the pause";
  advance(1);
  EXPECT_NEAR(picture()->localTime(), frozenAt + 1, 1e-6);
}

TEST_F(UpdatingViewTest, TwoAnimatedFinishesInARowEndAtRestUnspun) {
  view->startScrollAnimateWithOffset(-200);
  view->loadingAnimate();
  view->setIs_updating(true);
  advance(0.5);
  view->finishedAnimate(false);
  advance(0.5);
  view->finishedAnimate(false);
  advance(1.5);
  EXPECT_EQ(view->frame(), kResting);
  EXPECT_EQ(picture()->animationForKey(kSpinKey), nullptr);
  EXPECT_EQ(picture()->speed(), 1.0) << "not left frozen";
  EXPECT_FALSE(view->is_updating());
}

TEST_F(UpdatingViewTest, FinishingAViewThatNeverSpunOnlyMovesItBack) {
  view->startScrollAnimateWithOffset(-50);
  const double angle = angleOf(*view->rotationView());
  view->setIs_updating(true);
  view->finishedAnimate(false);
  advance(1.0);
  EXPECT_EQ(view->frame(), kResting);
  EXPECT_FALSE(view->is_updating());
  EXPECT_TRUE(picture()->animationKeys().empty());
  EXPECT_EQ(picture()->speed(), 1.0);
  EXPECT_NEAR(angleOf(*view->rotationView()), angle, 1e-9) << "the picture keeps the angle the drag left";
}

}  // namespace updating_view_test
}  // namespace
}  // namespace kelvo
