/*
 * Simulates a person's touches and typing by building events and sending them through the event
 * dispatcher, with all simulator state held in function-local statics. The list of touches down
 * and the gesture's time are both held there. touchDown, touchMove, touchUp and touchCancel each
 * update touch phases, then sendCurrent dispatches one event with every touch down and tidies the
 * list for the next event. Taps, swipes, pinches and the other gestures are built from these
 * steps, with wait between phases. While a gesture is under way, wait raises the clock's ceiling
 * by the same amount. The gesture's time starts at the first touch down or TapSequence, and ends
 * only when no touch is down and no tap sequence is open.
 */
#include "platform/uikit/UIEventSimulator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UIEventDispatcher.h"
#include "platform/uikit/UIKeyInput.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

namespace {

// The touches the simulator has down, in the order they went down.
std::vector<std::shared_ptr<UITouch>>& touchesDown() {
  // Created on first use and shared by every simulator call; resetForTesting empties it.
  static std::vector<std::shared_ptr<UITouch>> touches;
  return touches;
}

// The gesture's own time. On a real clock that takes a ceiling, from the
// first finger down to the last one up (or the end of a sequence of taps)
// the phone's time goes no further than the gesture's steps take it: a
// long turn of the main thread between two touches (a screen's first
// layout on a busy machine) does not make a tap a long press, nor a slow
// drag a fling.
struct GestureTime {
  // True only while the clock has accepted a ceiling, so a clock that refuses one never has
  // liftCeiling called for it.
  bool underWay = false;
  double ceiling = 0;
  int sequences = 0;  // taps' sequences open (see TapSequence)
};

GestureTime& gestureTime() {
  static GestureTime time;
  return time;
}

void startGestureTime() {
  auto& time = gestureTime();
  // A second finger (a pinch's) joins the running gesture and keeps its ceiling rather than
  // resetting it to now.
  if (time.underWay) return;
  Clock& clock = systemClock();
  time.ceiling = clock.now();
  // setCeiling's result decides whether a lift is owed later.
  time.underWay = clock.setCeiling(time.ceiling);
}

void endGestureTimeWhenDone() {
  auto& time = gestureTime();
  // Between the taps of a double tap no touch is down, but the open sequence keeps the ceiling in
  // place.
  if (!time.underWay || time.sequences > 0 || !touchesDown().empty()) return;
  systemClock().liftCeiling();
  time.underWay = false;
}

// Keeps one gesture's time across the taps of a multiple tap.
class TapSequence {
 public:
  TapSequence() {
    ++gestureTime().sequences;
    startGestureTime();
  }
  // Runs when tapAtPoint returns, after its last touchUp, which could not end the time itself
  // because this sequence was still counted.
  ~TapSequence() {
    --gestureTime().sequences;
    endGestureTimeWhenDone();
  }
  TapSequence(const TapSequence&) = delete;
  TapSequence& operator=(const TapSequence&) = delete;
};

void sendCurrent() {
  // The event carries every touch down, stationary ones included, stamped with the clock's time,
  // which the ceiling may hold back.
  UIEvent event(UIEventType::Touches, systemClock().now(), touchesDown());
  UIEventDispatcher::sendEvent(event);
  auto& down = touchesDown();
  // After dispatch, ended and cancelled touches leave the list so the next event no longer carries
  // them.
  down.erase(std::remove_if(down.begin(), down.end(),
                            [](const auto& t) {
                              return t->phase() == UITouchPhase::Ended || t->phase() == UITouchPhase::Cancelled;
                            }),
             down.end());
  // The remaining touches become Stationary, so only touches moved in the next step show as Moved.
  for (auto& t : down) t->setPhase(UITouchPhase::Stationary);
}

// Climbs superviews until none is left; a view with no superview is its own root.
std::shared_ptr<UIView> rootOf(const std::shared_ptr<UIView>& view) {
  auto root = view;
  while (auto parent = root->superview()) root = parent;
  return root;
}

// t = 0 gives a and t = 1 gives b; for a = (0, 0), b = (100, 50) and t = 0.4 the result is (40,
// 20).
CGPoint lerp(CGPoint a, CGPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Splits by the UTF-8 lead byte: 0xF0 and up takes four bytes, 0xE0 three, 0xC0 two, any other
// byte one. Continuation bytes are not checked.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0xF0) {
      n = 4;
    } else if (b >= 0xE0) {
      n = 3;
    } else if (b >= 0xC0) {
      n = 2;
    }
    // A lead byte too close to the end takes only the bytes left, so the loop never reads past the
    // string.
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

UIKeyInput* keyInputReady(const std::shared_ptr<UIResponder>& responder) {
  // A null responder or one that does not implement UIKeyInput yields null here, so the callers
  // return false.
  auto* input = dynamic_cast<UIKeyInput*>(responder.get());
  if (!input) return nullptr;
  // becomeFirstResponder is asked only when the responder is not already first responder.
  if (!responder->isFirstResponder() && !responder->becomeFirstResponder()) return nullptr;
  return input;
}

}  // namespace

