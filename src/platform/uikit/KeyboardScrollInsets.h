// What the keyboard covers of a list, and what follows when it goes.
//
// Views can ride on the keyboard: a composer's bar or a dictation button
// standing on its top while it shows. They cover the list behind them as
// the keyboard does, so the room a list gets to scroll its last rows into
// sight (UIScrollView::keyboardBottomInset) reaches up to the top of the
// riders standing on the keyboard (or on one another) across the list.
//
// When the keyboard goes down, the room under it that scroll views gave
// their content goes with it: a list scrolled into that room springs back
// inside its own range, as on the phone, rather than staying scrolled past
// its end. A list being dragged or gliding is left to come to rest by
// itself. Main thread only.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIView;

class KeyboardScrollInsets {
 public:
  // `view` rides on the keyboard from now on; held weakly. It counts only
  // while it shows (it and its ancestors not hidden) with its bottom on the
  // keyboard's top or on another rider's top.
  static void addRider(const std::shared_ptr<UIView>& view);
  // The top, in screen points, of what covers `list` from the bottom of
  // the screen: the shown keyboard's top, raised by the riders standing on
  // it in the list's window across the list (not the list itself, nor one
  // of its ancestors or subviews).
  static CGFloat coverTop(const UIView& list);
  // Called by the keyboard once it is down.
  static void keyboardWentDown();
  // `view`'s bounds in screen points; empty when it is in no window.
  static CGRect onScreen(const UIView& view);

 private:
  static void springBack(const std::shared_ptr<UIView>& view);
};

}  // namespace kelvo
