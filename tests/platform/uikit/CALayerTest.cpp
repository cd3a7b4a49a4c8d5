/*
 * Exercises CALayer animations, implicit animations inside CATransaction,
 * CATransform3DMakeRotation and the geometry a view shares with its layer. Time comes from a
 * manual clock: advance() turns the main run loop forward by the given seconds, and delegate
 * callbacks arrive during those turns. Tests therefore assert on RecordingDelegate's counts only
 * after advancing. The animation fixture gives each test a fresh layer and delegate.
 */
#include "platform/uikit/CALayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CAAnimationGroup.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CATransaction.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

// One animationDidStop call: the animation passed in and whether it ran to its end.
struct Stop {
  std::shared_ptr<CAAnimation> animation;
  bool finished;
};

// Counts starts and keeps stops in arrival order, so tests can check both how many stops came and
// which animation each one was.
class RecordingDelegate : public CAAnimationDelegate {
 public:
  void animationDidStart(const std::shared_ptr<CAAnimation>&) override { ++starts; }
  void animationDidStop(const std::shared_ptr<CAAnimation>& animation, bool finished) override {
    stops.push_back({animation, finished});
  }
  int starts = 0;
  std::vector<Stop> stops;
};

class CALayerAnimations : public ::testing::Test {
 protected:
  // With a manual clock, advance() is the only way time moves, so an end at exactly 0.30 s rather
  // than 0.29 s can be asserted.
  void SetUp() override { installManualClock(); }
  void advance(double seconds) { RunLoop::main().advance(seconds); }

  // A half-turn rotation that reports to the shared delegate_; each call makes a new animation
  // object.
  std::shared_ptr<CABasicAnimation> rotation(double duration) {
    auto animation = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    animation->setToValue(3.14159);
    animation->setDuration(duration);
    animation->setDelegate(delegate_);
    return animation;
  }