void UIEventSimulator::wait(double seconds) {
  if (seconds <= 0) {
    // Zero or negative runs the work already due, without moving time.
    RunLoop::main().drain();
    return;
  }
  if (systemClock().isManual()) {
    // A manual clock is moved by the run loop itself; no ceiling is involved.
    RunLoop::main().advance(seconds);
    return;
  }
  auto& time = gestureTime();
  // Within a gesture the ceiling rises by exactly the wait. For example, a ceiling of 10.00 and a
  // wait of 0.05 give 10.05, so the clock can reach but not pass the gesture's own time.
  if (time.underWay) {
    time.ceiling += seconds;
    systemClock().setCeiling(time.ceiling);
  }
  RunLoop::main().runFor(seconds);
}

std::shared_ptr<UITouch> UIEventSimulator::touchDown(const std::shared_ptr<UIView>& root, CGPoint point,
                                                     int tapCount) {
  // Started before the touch is made, so the touch's timestamp already lies under the ceiling.
  startGestureTime();
  auto touch = std::make_shared<UITouch>(root, point, systemClock().now(), tapCount);
  // Appended before sending, so the event that announces it includes it.
  touchesDown().push_back(touch);
  sendCurrent();
  return touch;
}

void UIEventSimulator::touchMove(const std::vector<std::pair<std::shared_ptr<UITouch>, CGPoint>>& moves) {
  // Every listed touch gets the same timestamp; touches left out stay Stationary in the event.
  for (const auto& [touch, point] : moves) touch->moveTo(point, systemClock().now(), UITouchPhase::Moved);
  sendCurrent();
}

void UIEventSimulator::touchUp(const std::vector<std::shared_ptr<UITouch>>& touches) {
  for (const auto& touch : touches) {
    // A touch ends where it is. It stays in the list until sendCurrent drops it, which must happen
    // before endGestureTimeWhenDone checks the list.
    touch->moveTo(touch->locationInRoot(), systemClock().now(), UITouchPhase::Ended);
  }
  sendCurrent();
  endGestureTimeWhenDone();
}

void UIEventSimulator::touchCancel(const std::vector<std::shared_ptr<UITouch>>& touches) {
  for (const auto& touch : touches) {
    touch->moveTo(touch->locationInRoot(), systemClock().now(), UITouchPhase::Cancelled);
  }
  sendCurrent();
  endGestureTimeWhenDone();
}

std::shared_ptr<UIView> UIEventSimulator::tapAtPoint(const std::shared_ptr<UIView>& root, CGPoint point, int taps) {
  if (!root) return nullptr;
  std::shared_ptr<UIView> hit;
  const TapSequence sequence;
  // A taps value of zero or less counts as one. Each touch gets tapCount i, and a double tap takes
  // 0.15 s of gesture time: down, 0.05, up, 0.05, down, 0.05, up.
  for (int i = 1; i <= std::max(1, taps); ++i) {
    if (i > 1) wait(kStepInterval);
    auto touch = touchDown(root, point, i);
    // Only the first tap's view is reported.
    if (i == 1) hit = touch->view();
    wait(kStepInterval);
    touchUp({touch});
  }
  return hit;
}

bool UIEventSimulator::tapView(const std::shared_ptr<UIView>& view, int taps) {
  if (!view) return false;
  auto root = rootOf(view);
  const CGRect b = view->bounds();
  // The centre of the view's bounds, converted into the root's coordinates.
  const CGPoint point = view->convertPointToView({CGRectGetMidX(b), CGRectGetMidY(b)}, root);
  auto hit = tapAtPoint(root, point, taps);
  return hit && (hit == view || hit->isDescendantOfView(view));
}

void UIEventSimulator::longPress(const std::shared_ptr<UIView>& root, CGPoint point, double seconds) {
  auto touch = touchDown(root, point);
  wait(seconds);
  touchUp({touch});
}

void UIEventSimulator::swipe(const std::shared_ptr<UIView>& root, CGPoint from, CGPoint to, double seconds,
                             int steps) {
  // A steps value below one becomes one. With 0.1 s and 5 steps, the moves come 0.02 s apart at
  // fractions 0.2 to 1.0, so the last lands exactly on `to`.
  steps = std::max(1, steps);
  auto touch = touchDown(root, from);
  for (int i = 1; i <= steps; ++i) {
    wait(seconds / steps);
    touchMove({{touch, lerp(from, to, static_cast<double>(i) / steps)}});
  }
  touchUp({touch});
}

