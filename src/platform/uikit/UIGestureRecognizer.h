// The base of the gesture recognisers: a state machine fed with the touches
// of the view it is attached to (and of that view's subviews), calling its
// targets when it begins, changes, ends (or recognises, for discrete
// gestures) and is cancelled.
// Rules, as on the platform: a recogniser sees a touch only if it is
// enabled and its delegate's shouldReceiveTouch agrees; it begins only if its
// delegate's gestureRecognizerShouldBegin and its view's agree; it waits
// while a recogniser it requires to fail is still in play, and fails when
// that one recognises; once one recogniser begins or recognises, the others
// seeing the same touches fail unless either delegate allows recognising
// simultaneously; with cancelsTouchesInView (the default) the touched view
// then gets touchesCancelled and no further calls for those touches.
// Held by std::shared_ptr (the view holds its recognisers); main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIResponder.h"

namespace kelvo {

class UIGestureRecognizer;
class UIView;

enum class UIGestureRecognizerState {
  Possible,
  Began,
  Changed,
  Ended,
  Cancelled,
  Failed,
  Recognized = Ended,
};

// Held weakly. Optional methods with the platform's defaults.
class UIGestureRecognizerDelegate {
 public:
  virtual ~UIGestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
    (void)recognizer;
    return true;
  }
  // shouldReceiveTouch.
  virtual bool gestureRecognizer(UIGestureRecognizer& recognizer, UITouch& touch) {
    (void)recognizer;
    (void)touch;
    return true;
  }
  // shouldRecognizeSimultaneouslyWithGestureRecognizer.
  virtual bool gestureRecognizer(UIGestureRecognizer& recognizer, UIGestureRecognizer& other) {
    (void)recognizer;
    (void)other;
    return false;
  }
};

class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
 public:
  using Action = std::function<void(UIGestureRecognizer& recognizer)>;

  UIGestureRecognizer() = default;
  virtual ~UIGestureRecognizer();
  UIGestureRecognizer(const UIGestureRecognizer&) = delete;
  UIGestureRecognizer& operator=(const UIGestureRecognizer&) = delete;

  // Targets, called in the order added. `target` identifies the
  // registration for removeTarget and is never called through.
  void addTarget(const void* target, Action action);
  template <typename T, typename R>
  void addTarget(const std::shared_ptr<T>& target, void (T::*method)(R&)) {
    std::weak_ptr<T> weak = target;
    addTarget(static_cast<const void*>(target.get()), [weak, method](UIGestureRecognizer& g) {
      if (auto t = weak.lock()) ((*t).*method)(static_cast<R&>(g));
    });
  }
  // Removes every registration of `target` (null: all).
  void removeTarget(const void* target);

  UIGestureRecognizerState state() const { return state_; }
  std::shared_ptr<UIView> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  // Disabling a recogniser in the middle of its gesture cancels it.
  void setEnabled(bool enabled);
  std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIGestureRecognizerDelegate>& delegate) { delegate_ = delegate; }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
  // When set, the view's touchesBegan waits until this recogniser fails (and
  // is dropped if it recognises).
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }
  bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
  void setDelaysTouchesEnded(bool on) { delaysTouchesEnded_ = on; }

  // This recogniser may begin only once `other` has failed.
  void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);

  // The centroid of the touches being tracked, in `view`'s coordinates (null:
  // the root's). While no touch is down, where the last one was.
  virtual CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
  std::size_t numberOfTouches() const { return touches_.size(); }
  CGPoint locationOfTouch(std::size_t index, const std::shared_ptr<UIView>& view) const;

  // ---- Subclass interface and dispatcher entry points ----
  virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
  virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
  virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
  virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);
  // Back to Possible with no touches; subclasses clear their own tracking.
  virtual void reset();
  // Discrete recognisers (tap, swipe) go straight to Recognized; continuous
  // ones (long press, pan, pinch, rotation) go through Began and Changed.
  virtual bool isDiscrete() const { return false; }

  // Asks for a move to `state`, applying the rules above. The dispatcher and
  // subclasses call it; the targets run on Began, Changed, Ended and
  // Cancelled.
  void setState(UIGestureRecognizerState state);

  // For the dispatcher.
  void attachToView(const std::shared_ptr<UIView>& view) { view_ = view; }
  const std::vector<std::weak_ptr<UIGestureRecognizer>>& requiredToFail() const { return requiredToFail_; }
  bool hasPendingState() const { return pending_.has_value(); }
  // Re-applies a move that waited for a recogniser it requires to fail.
  void retryPendingState();
  bool allowsSimultaneousRecognitionWith(UIGestureRecognizer& other);
  bool isWaitingForMoreTouches() const { return waitingForMoreTouches_; }

 protected:
  // The body of every recogniser's create(target, action): a new `R` with
  // the one target (none when `action` is null).
  template <typename R>
  static std::shared_ptr<R> createWithTarget(const void* target, Action action) {
    auto recognizer = std::make_shared<R>();
    recognizer->addTarget(target, std::move(action));
    return recognizer;
  }

  // One timer on the main run loop, `seconds` from now: `fire` runs unless
  // the timer is cancelled, restarted or the recogniser is gone first.
  // Starting it again replaces the one waiting.
  void startTimer(double seconds, std::function<void(UIGestureRecognizer& recognizer)> fire);
  void cancelTimer();

  const UITouchSet& trackedTouches() const { return touches_; }
  // Kept across touch sequences (multi-tap recognisers); the dispatcher does
  // not fail or reset a Possible recogniser that waits.
  void setWaitingForMoreTouches(bool waiting) { waitingForMoreTouches_ = waiting; }

 private:
  struct Target {
    const void* target;
    Action action;
  };
  void moveTo(UIGestureRecognizerState state);
  void sendActions();
  void forgetTouches(const UITouchSet& touches);

  std::vector<Target> targets_;
  std::weak_ptr<UIView> view_;
  std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> requiredToFail_;
  UITouchSet touches_;
  // The views the touches of this gesture went down in, until reset.
  std::vector<std::weak_ptr<UIView>> touchedViews_;
  CGPoint lastLocationInRoot_;
  std::weak_ptr<UIView> lastRoot_;
  std::optional<UIGestureRecognizerState> pending_;
  UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool delaysTouchesBegan_ = false;
  bool delaysTouchesEnded_ = true;
  bool waitingForMoreTouches_ = false;
  std::uint64_t timer_ = 0;
};

}  // namespace kelvo
