#include "platform/uikit/UIControl.h"

#include <algorithm>

#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {

void UIControl::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) highlighted_ = false;
  stateDidChange();
}

void UIControl::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

unsigned UIControl::state() const {
  unsigned s = UIControlStateNormal;
  if (highlighted_) s |= UIControlStateHighlighted;
  if (!enabled_) s |= UIControlStateDisabled;
  if (selected_) s |= UIControlStateSelected;
  return s;
}

void UIControl::setContentHorizontalAlignment(UIControlContentHorizontalAlignment a) {
  horizontalAlignment_ = a;
  setNeedsLayout();
}

void UIControl::setContentVerticalAlignment(UIControlContentVerticalAlignment a) {
  verticalAlignment_ = a;
  setNeedsLayout();
}

void UIControl::addTarget(const void* target, Action action, std::uint32_t events) {
  if (!action || events == 0) return;
  registrations_.push_back(Registration{target, std::move(action), events});
}

void UIControl::removeTarget(const void* target, std::uint32_t events) {
  for (auto& r : registrations_) {
    if (!target || r.target == target) r.events &= ~events;
  }
  registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                      [](const Registration& r) { return r.events == 0; }),
                       registrations_.end());
}

std::uint32_t UIControl::allControlEvents() const {
  std::uint32_t all = 0;
  for (const auto& r : registrations_) all |= r.events;
  return all;
}

bool UIControl::hasTarget(const void* target) const {
  return std::any_of(registrations_.begin(), registrations_.end(),
                     [target](const Registration& r) { return r.target == target; });
}

void UIControl::sendActionsForControlEvents(std::uint32_t events, UIEvent* event) {
  auto keep = self();
  // Actions may add or remove registrations; the ones present now run.
  auto registrations = registrations_;
  for (auto& r : registrations) {
    if (r.events & events) r.action(*this, event);
  }
}

std::shared_ptr<UIView> UIControl::hitTest(CGPoint point, UIEvent* event) {
  if (!enabled_) return nullptr;
  return UIView::hitTest(point, event);
}

bool UIControl::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  // The control's own single tap wins over a single-tap recogniser of
  // another view, as the platform arranges for its default actions.
  return !(UITapGestureRecognizer::isSingleTapOfAnotherView(recognizer, *this) &&
           (allControlEvents() & UIControlEventAllTouchEvents));
}

bool UIControl::isInsideForTracking(CGPoint point) const {
  return CGRectContainsPoint(CGRectInset(bounds(), -70, -70), point);
}

bool UIControl::beginTrackingWithTouch(UITouch&, UIEvent*) { return true; }
bool UIControl::continueTrackingWithTouch(UITouch&, UIEvent*) { return true; }
void UIControl::endTrackingWithTouch(UITouch*, UIEvent*) {}
void UIControl::cancelTrackingWithEvent(UIEvent*) {}

void UIControl::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  if (touches.empty() || tracking_) return;
  auto keep = self();
  auto& touch = *touches.front();
  touchInside_ = true;
  tracking_ = beginTrackingWithTouch(touch, event);
  setHighlighted(true);
  std::uint32_t events = UIControlEventTouchDown;
  if (touch.tapCount() > 1) events |= UIControlEventTouchDownRepeat;
  sendActionsForControlEvents(events, event);
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  if (touches.empty()) return;
  auto keep = self();
  auto& touch = *touches.front();
  const bool wasInside = touchInside_;
  touchInside_ = isInsideForTracking(touch.locationInView(self()));
  setHighlighted(touchInside_);
  if (tracking_) tracking_ = continueTrackingWithTouch(touch, event);
  std::uint32_t events = touchInside_ ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
  if (wasInside != touchInside_) events |= touchInside_ ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
  sendActionsForControlEvents(events, event);
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  if (touches.empty()) return;
  auto keep = self();
  auto& touch = *touches.front();
  touchInside_ = isInsideForTracking(touch.locationInView(self()));
  tracking_ = false;
  setHighlighted(false);
  endTrackingWithTouch(&touch, event);
  sendActionsForControlEvents(touchInside_ ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside, event);
  touchInside_ = false;
}

void UIControl::touchesCancelled(const UITouchSet&, UIEvent* event) {
  auto keep = self();
  tracking_ = false;
  touchInside_ = false;
  cancelTrackingWithEvent(event);
  setHighlighted(false);
  sendActionsForControlEvents(UIControlEventTouchCancel, event);
}

}  // namespace kelvo