void UIEventSimulator::stroke(const std::shared_ptr<UIView>& root, CGPoint from, CGPoint to) {
  constexpr int kSteps = 5;
  constexpr double kStepSeconds = 0.02;
  auto touch = touchDown(root, from);
  // Five moves 0.02 s apart, then the resting move, make about 0.12 s.
  for (int i = 1; i <= kSteps; ++i) {
    wait(kStepSeconds);
    touchMove({{touch, lerp(from, to, static_cast<double>(i) / kSteps)}});
  }
  // The finger rests before it lifts: its last move goes nowhere.
  wait(kStepSeconds);
  touchMove({{touch, to}});
  touchUp({touch});
}

void UIEventSimulator::drag(const std::shared_ptr<UIView>& root, CGPoint from, CGPoint to, double seconds,
                            int steps) {
  // The same sequence as swipe; only the defaults differ.
  swipe(root, from, to, seconds, steps);
}

void UIEventSimulator::pinch(const std::shared_ptr<UIView>& root, CGPoint center, CGFloat startDistance,
                             CGFloat endDistance, int steps) {
  steps = std::max(1, steps);
  // side -1 is left of centre and +1 right. For centre (100, 100) and d = 40 the fingers are at
  // (80, 100) and (120, 100).
  auto at = [&](CGFloat d, int side) { return CGPoint{center.x + side * d / 2, center.y}; };
  auto a = touchDown(root, at(startDistance, -1));
  // Two downs send two events: the first holds a alone, the second holds a as Stationary plus b.
  auto b = touchDown(root, at(startDistance, 1));
  for (int i = 1; i <= steps; ++i) {
    wait(kStepInterval);
    // Linear in i: from 100 to 200 in 5 steps, step 2 gives 140.
    const CGFloat d = startDistance + (endDistance - startDistance) * i / steps;
    touchMove({{a, at(d, -1)}, {b, at(d, 1)}});
  }
  touchUp({a, b});
}

void UIEventSimulator::rotate(const std::shared_ptr<UIView>& root, CGPoint center, CGFloat radius, CGFloat radians,
                              int steps) {
  steps = std::max(1, steps);
  auto at = [&](CGFloat angle, int side) {
    // side -1 mirrors the point through the centre, so the fingers stay opposite; at angle 0 they
    // lie horizontally.
    return CGPoint{center.x + side * radius * std::cos(angle), center.y + side * radius * std::sin(angle)};
  };
  auto a = touchDown(root, at(0, -1));
  auto b = touchDown(root, at(0, 1));
  for (int i = 1; i <= steps; ++i) {
    wait(kStepInterval);
    // For π/2 in 5 steps, the first step turns π/10.
    const CGFloat angle = radians * i / steps;
    touchMove({{a, at(angle, -1)}, {b, at(angle, 1)}});
  }
  touchUp({a, b});
}

bool UIEventSimulator::typeText(const std::shared_ptr<UIResponder>& input, const std::string& text) {
  auto* keys = keyInputReady(input);
  if (!keys) return false;
  // One insertText per UTF-8 character, so a multi-byte character is never split across calls.
  for (const auto& c : characters(text)) keys->insertText(c);
  return true;
}

bool UIEventSimulator::pasteText(const std::shared_ptr<UIResponder>& input, const std::string& text) {
  auto* keys = keyInputReady(input);
  if (!keys) return false;
  keys->insertText(text);
  return true;
}

bool UIEventSimulator::pressReturn(const std::shared_ptr<UIResponder>& input) {
  auto* keys = keyInputReady(input);
  if (!keys) return false;
  // Return is sent as a newline insertion.
  keys->insertText("\n");
  return true;
}

bool UIEventSimulator::pressDelete(const std::shared_ptr<UIResponder>& input, int times) {
  auto* keys = keyInputReady(input);
  if (!keys) return false;
  // A times value of zero or less still takes focus and returns true, but deletes nothing.
  for (int i = 0; i < times; ++i) keys->deleteBackward();
  return true;
}

void UIEventSimulator::resetForTesting() {
  touchesDown().clear();
  // std::exchange reads and clears the flag in one step; the ceiling is lifted only if the clock
  // had taken one.
  if (std::exchange(gestureTime().underWay, false)) systemClock().liftCeiling();
  gestureTime().sequences = 0;
  UIEventDispatcher::resetForTesting();
}

}  // namespace kelvo
