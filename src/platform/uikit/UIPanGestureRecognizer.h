// Recognises a drag: Began once the touches' centroid has moved 10 points
// from where it went down, Changed on every move after, Ended when the last
// finger lifts. Translation is measured from where the touches went down
// (or from the last setTranslation); velocity from the last move.
// Held by the view; main thread only.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>

#include "platform/uikit/UIGestureRecognizer.h"

namespace kelvo {

class UIPanGestureRecognizer : public UIGestureRecognizer {
 public:
  static std::shared_ptr<UIPanGestureRecognizer> create(const void* target = nullptr, Action action = nullptr) {
    return createWithTarget<UIPanGestureRecognizer>(target, std::move(action));
  }

  static constexpr CGFloat kHysteresis = 10;

  std::size_t minimumNumberOfTouches() const { return minTouches_; }
  void setMinimumNumberOfTouches(std::size_t n) { minTouches_ = n; }
  std::size_t maximumNumberOfTouches() const { return maxTouches_; }
  void setMaximumNumberOfTouches(std::size_t n) { maxTouches_ = n; }

  // In `view`'s coordinate space (null: the root's).
  CGPoint translationInView(const std::shared_ptr<UIView>& view) const;
  void setTranslation(CGPoint translation, const std::shared_ptr<UIView>& view);
  // Points per second.
  CGPoint velocityInView(const std::shared_ptr<UIView>& view) const;

  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void reset() override;

 private:
  CGPoint current() const { return locationInView(nullptr); }
  // Converts a displacement in the root's space into `view`'s.
  CGPoint deltaInView(CGPoint delta, const std::shared_ptr<UIView>& view) const;

  std::size_t minTouches_ = 1;
  std::size_t maxTouches_ = std::numeric_limits<std::size_t>::max();
  CGPoint start_;
  CGPoint last_;
  double lastTime_ = 0;
  CGPoint velocity_;
};

}  // namespace kelvo
