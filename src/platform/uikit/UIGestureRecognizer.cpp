/*
 * Implements the recogniser state machine. The touch callbacks track the touches, the touched
 * views and the last location. setState gates each move out of Possible through the enabled flag,
 * the delegate, the views, the recognisers required to fail and conflicting recognisers in play; a
 * move can be parked as pending and replayed by retryPendingState. moveTo tells the dispatcher,
 * then the targets, then settles. Timers run on the main run loop and capture the recogniser
 * weakly.
 */
#include "platform/uikit/UIGestureRecognizer.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIEventDispatcher.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

namespace {

bool isActive(UIGestureRecognizerState s) {
  // Ended is not active: it is final.
  return s == UIGestureRecognizerState::Began || s == UIGestureRecognizerState::Changed;
}

}  // namespace

UIGestureRecognizer::~UIGestureRecognizer() { cancelTimer(); }

void UIGestureRecognizer::startTimer(double seconds, std::function<void(UIGestureRecognizer& recognizer)> fire) {
  cancelTimer();
  // Captured weakly so a waiting timer does not keep the recogniser alive; if the recogniser is
  // gone, the callback does nothing.
  std::weak_ptr<UIGestureRecognizer> weak = weak_from_this();
  timer_ = RunLoop::main().schedule(systemClock().now() + seconds, true, [weak, fire = std::move(fire)] {
    auto recognizer = weak.lock();
    if (!recognizer) return;
    // Cleared before fire, so a fire that restarts the timer does not cancel an id already spent.
    recognizer->timer_ = 0;
    fire(*recognizer);
  });
}

void UIGestureRecognizer::cancelTimer() {
  if (timer_) RunLoop::main().cancel(timer_);
  timer_ = 0;
}

void UIGestureRecognizer::addTarget(const void* target, Action action) {
  // A null action adds nothing, so createWithTarget with no action leaves no targets.
  if (action) targets_.push_back(Target{target, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const void* target) {
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [target](const Target& t) { return !target || t.target == target; }),
                 targets_.end());
}

void UIGestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) return;
  // Holds the recogniser alive while moveTo calls out to the dispatcher and the targets.
  auto keep = shared_from_this();
  // An active gesture is cancelled, and a Possible one in play fails and drops any pending move.
  // In any other state only the flag changes.
  if (isActive(state_)) {
    moveTo(UIGestureRecognizerState::Cancelled);
  } else if (state_ == UIGestureRecognizerState::Possible && UIEventDispatcher::isInPlay(*this)) {
    pending_.reset();
    moveTo(UIGestureRecognizerState::Failed);
  }
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
  // Null and self are ignored; duplicates are kept, all held weakly.
  if (other && other.get() != this) requiredToFail_.push_back(other);
}

CGPoint UIGestureRecognizer::locationInView(const std::shared_ptr<UIView>& view) const {
  // With no touches down, the last remembered root location is returned, converted only when both
  // the view and the root are alive and differ.
  if (touches_.empty()) {
    auto root = lastRoot_.lock();
    if (!view || !root || view == root) return lastLocationInRoot_;
    return view->convertPointFromView(lastLocationInRoot_, root);
  }
  // The centroid: touches at (0, 0) and (100, 40) give (50, 20).
  CGFloat x = 0, y = 0;
  for (const auto& touch : touches_) {
    const CGPoint p = touch->locationInView(view);
    x += p.x;
    y += p.y;
  }
  const auto n = static_cast<CGFloat>(touches_.size());
  return {x / n, y / n};
}

CGPoint UIGestureRecognizer::locationOfTouch(std::size_t index, const std::shared_ptr<UIView>& view) const {
  // An index out of range falls back to the centroid.
  if (index >= touches_.size()) return locationInView(view);
  return touches_[index]->locationInView(view);
}

void UIGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
  for (const auto& touch : touches) {
    // Touches are not added twice; touchedViews_ may repeat a view, which setState removes.
    if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) touches_.push_back(touch);
    if (auto v = touch->view()) touchedViews_.push_back(v);
  }
  if (!touches_.empty()) {
    lastRoot_ = touches_.front()->rootView();
    lastLocationInRoot_ = locationInView(nullptr);
  }
}

void UIGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent*) {
  if (!touches_.empty()) lastLocationInRoot_ = locationInView(nullptr);
}

void UIGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) { forgetTouches(touches); }

void UIGestureRecognizer::touchesCancelled(const UITouchSet& touches, UIEvent*) {
  forgetTouches(touches);
  // Cancelled touches cancel an active gesture. A Possible one fails only when no tracked touch
  // remains.
  if (isActive(state_)) {
    setState(UIGestureRecognizerState::Cancelled);
  } else if (state_ == UIGestureRecognizerState::Possible && touches_.empty()) {
    setState(UIGestureRecognizerState::Failed);
  }
}

