// Recognises taps: `numberOfTapsRequired` taps of `numberOfTouchesRequired`
// fingers, each finger staying within 10 points of where it went down and
// each tap following the last within 0.35 s. Discrete: recognised when the
// last finger of the last tap lifts. Held by the view; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/UIGestureRecognizer.h"

namespace kelvo {

class UITapGestureRecognizer : public UIGestureRecognizer {
 public:
  static std::shared_ptr<UITapGestureRecognizer> create(const void* target = nullptr, Action action = nullptr) {
    return createWithTarget<UITapGestureRecognizer>(target, std::move(action));
  }

  // The seconds a further tap may take to come, and the points a finger may
  // move before the tap fails.
  static constexpr double kMaximumTapInterval = 0.35;
  static constexpr CGFloat kAllowableMovement = 10;

  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

  // Whether `recognizer` is a one-finger single tap attached to a view
  // other than `view`: the tap a view with a tap of its own (a control, a
  // text input) keeps from its ancestors.
  static bool isSingleTapOfAnotherView(const UIGestureRecognizer& recognizer, const UIView& view);

  bool isDiscrete() const override { return true; }
  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void reset() override;

 private:
  int tapsRequired_ = 1;
  int touchesRequired_ = 1;
  int taps_ = 0;
  std::size_t touchesThisTap_ = 0;
  std::vector<std::pair<const UITouch*, CGPoint>> starts_;
};

}  // namespace kelvo
