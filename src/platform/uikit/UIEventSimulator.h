// Drives the interface as a person would, for tests and the host's scripts:
// taps, long presses, swipes, drags, pinches, rotations and typing. Touches
// go through the event dispatcher exactly as real ones (hit testing, gesture
// recognisers, controls). Between touch phases the run loop's clock moves
// on by kStepInterval (advanced with a manual clock, run with a real one),
// so timers and animations due meanwhile fire. On a real clock that takes
// a ceiling (Clock::setCeiling, the host's), a gesture's time is its own:
// from its first touch to its last, the clock goes no further than its
// steps, however long the main thread takes between them, so a tap stays
// a tap and a long press is one only when held long enough. Static
// functions; main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIResponder;
class UITouch;
class UIView;

class UIEventSimulator {
 public:
  static constexpr double kStepInterval = 0.05;

  // Taps the centre of `view` in its root view (window) `taps` times.
  // Returns whether the touches landed in `view` or inside it (a view on
  // top, a hidden or disabled view make them land elsewhere or nowhere).
  static bool tapView(const std::shared_ptr<UIView>& view, int taps = 1);
  // Taps `point` of `root` (in its coordinates); returns the view hit.
  static std::shared_ptr<UIView> tapAtPoint(const std::shared_ptr<UIView>& root, CGPoint point, int taps = 1);
  // Holds one finger at `point` for `seconds`, then lifts it.
  static void longPress(const std::shared_ptr<UIView>& root, CGPoint point, double seconds = 0.6);
  // One finger from `from` to `to` in `steps` moves spread over `seconds`,
  // then lifted. A swipe is quick; a drag is the same gesture done slowly.
  static void swipe(const std::shared_ptr<UIView>& root, CGPoint from, CGPoint to, double seconds = 0.1,
                    int steps = 5);
  static void drag(const std::shared_ptr<UIView>& root, CGPoint from, CGPoint to, double seconds = 0.5,
                   int steps = 10);
  // A quick stroke of one finger from `from` to `to` that stops there
  // before it lifts, as a hand scrolls a list a set way: what follows the
  // finger has no speed left to glide on with. About a tenth of a second.
  static void stroke(const std::shared_ptr<UIView>& root, CGPoint from, CGPoint to);
  // Two fingers on either side of `center`, horizontally, going from
  // `startDistance` apart to `endDistance` apart.
  static void pinch(const std::shared_ptr<UIView>& root, CGPoint center, CGFloat startDistance, CGFloat endDistance,
                    int steps = 5);
  // Two fingers `radius` from `center`, turning by `radians` (clockwise
  // positive on screen).
  static void rotate(const std::shared_ptr<UIView>& root, CGPoint center, CGFloat radius, CGFloat radians,
                     int steps = 5);

  // Touch primitives for other sequences. Each sends one event holding
  // every touch down (the others stationary).
  static std::shared_ptr<UITouch> touchDown(const std::shared_ptr<UIView>& root, CGPoint point, int tapCount = 1);
  static void touchMove(const std::vector<std::pair<std::shared_ptr<UITouch>, CGPoint>>& moves);
  static void touchUp(const std::vector<std::shared_ptr<UITouch>>& touches);
  static void touchCancel(const std::vector<std::shared_ptr<UITouch>>& touches);
  // Moves the run loop's clock on by `seconds` (see above); within a
  // gesture, by no more on a clock that takes a ceiling.
  static void wait(double seconds);

  // Typing into a text field or text view: makes it first responder when it
  // is not, then presses one key per character. Returns false when it cannot
  // take the text (not a text input, or refused first responder).
  static bool typeText(const std::shared_ptr<UIResponder>& input, const std::string& text);
  // The whole text as one change, as a paste or an input method does.
  static bool pasteText(const std::shared_ptr<UIResponder>& input, const std::string& text);
  static bool pressReturn(const std::shared_ptr<UIResponder>& input);
  static bool pressDelete(const std::shared_ptr<UIResponder>& input, int times = 1);

  // Forgets touches left down by an earlier sequence (between tests).
  static void resetForTesting();
};

}  // namespace kelvo
