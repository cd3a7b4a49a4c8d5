// The arithmetic the form keyboard adapters share: how far a form hanging
// from a top spacing constraint must rise so that the edited field clears
// the keyboard, and how it comes back. All values in points; the lift is 0
// at rest. A value held by its adapter; main thread.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class NSLayoutConstraint;
class UIView;
struct Notification;

struct KeyboardLift {
  CGFloat keyboardHeight = 0;
  // How far the form is lifted now.
  CGFloat lift = 0;
  // The room between the edited field's bottom and the screen's bottom with
  // the form at rest.
  CGFloat roomBelow = 0;

  // Measures the room below `field` (in window coordinates, less the
  // current lift).
  void measure(const UIView& field);
  // The keyboard covers the field, or the form is lifted now.
  bool isNeedAdjust() const { return keyboardHeight > roomBelow || lift != 0; }
  // The form rises by exactly the overlap (never below its rest): the
  // constraint gives back the old lift and takes the new one.
  void update(NSLayoutConstraint* constraint);
  // The keyboard went away: the constraint gets the lift back; lift and
  // keyboard height become 0.
  void restore(NSLayoutConstraint* constraint);

  // The height of a keyboard notification's end frame (0 when it has none).
  static CGFloat endHeight(const Notification& notification);
  // Lays `parent` out inside an animation with the keyboard's duration and
  // curve from `notification`.
  static void animateLayout(const Notification& notification, const std::weak_ptr<UIView>& parent);
};

}  // namespace kelvo
