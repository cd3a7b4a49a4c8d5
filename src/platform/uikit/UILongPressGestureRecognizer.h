// Recognises a press held for `minimumPressDuration` seconds (0.5) without
// moving more than `allowableMovement` points (10). Continuous: Began when
// the time is up, Changed on moves, Ended when the finger lifts. Held by the
// view; main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIGestureRecognizer.h"

namespace kelvo {

class UILongPressGestureRecognizer : public UIGestureRecognizer {
 public:
  static std::shared_ptr<UILongPressGestureRecognizer> create(const void* target = nullptr, Action action = nullptr) {
    return createWithTarget<UILongPressGestureRecognizer>(target, std::move(action));
  }

  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  CGFloat allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(CGFloat points) { allowableMovement_ = points; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void reset() override;

 private:
  double minimumPressDuration_ = 0.5;
  CGFloat allowableMovement_ = 10;
  int touchesRequired_ = 1;
  CGPoint start_;
};

}  // namespace kelvo
