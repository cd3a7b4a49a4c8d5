/*
 * Turns one finger on a handle into a translation. The first touch to land is kept weakly, and its
 * spot in the grandparent crop view becomes startTranslation; each move of that finger sets
 * translation to the offset from that spot and then tells the delegate. The delegate is asked
 * once, at touch-down, whether the gesture drives anything, and ended and cancelled touches both
 * go through finish.
 */
#include "capture/crop/KXCropControl.h"

#include <algorithm>
#include <utility>

#include "platform/uikit/UITouch.h"

namespace kelvo {

std::shared_ptr<KXCropControl> KXCropControl::create(int type) {
  auto control = make<KXCropControl>(CGRectMake(0, 0, kSize, kSize));
  control->type_ = type;
  return control;
}

void KXCropControl::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(std::nullopt);
  setUserInteractionEnabled(true);
}

std::shared_ptr<UIView> KXCropControl::cropView() const {
  auto parent = superview();
  return parent ? parent->superview() : nullptr;
}

void KXCropControl::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  (void)event;
  // While the kept finger is down, further fingers are ignored, so the start point is not reset in
  // the middle of a drag.
  if (touches.empty() || touch_.lock()) return;
  touch_ = touches.front();
  startTranslation_ = touches.front()->locationInView(cropView());
  translation_ = CGPointZero;
  auto delegate = delegate_.lock();
  enable_ = delegate && delegate->cropControlBegan(*this);
}

void KXCropControl::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  (void)event;
  if (!enable_) return;
  auto container = cropView();
  const auto mine = touch_.lock();
  for (const auto& touch : touches) {
    if (touch != mine || touch->phase() == UITouchPhase::Stationary) continue;
    const CGPoint at = touch->locationInView(container);
    translation_ = {at.x - startTranslation_.x, at.y - startTranslation_.y};
    if (auto delegate = delegate_.lock()) delegate->cropControlMoved(*this);
  }
}

void KXCropControl::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  (void)event;
  finish(touches);
}

void KXCropControl::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
  (void)event;
  finish(touches);
}

void KXCropControl::finish(const UITouchSet& touches) {
  const auto mine = touch_.lock();
  if (std::find(touches.begin(), touches.end(), mine) == touches.end()) return;
  touch_.reset();
  // A refused gesture still clears the finger, but the delegate hears an end only after a begin it
  // granted.
  if (!std::exchange(enable_, false)) return;
  if (auto delegate = delegate_.lock()) delegate->cropControlEnded(*this);
}

}  // namespace kelvo
