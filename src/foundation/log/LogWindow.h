// The floating window of the on-screen log, above alerts: dragged by a
// finger on any part that does not take the touch itself, and resized by
// the fold and unfold buttons with its right edge kept in place. It never
// leaves the screen. Held by LogUtil, which it is handed to at start-up;
// main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIWindow.h"

namespace kelvo {

class LogWindow : public UIWindow {
 public:
  static std::shared_ptr<LogWindow> create(CGRect frame) { return make<LogWindow>(frame); }

  // Makes the on-screen log's window at (20, 40), hidden, holding the log's
  // expanded view and sized to it, and hands both to LogUtil. Once: later
  // calls change nothing while LogUtil holds a window. Called by the
  // application at start-up.
  static void installInLogUtil();

  // Takes `frame`'s size (its origin is ignored): the window grows or
  // shrinks to the left, keeping its right edge, then is moved back inside
  // the screen where it would stick out.
  void updateFrameWithFrame(CGRect frame);

  // The first touch's position in the window when it went down.
  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  // Moves the window by the first touch's offset from where it went down,
  // stopping at the screen's edges. The window moves under the finger, so
  // the finger keeps its place in the window.
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  double lastX_ = 0;
  double lastY_ = 0;
};

}  // namespace kelvo
