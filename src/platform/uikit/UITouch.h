// One finger on the screen for the length of its contact: where it is (kept
// in the coordinates of the root view it went down in, usually the window),
// where it was, its phase, tap count and time, the view it went down in and
// the gesture recognisers that see it. Made by the event dispatcher (and the
// event simulator); held by std::shared_ptr; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIGestureRecognizer;
class UIView;
class UIWindow;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class UITouch : public std::enable_shared_from_this<UITouch> {
 public:
  // A touch that goes down at `location` in `root`'s coordinates.
  UITouch(const std::shared_ptr<UIView>& root, CGPoint location, double timestamp, int tapCount);

  UITouchPhase phase() const { return phase_; }
  double timestamp() const { return timestamp_; }
  int tapCount() const { return tapCount_; }
  // The view the touch went down in (the hit-test view); null when it hit
  // nothing.
  std::shared_ptr<UIView> view() const { return view_.lock(); }
  // The root view the touch's locations are kept in (a window, normally).
  std::shared_ptr<UIView> rootView() const { return root_.lock(); }
  std::shared_ptr<UIWindow> window() const;
  const std::vector<std::weak_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // The location in `view`'s coordinates (null: the root view's).
  CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
  CGPoint previousLocationInView(const std::shared_ptr<UIView>& view) const;

  // For the dispatcher and simulator.
  void setView(const std::shared_ptr<UIView>& view) { view_ = view; }
  void moveTo(CGPoint location, double timestamp, UITouchPhase phase);
  void setPhase(UITouchPhase phase) { phase_ = phase; }
  void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
  CGPoint locationInRoot() const { return location_; }

 private:
  CGPoint convertFromRoot(CGPoint point, const std::shared_ptr<UIView>& view) const;

  std::weak_ptr<UIView> root_;
  std::weak_ptr<UIView> view_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> recognizers_;
  CGPoint location_;
  CGPoint previous_;
  double timestamp_;
  int tapCount_;
  UITouchPhase phase_ = UITouchPhase::Began;
};

}  // namespace kelvo
