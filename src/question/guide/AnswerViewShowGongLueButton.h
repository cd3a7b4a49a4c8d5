// The round, animated button of the answer screen that invites a first-time
// answerer to the answering guide: a badge "答题\n攻略" that pops open, with
// two rings swelling and fading behind it, until the screen goes. Once the
// user has tapped it ("isfirst_gong_lue_button" cleared by the screen), the
// button removes itself at its first start. Held by the answer screen's
// view; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIButton.h"

namespace kelvo {

class CALayer;

class AnswerViewShowGongLueButton : public UIButton {
 public:
  static constexpr const char* kFirstKey = "isfirst_gong_lue_button";
  static constexpr const char* kBadgeText = "答题\n攻略";
  static constexpr double kStartDelay = 0.5;
  static constexpr double kCycleSeconds = 1.6;

  static std::shared_ptr<AnswerViewShowGongLueButton> create(CGRect frame) {
    return make<AnswerViewShowGongLueButton>(frame);
  }
  ~AnswerViewShowGongLueButton() override;

  // After the question first loads: the layers 0.5 s later, or the button
  // gone when the guide was opened once.
  void startAnimation();
  // Each time the screen shows again: the layers back, when disappear took
  // them.
  void startAnimationAgainWhenAppear();
  // Each time the screen goes: the layers removed.
  void disappear();

  void clearLayers();
  void addAnimationAndLayer();
  void addLayer1();
  void addLayer2();
  void addLayer3();

  bool canAddAnimationWhenButtonAppear() const { return canAddAnimationWhenButtonAppear_; }
  const std::shared_ptr<CALayer>& layer1() const { return layer1_; }
  const std::shared_ptr<CALayer>& layer2() const { return layer2_; }
  const std::shared_ptr<CALayer>& layer3() const { return layer3_; }

 private:
  bool canAddAnimationWhenButtonAppear_ = false;
  std::shared_ptr<CALayer> layer1_;
  std::shared_ptr<CALayer> layer2_;
  std::shared_ptr<CALayer> layer3_;
};

}  // namespace kelvo