void UIGestureRecognizer::forgetTouches(const UITouchSet& touches) {
  // Recorded before removal, so after the last lift locationInView still reports where those
  // touches were.
  if (!touches_.empty()) lastLocationInRoot_ = locationInView(nullptr);
  for (const auto& touch : touches) {
    touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
  }
}

void UIGestureRecognizer::reset() {
  // lastLocationInRoot_ and lastRoot_ survive, so the location stays readable after reset.
  state_ = UIGestureRecognizerState::Possible;
  touches_.clear();
  touchedViews_.clear();
  pending_.reset();
  waitingForMoreTouches_ = false;
}

bool UIGestureRecognizer::allowsSimultaneousRecognitionWith(UIGestureRecognizer& other) {
  // Either delegate may allow it; this recogniser's delegate is asked first.
  if (auto d = delegate_.lock(); d && d->gestureRecognizer(*this, other)) return true;
  if (auto d = other.delegate(); d && d->gestureRecognizer(other, *this)) return true;
  return false;
}

void UIGestureRecognizer::setState(UIGestureRecognizerState target) {
  using S = UIGestureRecognizerState;
  auto keep = shared_from_this();
  // Only moves from Possible to Began or Ended pass these checks. A disabled recogniser stays
  // Possible without failing.
  if (state_ == S::Possible && (target == S::Began || target == S::Ended)) {
    if (!enabled_) return;
    if (auto d = delegate_.lock(); d && !d->gestureRecognizerShouldBegin(*this)) {
      moveTo(S::Failed);
      return;
    }
    // The recogniser's own view and the touched views may refuse (a control
    // keeps its own tap from a superview's recogniser).
    std::vector<std::shared_ptr<UIView>> askers;
    if (auto v = view()) askers.push_back(v);
    for (const auto& weak : touchedViews_) {
      auto v = weak.lock();
      if (v && std::find(askers.begin(), askers.end(), v) == askers.end()) askers.push_back(v);
    }
    for (const auto& v : askers) {
      if (!v->gestureRecognizerShouldBegin(*this)) {
        moveTo(S::Failed);
        return;
      }
    }
    for (const auto& weak : requiredToFail_) {
      auto other = weak.lock();
      if (!other) continue;
      const auto s = other->state();
      // The first required recogniser still Possible and in play parks the move. One that began,
      // changed or ended makes this one fail. A failed or cancelled one, or one not in play, lets
      // the check pass.
      if (s == S::Possible && UIEventDispatcher::isInPlay(*other)) {
        pending_ = target;
        return;
      }
      if (isActive(s) || s == S::Ended) {
        moveTo(S::Failed);
        return;
      }
    }
    // Any other recogniser in play that is active or ended, shares touches and is not allowed to
    // recognise simultaneously makes this one fail.
    for (const auto& other : UIEventDispatcher::recognizersInPlay()) {
      if (other.get() == this) continue;
      const auto s = other->state();
      if ((isActive(s) || s == S::Ended) && UIEventDispatcher::shareTouches(*this, *other) &&
          !allowsSimultaneousRecognitionWith(*other)) {
        moveTo(S::Failed);
        return;
      }
    }
    pending_.reset();
    moveTo(target);
    return;
  }
  // From Began or Changed only Changed, Ended and Cancelled are taken; all other requests are
  // ignored.
  if (isActive(state_) && (target == S::Changed || target == S::Ended || target == S::Cancelled)) {
    moveTo(target);
    return;
  }
  if (state_ == S::Possible && target == S::Failed) {
    pending_.reset();
    moveTo(S::Failed);
  }
}

void UIGestureRecognizer::retryPendingState() {
  // Pending is cleared before setState, so a new wait can park the move again.
  if (!pending_ || state_ != UIGestureRecognizerState::Possible) return;
  const auto target = *pending_;
  pending_.reset();
  setState(target);
}

void UIGestureRecognizer::moveTo(UIGestureRecognizerState state) {
  const auto from = state_;
  state_ = state;
  // Other recognisers fail and the view's touches are cancelled before the
  // targets hear of the gesture.
  UIEventDispatcher::recognizerDidChangeState(*this, from);
  sendActions();
  UIEventDispatcher::settle();
}

void UIGestureRecognizer::sendActions() {
  using S = UIGestureRecognizerState;
  // Targets never hear Possible or Failed.
  if (state_ == S::Possible || state_ == S::Failed) return;
  // Iterates a copy, so an action that adds or removes targets does not disturb the loop.
  auto targets = targets_;
  for (auto& t : targets) t.action(*this);
}

}  // namespace kelvo
