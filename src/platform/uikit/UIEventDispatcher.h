// Delivers touch events: hit-tests each new touch in its root view (a
// window), gives the touches to the gesture recognisers of the touched view
// and its ancestors first and then to the touched view, and applies the
// recognisers' rules across them (waiting for required failures, exclusive
// recognition, cancelling the view's touches, delayed touchesBegan).
// The window's sendEvent and the event simulator call it. Static functions
// over process-wide state; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UIGestureRecognizer.h"

namespace kelvo {

class UIEvent;

class UIEventDispatcher {
 public:
  // Sends one event. Touches in the Began phase are hit-tested in their root
  // view first; a touch that hits nothing goes nowhere.
  static void sendEvent(UIEvent& event);

  // Whether any touch is down.
  static bool hasTouchesDown();
  // Whether `recognizer` is taking part in the current gestures (it has seen
  // touches and has not been reset since).
  static bool isInPlay(const UIGestureRecognizer& recognizer);
  // Whether some touch is seen by both recognisers.
  static bool shareTouches(const UIGestureRecognizer& a, const UIGestureRecognizer& b);
  static std::vector<std::shared_ptr<UIGestureRecognizer>> recognizersInPlay();

  // Called by a recogniser after its state changed from `from`.
  static void recognizerDidChangeState(UIGestureRecognizer& recognizer, UIGestureRecognizerState from);

  // Resets the recognisers whose gesture is over once no touch is down
  // (called after a recogniser's targets ran).
  static void settle();

  // Forgets every touch and recogniser in play (between tests).
  static void resetForTesting();
};

}  // namespace kelvo
