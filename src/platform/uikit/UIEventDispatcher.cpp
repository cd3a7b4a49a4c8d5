#include "platform/uikit/UIEventDispatcher.h"

#include <algorithm>
#include <map>

#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

namespace {

using S = UIGestureRecognizerState;

struct TouchState {
  std::shared_ptr<UITouch> touch;
  // The view has had touchesBegan for it.
  bool viewBegan = false;
  // touchesBegan is held back by a recogniser that delays it.
  bool delayed = false;
  // A recogniser took the touch: the view hears nothing more of it.
  bool cancelledForView = false;
};

struct DispatchState {
  std::vector<TouchState> touches;
  std::vector<std::shared_ptr<UIGestureRecognizer>> inPlay;
  int sending = 0;
};

DispatchState& state() {
  static DispatchState s;
  return s;
}

bool isTerminal(S s) { return s == S::Ended || s == S::Cancelled || s == S::Failed; }

bool seesTouch(const UITouch& touch, const UIGestureRecognizer& recognizer) {
  for (const auto& weak : touch.gestureRecognizers()) {
    if (weak.lock().get() == &recognizer) return true;
  }
  return false;
}

TouchState* findState(const std::shared_ptr<UITouch>& touch) {
  for (auto& ts : state().touches) {
    if (ts.touch == touch) return &ts;
  }
  return nullptr;
}

// Whether a recogniser that sees `touch` and delays touchesBegan is still
// deciding.
bool delayStillHeld(const UITouch& touch) {
  for (const auto& weak : touch.gestureRecognizers()) {
    auto r = weak.lock();
    if (r && r->delaysTouchesBegan() && r->state() == S::Possible) return true;
  }
  return false;
}

// Sends one phase of `touches` to their views, one call per view, in the
// order the views first appear.
void sendToViews(const std::vector<std::shared_ptr<UITouch>>& touches, UITouchPhase phase, UIEvent* event) {
  std::vector<std::pair<std::shared_ptr<UIView>, UITouchSet>> perView;
  for (const auto& touch : touches) {
    auto view = touch->view();
    if (!view) continue;
    auto it = std::find_if(perView.begin(), perView.end(), [&](const auto& p) { return p.first == view; });
    if (it == perView.end()) {
      perView.push_back({view, {touch}});
    } else {
      it->second.push_back(touch);
    }
  }
  for (auto& [view, set] : perView) {
    switch (phase) {
      case UITouchPhase::Began: view->touchesBegan(set, event); break;
      case UITouchPhase::Moved:
      case UITouchPhase::Stationary: view->touchesMoved(set, event); break;
      case UITouchPhase::Ended: view->touchesEnded(set, event); break;
      case UITouchPhase::Cancelled: view->touchesCancelled(set, event); break;
    }
  }
}

// Delivers touchesBegan that a delaying recogniser held, now that it failed.
void releaseDelayedTouches() {
  std::vector<std::shared_ptr<UITouch>> released;
  for (auto& ts : state().touches) {
    if (ts.delayed && !ts.cancelledForView && !delayStillHeld(*ts.touch)) {
      ts.delayed = false;
      ts.viewBegan = true;
      released.push_back(ts.touch);
    }
  }
  if (!released.empty()) sendToViews(released, UITouchPhase::Began, nullptr);
}

}  // namespace

bool UIEventDispatcher::hasTouchesDown() { return !state().touches.empty(); }

bool UIEventDispatcher::isInPlay(const UIGestureRecognizer& recognizer) {
  const auto& list = state().inPlay;
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &recognizer; });
}

