#include "platform/uikit/UISwitch.h"

#include "platform/uikit/UITouch.h"

namespace kelvo {

void UISwitch::setOn(bool on, bool) {
  on_ = on;
  setNeedsDisplay();
}

void UISwitch::setFrame(CGRect frame) {
  frame.size = kSize;
  UIControl::setFrame(frame);
}

void UISwitch::endTrackingWithTouch(UITouch* touch, UIEvent*) {
  if (!touch || !isTouchInside()) return;
  on_ = !on_;
  sendActionsForControlEvents(UIControlEventValueChanged);
}

}  // namespace kelvo