  std::shared_ptr<CALayer> layer_ = CALayer::layer();
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

TEST_F(CALayerAnimations, ARunningCopyStopsFinishedAtItsEndAndLeaves) {
  auto original = rotation(0.3);
  layer_->addAnimation(original, "arrow");
  // addAnimation stores a copy: the key returns a different object from original, and that copy is
  // what the delegate later receives.
  auto running = layer_->animationForKey("arrow");
  ASSERT_NE(running, nullptr);
  EXPECT_NE(running, original);
  // The start is reported on a run-loop turn, not inside addAnimation.
  advance(0);
  EXPECT_EQ(delegate_->starts, 1);
  advance(0.29);
  EXPECT_TRUE(delegate_->stops.empty());
  // 0.29 + 0.01 reaches the 0.3 s duration exactly, so the stop is reported finished and the layer
  // drops the key.
  advance(0.01);
  ASSERT_EQ(delegate_->stops.size(), 1u);
  EXPECT_EQ(delegate_->stops[0].animation, running);
  EXPECT_TRUE(delegate_->stops[0].finished);
  EXPECT_EQ(layer_->animationForKey("arrow"), nullptr);
}

TEST_F(CALayerAnimations, KeptOnCompletionItStaysAndStopsOnlyOnce) {
  auto animation = rotation(0.3);
  // Kept on completion with a forward fill, the animation stays under its key after its end. Its
  // later removal must not report a second stop.
  animation->setRemovedOnCompletion(false);
  animation->setFillMode(kCAFillModeForwards);
  layer_->addAnimation(animation, "arrow");
  advance(0.3);
  EXPECT_NE(layer_->animationForKey("arrow"), nullptr);
  layer_->removeAnimationForKey("arrow");
  advance(0);
  ASSERT_EQ(delegate_->stops.size(), 1u);
  EXPECT_TRUE(delegate_->stops[0].finished);
  EXPECT_EQ(layer_->animationForKey("arrow"), nullptr);
}

TEST_F(CALayerAnimations, RemovedOrReplacedAnimationsStopUnfinished) {
  layer_->addAnimation(rotation(1), "a");
  layer_->addAnimation(rotation(1), "b");
  layer_->addAnimation(rotation(1), "b");  // replaces the first "b"
  EXPECT_EQ(layer_->animationKeys(), (std::vector<std::string>{"a", "b"}));
  // Replacing the first "b" and removing "a" each stop an animation unfinished, and both reports
  // come on the next turn.
  layer_->removeAnimationForKey("a");
  advance(0);
  ASSERT_EQ(delegate_->stops.size(), 2u);
  EXPECT_FALSE(delegate_->stops[0].finished);
  EXPECT_FALSE(delegate_->stops[1].finished);
  // The remaining "b" reaches its 1 s end and stops finished, making the third report.
  advance(1);
  ASSERT_EQ(delegate_->stops.size(), 3u);
  EXPECT_TRUE(delegate_->stops[2].finished);
}

TEST_F(CALayerAnimations, ForeverRunsUntilRemoved) {
  auto spin = rotation(2);
  // HUGE_VALF repeats without end, so even 1000 s bring no stop; only removal ends it, and then
  // unfinished.
  spin->setRepeatCount(HUGE_VALF);
  spin->setCumulative(true);
  layer_->addAnimation(spin, "autor_rotation_animation");
  advance(1000);
  EXPECT_TRUE(delegate_->stops.empty());
  layer_->removeAllAnimations();
  advance(0);
  ASSERT_EQ(delegate_->stops.size(), 1u);
  EXPECT_FALSE(delegate_->stops[0].finished);
}

TEST_F(CALayerAnimations, RepeatCountAndAutoreverseLengthenTheRun) {
  auto animation = rotation(0.25);
  // Autoreverse doubles each 0.25 s cycle to 0.5 s, and three repeats make 1.5 s: no stop at 1.49,
  // one stop at 1.50.
  animation->setRepeatCount(3);
  animation->setAutoreverses(true);
  layer_->addAnimation(animation, "bling");
  advance(1.49);
  EXPECT_TRUE(delegate_->stops.empty());
  advance(0.01);
  EXPECT_EQ(delegate_->stops.size(), 1u);
}

// Whoever waits for the screen to rest waits out a movement to its place,
// never a spinner or a recording's ring, which loop while work goes on.
TEST_F(CALayerAnimations, OnlyAnAnimationTowardsAnEndCountsAsUnderWay) {
  struct Row {
    const char* name;
    double duration;
    double repeatCount;
    double repeatDuration;
    bool autoreverses;
    bool underWay;
  };
  // Three rows loop and are expected not to count as under way: a 200 s repeat duration, a repeat
  // count near the largest float, and an infinite count. A single run and one there-and-back (0.4
  // s, still running at 0.1 s) do count.
  const Row rows[] = {
      {"one run", 0.3, 0, 0, false, true},
      {"there and back once", 0.2, 0, 0, true, true},
      {"a ring turning for 200 s", 1, 0, 200, false, false},
      {"a spin repeating the most a float holds", 2, 3.4e38, 0, false, false},
      {"repeating forever", 2, HUGE_VAL, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row uses a new layer so rows share no animations; animationsUnderWay() is static, and
    // the fixture's layer_ holds none here.
    auto layer = CALayer::layer();
    auto animation = rotation(row.duration);
    animation->setRepeatCount(row.repeatCount);
    animation->setRepeatDuration(row.repeatDuration);
    animation->setAutoreverses(row.autoreverses);
    layer->addAnimation(animation, "row");
    advance(0.1);
    EXPECT_EQ(CALayer::animationsUnderWay(), row.underWay);
    layer->removeAllAnimations();
    // After removal and a turn nothing counts as under way, so each row starts from the same
    // state.
    advance(0);
    EXPECT_FALSE(CALayer::animationsUnderWay());
  }
}

TEST_F(CALayerAnimations, AGroupStopsAsOne) {
  auto group = CAAnimationGroup::animation();
  // Both children last 5 s, but the group's 0.5 s bounds them. Only the group's own stop reaches
  // the delegate, even though the children report to it too.
  group->setAnimations({rotation(5), rotation(5)});
  group->setDuration(0.5);
  group->setDelegate(delegate_);
  layer_->addAnimation(group, "tr2");
  advance(0.5);
  ASSERT_EQ(delegate_->stops.size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<CAAnimationGroup>(delegate_->stops[0].animation), nullptr);
}

TEST_F(CALayerAnimations, APausedLayerHoldsItsAnimationsUntilResumed) {
  layer_->addAnimation(rotation(2), "spin");
  advance(0.5);
  // Pause: stop the layer's clock where it is.
  const double pausedTime = layer_->convertTime(CACurrentMediaTime(), nullptr);
  layer_->setSpeed(0);
  layer_->setTimeOffset(pausedTime);
  advance(10);
  EXPECT_TRUE(delegate_->stops.empty());
  // Resume: continue from the pause; 1.5 s of the animation are left.
  layer_->setSpeed(1);
  layer_->setTimeOffset(0);
  // beginTime is zeroed first so the conversion below isn't shifted by an earlier begin time. Then
  // beginTime = now − pausedTime restarts local time at the pause; for example, resuming at 10.5
  // gives 10, so local time picks up at 0.5.
  layer_->setBeginTime(0);
  layer_->setBeginTime(layer_->convertTime(CACurrentMediaTime(), nullptr) - pausedTime);
  // 1.5 s remain: 1.49 s isn't enough, and 0.01 s more ends the animation.
  advance(1.49);
  EXPECT_TRUE(delegate_->stops.empty());
  advance(0.01);
  ASSERT_EQ(delegate_->stops.size(), 1u);
  EXPECT_TRUE(delegate_->stops[0].finished);
}

TEST(CALayer, AViewsLayerSharesTheViewsGeometry) {
  auto view = UIView::create(CGRectMake(10, 10, 100, 50));
  // Setting the layer's position sets the view's center.
  view->layer()->setPosition({100, 100});
  EXPECT_EQ(view->center(), (CGPoint{100, 100}));
  view->layer()->setMasksToBounds(true);
  EXPECT_TRUE(view->clipsToBounds());
  view->setAlpha(0.5);
  EXPECT_EQ(view->layer()->opacity(), 0.5);
  // Anchor (0, 0) makes position the top-left corner, so the frame moves to origin (100, 100) with
  // its size unchanged.
  view->layer()->setAnchorPoint({0, 0});
  EXPECT_EQ(view->frame(), CGRectMake(100, 100, 100, 50));
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

class CALayerTransactions : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }
  // One second outlasts the 0.3 s transaction animations, so none are left running for the next
  // test.
  void TearDown() override { RunLoop::main().advance(1); }
};

TEST_F(CALayerTransactions, StandAloneLayerAnimatesItsTransformOnlyInsideATransactionWithActions) {
  // Here CATransform3DMakeRotation yields a flat CGAffineTransform, as the assignment requires.
  const CGAffineTransform turned = CATransform3DMakeRotation(M_PI, 0, 0, 1);
  struct Row {
    const char* name;
    bool open;
    bool disable;
    double duration;
    bool animates;
  };
  const std::vector<Row> rows = {
      {"no transaction", false, false, 0, false},
      {"a transaction of 0.3 s", true, false, 0.3, true},
      {"actions off", true, true, 0.3, false},
  };
  // A layer not owned by a view animates "transform" only inside a begun transaction with actions
  // on, and takes the transaction's duration. Outside a transaction, or with actions disabled, the
  // change applies with no animation.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto layer = CALayer::layer();
    if (row.open) {
      CATransaction::begin();
      CATransaction::setAnimationDuration(row.duration);
      CATransaction::setDisableActions(row.disable);
    }
    layer->setAffineTransform(turned);
    if (row.open) CATransaction::commit();
    EXPECT_EQ(layer->affineTransform(), turned) << "the model value is set at once";
    auto animation = layer->animationForKey("transform");
    ASSERT_EQ(animation != nullptr, row.animates);
    if (animation) {
      EXPECT_DOUBLE_EQ(animation->duration(), row.duration);
    }
  }
  // A view's layer follows its view, which animates only in its own blocks.
  auto view = UIView::create(CGRectMake(0, 0, 10, 10));
  // A view's layer adds no animation even inside a transaction, and the view's transform reads
  // back the new value.
  CATransaction::begin();
  view->layer()->setAffineTransform(turned);
  CATransaction::commit();
  EXPECT_EQ(view->transform(), turned);
  EXPECT_EQ(view->layer()->animationForKey("transform"), nullptr);
}

TEST(CATransform3DMakeRotation, HalfTurnsAboutTheScreenAxesMirrorOrTurn) {
  struct Row {
    const char* name;
    CGFloat x, y, z;
    CGAffineTransform flat;
  };
  const std::vector<Row> rows = {
      {"about the vertical axis: left and right swap", 0, 1, 0, CGAffineTransformMakeScale(-1, 1)},
      {"about the horizontal axis: top and bottom swap", 1, 0, 0, CGAffineTransformMakeScale(1, -1)},
      {"about the viewing axis: upside down", 0, 0, 1, CGAffineTransformMakeScale(-1, -1)},
      {"no axis", 0, 0, 0, CGAffineTransformIdentity},
  };
  // A half turn about y negates x, about x negates y, and about z negates both; a zero axis leaves
  // the identity.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CATransform3DMakeRotation(M_PI, row.x, row.y, row.z), row.flat);
  }
}

}  // namespace
}  // namespace kelvo
