// Recognises two fingers turning about each other: Began once the line
// between them has turned by 0.05 radians, Changed on every move after,
// Ended when a finger lifts. `rotation` is in radians, clockwise positive
// (y grows downwards), from where they went down (or from setRotation).
// Held by the view; main thread only.
#pragma once

#include <memory>

#include "platform/uikit/UITwoFingerGestureRecognizer.h"

namespace kelvo {

class UIRotationGestureRecognizer : public UITwoFingerGestureRecognizer {
 public:
  static std::shared_ptr<UIRotationGestureRecognizer> create(const void* target = nullptr, Action action = nullptr) {
    return createWithTarget<UIRotationGestureRecognizer>(target, std::move(action));
  }

  CGFloat rotation() const;
  void setRotation(CGFloat rotation);
  // Radians per second over the last move.
  CGFloat velocity() const { return velocity_; }

  void reset() override;

 protected:
  void fingersDown(double timestamp) override;
  bool fingersMoved(double timestamp) override;
  void fingerLifting() override;

 private:
  CGFloat angle() const;
  // The angle turned since `from`, unwrapped across the ±π seam.
  CGFloat turnedSince(CGFloat from) const;

  CGFloat baseAngle_ = 0;
  CGFloat startAngle_ = 0;
  CGFloat lastAngle_ = 0;
  double lastTime_ = 0;
  CGFloat velocity_ = 0;
  bool tracking_ = false;
};

}  // namespace kelvo
