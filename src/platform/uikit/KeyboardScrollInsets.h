// When the keyboard goes down, the room under it that scroll views gave
// their content (UIScrollView::keyboardBottomInset) goes with it: a list
// scrolled into that room springs back inside its own range, as on the
// phone, rather than staying scrolled past its end. A list being dragged or
// gliding is left to come to rest by itself. Main thread only.
#pragma once

#include <memory>

namespace kelvo {

class UIView;

class KeyboardScrollInsets {
 public:
  // Called by the keyboard once it is down.
  static void keyboardWentDown();

 private:
  static void springBack(const std::shared_ptr<UIView>& view);
};

}  // namespace kelvo