bool UIEventDispatcher::shareTouches(const UIGestureRecognizer& a, const UIGestureRecognizer& b) {
  for (const auto& ts : state().touches) {
    if (seesTouch(*ts.touch, a) && seesTouch(*ts.touch, b)) return true;
  }
  return false;
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UIEventDispatcher::recognizersInPlay() { return state().inPlay; }

void UIEventDispatcher::sendEvent(UIEvent& event) {
  auto& s = state();
  ++s.sending;
  const UITouchSet touches = event.allTouches();

  // New touches: hit-test and collect the recognisers up the tree.
  for (const auto& touch : touches) {
    if (touch->phase() != UITouchPhase::Began || findState(touch)) continue;
    auto root = touch->rootView();
    auto hit = root ? root->hitTest(touch->locationInRoot(), &event) : nullptr;
    // An exclusive-touch view takes no touch while another view has one,
    // and keeps other views from getting one while it has one.
    for (const auto& ts : s.touches) {
      auto other = ts.touch->view();
      if (hit && other && other != hit && (other->isExclusiveTouch() || hit->isExclusiveTouch())) hit = nullptr;
    }
    touch->setView(hit);
    for (auto view = hit; view; view = view->superview()) {
      for (const auto& recognizer : view->gestureRecognizers()) {
        if (!recognizer->isEnabled() || isTerminal(recognizer->state())) continue;
        if (auto d = recognizer->delegate(); d && !d->gestureRecognizer(*recognizer, *touch)) continue;
        touch->addGestureRecognizer(recognizer);
        if (!isInPlay(*recognizer)) s.inPlay.push_back(recognizer);
      }
    }
    s.touches.push_back(TouchState{touch});
  }

  // Recognisers first.
  auto inPlay = s.inPlay;
  for (const auto& recognizer : inPlay) {
    UITouchSet began, moved, ended, cancelled;
    for (const auto& touch : touches) {
      if (!seesTouch(*touch, *recognizer)) continue;
      switch (touch->phase()) {
        case UITouchPhase::Began: began.push_back(touch); break;
        case UITouchPhase::Moved: moved.push_back(touch); break;
        case UITouchPhase::Stationary: break;
        case UITouchPhase::Ended: ended.push_back(touch); break;
        case UITouchPhase::Cancelled: cancelled.push_back(touch); break;
      }
    }
    auto live = [&] { return !isTerminal(recognizer->state()); };
    if (!began.empty() && live()) recognizer->touchesBegan(began, &event);
    if (!moved.empty() && live()) recognizer->touchesMoved(moved, &event);
    if (!ended.empty() && live()) recognizer->touchesEnded(ended, &event);
    if (!cancelled.empty() && live()) recognizer->touchesCancelled(cancelled, &event);
  }

  // Then the views, for the touches no recogniser took.
  std::vector<std::shared_ptr<UITouch>> began, moved, ended, cancelled;
  for (const auto& touch : touches) {
    TouchState* ts = findState(touch);
    if (!ts || ts->cancelledForView) continue;
    switch (touch->phase()) {
      case UITouchPhase::Began:
        if (delayStillHeld(*touch)) {
          ts->delayed = true;
        } else {
          ts->viewBegan = true;
          began.push_back(touch);
        }
        break;
      case UITouchPhase::Moved:
        if (ts->viewBegan) moved.push_back(touch);
        break;
      case UITouchPhase::Stationary: break;
      case UITouchPhase::Ended:
        if (ts->delayed) {
          // The gesture is over and nobody took the touch: the view gets the
          // whole tap late.
          ts->delayed = false;
          ts->viewBegan = true;
          sendToViews({touch}, UITouchPhase::Began, &event);
        }
        if (ts->viewBegan) ended.push_back(touch);
        break;
      case UITouchPhase::Cancelled:
        if (ts->viewBegan) cancelled.push_back(touch);
        break;
    }
  }
  sendToViews(began, UITouchPhase::Began, &event);
  sendToViews(moved, UITouchPhase::Moved, &event);
  sendToViews(ended, UITouchPhase::Ended, &event);
  sendToViews(cancelled, UITouchPhase::Cancelled, &event);

  // Touches that are over leave.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const TouchState& ts) {
                                   const auto p = ts.touch->phase();
                                   return p == UITouchPhase::Ended || p == UITouchPhase::Cancelled;
                                 }),
                  s.touches.end());
  --s.sending;

  if (s.touches.empty()) {
    // A recogniser still undecided when every finger is up fails, unless it
    // waits for more taps or for another recogniser to fail.
    for (const auto& recognizer : std::vector(s.inPlay)) {
      if (recognizer->state() == S::Possible && !recognizer->isWaitingForMoreTouches() &&
          !recognizer->hasPendingState()) {
        recognizer->setState(S::Failed);
      }
    }
  }
  settle();
}

void UIEventDispatcher::recognizerDidChangeState(UIGestureRecognizer& recognizer, UIGestureRecognizerState from) {
  auto& s = state();
  const auto to = recognizer.state();
  if (from == S::Possible && (to == S::Began || to == S::Ended)) {
    // Exclusive recognition: the others seeing these touches fail, as do
    // those waiting for this one to fail.
    for (const auto& other : std::vector(s.inPlay)) {
      if (other.get() == &recognizer || other->state() != S::Possible) continue;
      bool requiresThis = false;
      for (const auto& weak : other->requiredToFail()) {
        if (weak.lock().get() == &recognizer) requiresThis = true;
      }
      if (requiresThis ||
          (shareTouches(recognizer, *other) && !recognizer.allowsSimultaneousRecognitionWith(*other))) {
        other->setState(S::Failed);
      }
    }
    if (recognizer.cancelsTouchesInView()) {
      std::vector<std::shared_ptr<UITouch>> cancelled;
      for (auto& ts : s.touches) {
        if (ts.cancelledForView || !seesTouch(*ts.touch, recognizer)) continue;
        ts.cancelledForView = true;
        if (ts.viewBegan) cancelled.push_back(ts.touch);
        ts.delayed = false;
      }
      if (!cancelled.empty()) sendToViews(cancelled, UITouchPhase::Cancelled, nullptr);
    }
  }
  if (to == S::Failed) {
    for (const auto& other : std::vector(s.inPlay)) {
      if (other.get() == &recognizer || !other->hasPendingState()) continue;
      for (const auto& weak : other->requiredToFail()) {
        if (weak.lock().get() == &recognizer) {
          other->retryPendingState();
          break;
        }
      }
    }
    releaseDelayedTouches();
  }
}

void UIEventDispatcher::settle() {
  auto& s = state();
  if (s.sending > 0 || !s.touches.empty()) return;
  for (const auto& recognizer : std::vector(s.inPlay)) {
    if (!isTerminal(recognizer->state())) continue;
    s.inPlay.erase(std::remove(s.inPlay.begin(), s.inPlay.end(), recognizer), s.inPlay.end());
    recognizer->reset();
  }
  // A pending recogniser whose requirement is no longer in play decides now.
  for (const auto& recognizer : std::vector(s.inPlay)) {
    if (recognizer->hasPendingState()) recognizer->retryPendingState();
  }
}

void UIEventDispatcher::resetForTesting() {
  auto& s = state();
  s.touches.clear();
  for (auto& r : s.inPlay) r->reset();
  s.inPlay.clear();
  s.sending = 0;
}

}  // namespace kelvo
