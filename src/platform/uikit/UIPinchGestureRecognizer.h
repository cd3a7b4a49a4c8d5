// Recognises two fingers moving apart or together: Began once their
// distance has changed by 5 points, Changed on every move after, Ended when
// a finger lifts. `scale` is the distance now over the distance when they
// went down (or when setScale was last called, times that scale).
// Held by the view; main thread only.
#pragma once

#include <memory>

#include "platform/uikit/UITwoFingerGestureRecognizer.h"

namespace kelvo {

class UIPinchGestureRecognizer : public UITwoFingerGestureRecognizer {
 public:
  static std::shared_ptr<UIPinchGestureRecognizer> create(const void* target = nullptr, Action action = nullptr) {
    return createWithTarget<UIPinchGestureRecognizer>(target, std::move(action));
  }

  CGFloat scale() const;
  // The client resets the scale to 1 in its handler to get step changes.
  void setScale(CGFloat scale);
  // Scale per second over the last move.
  CGFloat velocity() const { return velocity_; }

  void reset() override;

 protected:
  void fingersDown(double timestamp) override;
  bool fingersMoved(double timestamp) override;
  void fingerLifting() override;

 private:
  CGFloat distance() const;

  CGFloat baseDistance_ = 0;
  CGFloat startDistance_ = 0;
  CGFloat lastDistance_ = 0;
  double lastTime_ = 0;
  CGFloat velocity_ = 0;
};

}  // namespace kelvo
