// Recognises a swipe in one of the allowed directions: the touches move at
// least 50 points along that direction while moving less than half as far
// across it. Discrete: recognised during the move. Held by the view; main
// thread only.
#pragma once

#include <memory>

#include "platform/uikit/UIGestureRecognizer.h"

namespace kelvo {

enum UISwipeGestureRecognizerDirection : unsigned {
  UISwipeGestureRecognizerDirectionRight = 1 << 0,
  UISwipeGestureRecognizerDirectionLeft = 1 << 1,
  UISwipeGestureRecognizerDirectionUp = 1 << 2,
  UISwipeGestureRecognizerDirectionDown = 1 << 3,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
 public:
  static std::shared_ptr<UISwipeGestureRecognizer> create(const void* target = nullptr, Action action = nullptr) {
    return createWithTarget<UISwipeGestureRecognizer>(target, std::move(action));
  }

  static constexpr CGFloat kMinimumDistance = 50;

  // Right by default.
  unsigned direction() const { return direction_; }
  void setDirection(unsigned direction) { direction_ = direction; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

  bool isDiscrete() const override { return true; }
  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

 private:
  unsigned direction_ = UISwipeGestureRecognizerDirectionRight;
  int touchesRequired_ = 1;
  CGPoint start_;
};

}  // namespace kelvo
