#include "foundation/util/AnimationEntrance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CAAnimationGroup.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CAKeyframeAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIBezierPath.h"

namespace kelvo {
namespace {

TEST(AnimationEntrance, AnimationsStayOnTheLayerAfterTheyEnd) {
  installManualClock();
  const auto layer = CALayer::layer();
  const auto plain = CABasicAnimation::animationWithKeyPath("opacity");
  plain->setDuration(0.3);
  layer->addAnimation(plain, "plain");
  layer->addAnimation(AnimationEntrance::getBasicAnimation("opacity", 0.0, 1.0, {}, 0.3), "fade");
  layer->addAnimation(
      AnimationEntrance::getKeyframeAnimation("transform.scale", nullptr, {0.0, 1.2, 1.0}, {}, {0, 0.7, 1}, 0.5),
      "pop");
  layer->addAnimation(AnimationEntrance::getAnimationGroup(
                          {AnimationEntrance::getBasicAnimation("position", CGPoint{0, 0}, CGPoint{10, 0}, {}, 0.2)},
                          0.4),
                      "group");

  RunLoop::main().advance(1);
  EXPECT_EQ(layer->animationForKey("plain"), nullptr) << "an ordinary animation leaves the layer when done";
  for (const char* key : {"fade", "pop", "group"}) {
    SCOPED_TRACE(key);
    const auto kept = layer->animationForKey(key);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->fillMode(), kCAFillModeForwards);
  }
}

TEST(AnimationEntrance, BuildersCarryTheirTimingAndValues) {
  // The sparkle of a badge: scale from nothing to full and back, 0.8 s.
  const CAAnimationValue none = CGAffineTransformMakeScale(0, 0);
  const auto bling = AnimationEntrance::getKeyframeAnimation(
      "transform", nullptr, {none, CGAffineTransformIdentity, none},
      {kCAMediaTimingFunctionEaseOut, kCAMediaTimingFunctionEaseIn}, {0, 0.5, 1}, 0.8);
  EXPECT_EQ(bling->keyPath(), "transform");
  EXPECT_EQ(bling->values().size(), 3u);
  EXPECT_EQ(bling->keyTimes(), (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(bling->timingFunctions(),
            (std::vector<std::string>{kCAMediaTimingFunctionEaseOut, kCAMediaTimingFunctionEaseIn}));
  EXPECT_EQ(bling->activeDuration(), 0.8);
  EXPECT_FALSE(bling->isRemovedOnCompletion());

  const auto grow = AnimationEntrance::getBasicAnimation("bounds.size.width", {}, {}, 20.0, 0.25);
  EXPECT_EQ(grow->byValue(), CAAnimationValue(20.0));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(grow->fromValue())) << "an unset value stays unset";

  const auto group = AnimationEntrance::getAnimationGroup({bling, grow}, 1.5);
  EXPECT_EQ(group->animations().size(), 2u);
  EXPECT_EQ(group->activeDuration(), 1.5);
}

// A badge flying in along a line and two curves: at each moment the layer
// shows the point that far along the element being run, each element taking
// an equal share of the time, and it rests on the path's end.
TEST(AnimationEntrance, AKeyframeAnimationWithAPathCarriesThePointAlongIt) {
  installManualClock();
  auto path = UIBezierPath::bezierPath();
  path->moveToPoint({0, 0});
  path->addLineToPoint({100, 0});
  path->addQuadCurveToPoint({100, 100}, {200, 50});
  path->addCurveToPoint({0, 100}, {100, 200}, {0, 200});
  const auto layer = CALayer::layer();
  layer->setPosition({-5, -5});
  // Values given beside the path are not used.
  layer->addAnimation(AnimationEntrance::getKeyframeAnimation("position", path, {CGPoint{999, 999}, CGPoint{999, 999}},
                                                              {}, {}, 1.5),
                      "fly");
  struct Row {
    const char* name;
    double at;  // seconds since the start
    CGPoint shown;
  };
  const Row rows[] = {
      {"half the line", 0.25, {50, 0}},
      {"the line's end", 0.5, {100, 0}},
      // The quadratic curve's middle: a quarter of each end, half the control.
      {"half the quadratic curve", 0.75, {150, 50}},
      // The cubic curve's middle: 1/8 of each end, 3/8 of each control.
      {"half the cubic curve", 1.25, {50, 175}},
      {"at rest after the end", 2.0, {0, 100}},
  };
  double now = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RunLoop::main().advance(row.at - now);
    now = row.at;
    const auto shown = layer->presentationValueForKeyPath("position");
    ASSERT_TRUE(std::holds_alternative<CGPoint>(shown));
    EXPECT_NEAR(std::get<CGPoint>(shown).x, row.shown.x, 1e-6);
    EXPECT_NEAR(std::get<CGPoint>(shown).y, row.shown.y, 1e-6);
  }
}

// A move inside the path jumps (no travel between the subpaths), and
// closing a subpath runs back to its start.
TEST(AnimationEntrance, APathsMoveJumpsAndItsCloseReturnsToTheStart) {
  installManualClock();
  auto path = UIBezierPath::bezierPath();
  path->moveToPoint({0, 0});
  path->addLineToPoint({40, 0});
  path->closePath();
  path->moveToPoint({100, 100});
  path->closePath();  // nothing drawn in this subpath: no element
  ASSERT_EQ(path->elements().size(), 4u);
  const auto layer = CALayer::layer();
  layer->addAnimation(AnimationEntrance::getKeyframeAnimation("position", path, {}, {}, {}, 3), "trace");
  const auto shown = [&layer] { return std::get<CGPoint>(layer->presentationValueForKeyPath("position")); };
  RunLoop::main().advance(1.5);  // half of the closing line
  EXPECT_NEAR(shown().x, 20, 1e-6);
  EXPECT_NEAR(shown().y, 0, 1e-6);
  RunLoop::main().advance(1.0);  // within the move: already there
  EXPECT_EQ(shown(), (CGPoint{100, 100}));
}

}  // namespace
}  // namespace kelvo
