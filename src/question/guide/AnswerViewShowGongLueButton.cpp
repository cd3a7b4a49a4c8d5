/*
 * Builds the guide button's three layers: a badge that pops open once, and two rings behind it
 * that swell to 1.6 times and fade on an endless 1.6-second cycle. startAnimation adds them after
 * a delay, or removes the button; disappear clears them and arms startAnimationAgainWhenAppear to
 * add them back.
 */
#include "question/guide/AnswerViewShowGongLueButton.h"

#include <cmath>
#include <vector>

#include "account/manager/UserDefaultHandler.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/CAAnimationGroup.h"
#include "platform/uikit/CAKeyframeAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CATextLayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

// A 50-point circle of the guide's green at (40, 40) in the button.
std::shared_ptr<CALayer> guideCircle(double z) {
  // All three layers share this circle and differ only in z position, so the badge (4) covers ring
  // 3, which covers ring 2.
  auto layer = CALayer::layer();
  layer->setBounds(CGRectMake(0, 0, 50, 50));
  layer->setAnchorPoint(CGPointMake(0.5, 0.5));
  layer->setPosition(CGPointMake(40, 40));
  layer->setBackgroundColor(UIColor::colorWithRed(82 / 255.0, 204 / 255.0, 182 / 255.0, 1));
  layer->setCornerRadius(25);
  layer->setZPosition(z);
  return layer;
}

std::shared_ptr<CAKeyframeAnimation> keyframes(const char* keyPath, std::vector<CAAnimationValue> values,
                                               std::vector<double> times) {
  // Key times are fractions of the 1.6-second duration; for example, 0.3125 falls at 0.5 s.
  auto animation = CAKeyframeAnimation::animationWithKeyPath(keyPath);
  animation->setValues(std::move(values));
  animation->setKeyTimes(std::move(times));
  animation->setDuration(AnswerViewShowGongLueButton::kCycleSeconds);
  return animation;
}

// A ring's endless swell and fade.
std::shared_ptr<CAAnimationGroup> ring(std::vector<CAAnimationValue> scales, std::vector<CAAnimationValue> opacities,
                                       const std::vector<double>& times) {
  auto group = CAAnimationGroup::animation();
  group->setAnimations({keyframes("transform", std::move(scales), times),
                        keyframes("opacity", std::move(opacities), times)});
  group->setDuration(AnswerViewShowGongLueButton::kCycleSeconds);
  // HUGE_VALF as the repeat count makes the ring loop until its layer is removed.
  group->setRepeatCount(HUGE_VALF);
  return group;
}

}  // namespace

AnswerViewShowGongLueButton::~AnswerViewShowGongLueButton() = default;

void AnswerViewShowGongLueButton::startAnimation() {
  if (!UserDefaultHandler::getIsFirstUserDefaultWithKey(kFirstKey)) {
    removeFromSuperview();
    return;
  }
  // The delayed block holds the button weakly, so a button freed within the 0.5 s adds nothing.
  std::weak_ptr<UIView> weak = self();
  dispatchMainAfter(kStartDelay, [weak] {
    if (auto button = std::static_pointer_cast<AnswerViewShowGongLueButton>(weak.lock())) button->addAnimationAndLayer();
  });
}

void AnswerViewShowGongLueButton::startAnimationAgainWhenAppear() {
  // The flag stays false until the first disappear and never goes back, so each later appearance
  // re-adds the layers that disappear cleared.
  if (canAddAnimationWhenButtonAppear_) addAnimationAndLayer();
}

void AnswerViewShowGongLueButton::disappear() {
  clearLayers();
  canAddAnimationWhenButtonAppear_ = true;
}

void AnswerViewShowGongLueButton::clearLayers() {
  // Each layer leaves the layer tree and its member is reset, which leaves nulls until the next
  // add.
  for (auto* layer : {&layer1_, &layer2_, &layer3_}) {
    if (*layer) (*layer)->removeFromSuperlayer();
    layer->reset();
  }
}

void AnswerViewShowGongLueButton::addAnimationAndLayer() {
  addLayer1();
  addLayer2();
  addLayer3();
}

void AnswerViewShowGongLueButton::addLayer1() {
  layer1_ = guideCircle(4);
  layer1_->setContentsGravity(kCAGravityCenter);
  auto text = CATextLayer::layer();
  text->setBounds(CGRectMake(0, 0, 50, 50));
  text->setAnchorPoint(CGPointMake(0.5, 0.5));
  // The text sits 9 points below the circle's centre at (25, 25).
  text->setPosition(CGPointMake(25, 34));
  text->setString(kBadgeText);
  text->setFontSize(13);
  text->setAlignmentMode(kCAAlignmentCenter);
  text->setTruncationMode(kCATruncationMiddle);
  text->setForegroundColor(UIColor::whiteColor());
  text->setBackgroundColor(UIColor::clearColor());
  text->setContentsScale(UIScreen::mainScreen()->scale());
  layer1_->addSublayer(text);
  // Pops open sideways, overshoots and settles, once.
  layer1_->addAnimation(keyframes("transform",
                                  {CGAffineTransformMakeScale(0, 1), CGAffineTransformMakeScale(1.2, 1),
                                   CGAffineTransformIdentity, CGAffineTransformIdentity},
                                  {0, 0.1875, 0.3125, 1}),
                        "la1");
  // With no repeat count the pop plays once: from zero width to 1.2 times wide at 0.3 s, back to
  // normal at 0.5 s, and held until 1.6 s.
  layer()->addSublayer(layer1_);
}

void AnswerViewShowGongLueButton::addLayer2() {
  layer2_ = guideCircle(2);
  // Ring 2 opens to full size by 0.5 s, swells to 1.6 times while fading out by 1.3 s, and snaps
  // back while invisible at 1.6 s.
  layer2_->addAnimation(ring({CGAffineTransformMakeScale(0, 1), CGAffineTransformIdentity,
                              CGAffineTransformMakeScale(1.6, 1.6), CGAffineTransformIdentity},
                             {1.0, 1.0, 0.0, 0.0}, {0, 0.3125, 0.8125, 1}),
                        "tr2");
  layer()->addSublayer(layer2_);
}

void AnswerViewShowGongLueButton::addLayer3() {
  layer3_ = guideCircle(3);
  // Ring 3 opens more slowly, reaching full size at 0.8 s, then swells and fades over the second
  // half, so the two rings pulse out of step.
  layer3_->addAnimation(
      ring({CGAffineTransformMakeScale(0, 1), CGAffineTransformIdentity, CGAffineTransformMakeScale(1.6, 1.6)},
           {1.0, 1.0, 0.0}, {0, 0.5, 1}),
      "tr3");
  layer()->addSublayer(layer3_);
}

}  // namespace kelvo
