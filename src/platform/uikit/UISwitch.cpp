#include "platform/uikit/UISwitch.h"

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIGraphics.h"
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


void UISwitch::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  const CGRect track = CGRectMake(rect.origin.x, rect.origin.y, 51, 31);
  const UIColor on = onTintColor_.value_or(UIColor::colorWithRed(0.3, 0.85, 0.39, 1));
  context->beginPath();
  context->addRoundedRect(CGRectInset(track, 0.5, 0.5), 15);
  context->setFillColor(on_ ? CGColorRGBA{on.red(), on.green(), on.blue(), on.alpha()} : CGColorRGBA{1, 1, 1, 1});
  context->fillPath();
  if (!on_) {
    context->beginPath();
    context->addRoundedRect(CGRectInset(track, 0.5, 0.5), 15);
    context->setStrokeColor({0.9, 0.9, 0.9, 1});
    context->setLineWidth(1.5);
    context->strokePath();
  }
  const UIColor thumb = thumbTintColor_.value_or(UIColor::whiteColor());
  const CGRect knob = CGRectMake(track.origin.x + (on_ ? 22 : 2), track.origin.y + 2, 27, 27);
  context->setFillColor({0.75, 0.75, 0.75, 1});
  context->fillEllipseInRect(CGRectInset(knob, -0.5, -0.5));
  context->setFillColor({thumb.red(), thumb.green(), thumb.blue(), thumb.alpha()});
  context->fillEllipseInRect(knob);
}

}  // namespace kelvo
