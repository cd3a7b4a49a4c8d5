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
      AnimationEntrance::getKeyframeAnimation("transform.scale", {0.0, 1.2, 1.0}, {}, {0, 0.7, 1}, 0.5), "pop");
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
      "transform", {none, CGAffineTransformIdentity, none},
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

}  // namespace
}  // namespace kelvo
