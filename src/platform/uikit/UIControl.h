// The base of buttons, switches, fields and the other controls: enabled,
// selected and highlighted states, and target-action for control events.
// A touch that begins in an enabled control highlights it and sends
// TouchDown; ending inside sends TouchUpInside, outside TouchUpOutside; a
// cancelled touch sends TouchCancel. Actions run synchronously, in the order
// they were added. A disabled control takes no touches: they go to the view
// behind it. Held by std::shared_ptr; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/foundation/MethodHooks.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

enum UIControlEvents : std::uint32_t {
  UIControlEventTouchDown = 1u << 0,
  UIControlEventTouchDownRepeat = 1u << 1,
  UIControlEventTouchDragInside = 1u << 2,
  UIControlEventTouchDragOutside = 1u << 3,
  UIControlEventTouchDragEnter = 1u << 4,
  UIControlEventTouchDragExit = 1u << 5,
  UIControlEventTouchUpInside = 1u << 6,
  UIControlEventTouchUpOutside = 1u << 7,
  UIControlEventTouchCancel = 1u << 8,
  UIControlEventValueChanged = 1u << 12,
  UIControlEventEditingDidBegin = 1u << 16,
  UIControlEventEditingChanged = 1u << 17,
  UIControlEventEditingDidEnd = 1u << 18,
  UIControlEventEditingDidEndOnExit = 1u << 19,
  UIControlEventAllTouchEvents = 0x00000FFFu,
  UIControlEventAllEditingEvents = 0x000F0000u,
  UIControlEventAllEvents = 0xFFFFFFFFu,
};

// Bits of a control's state; Normal is none of them.
enum UIControlState : unsigned {
  UIControlStateNormal = 0,
  UIControlStateHighlighted = 1 << 0,
  UIControlStateDisabled = 1 << 1,
  UIControlStateSelected = 1 << 2,
};

enum class UIControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class UIControlContentVerticalAlignment { Center, Top, Bottom, Fill };

class UIControl : public UIView {
 public:
  // `event` is borrowed for the call; null when the action was sent by code.
  using Action = std::function<void(UIControl& sender, UIEvent* event)>;

  static std::shared_ptr<UIControl> create(CGRect frame = CGRectZero) { return make<UIControl>(frame); }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  // The UIControlState bits now in effect.
  unsigned state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
  void setContentHorizontalAlignment(UIControlContentHorizontalAlignment a);
  UIControlContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
  void setContentVerticalAlignment(UIControlContentVerticalAlignment a);

  // Target-action. `target` only identifies the registration (for
  // removeTarget); it is never called through. The same target and action
  // can be added for several events.
  void addTarget(const void* target, Action action, std::uint32_t events);
  // A member function of an object held weakly: a target that is gone is
  // skipped.
  template <typename T>
  void addTarget(const std::shared_ptr<T>& target, void (T::*method)(UIControl&), std::uint32_t events) {
    std::weak_ptr<T> weak = target;
    addTarget(static_cast<const void*>(target.get()),
              [weak, method](UIControl& sender, UIEvent*) {
                if (auto t = weak.lock()) ((*t).*method)(sender);
              },
              events);
  }
  // The same for a registered class's action named `selector` (such as
  // "onLogin:"): each call is reported to the hook registry as a call of
  // that selector on the target, the sender its argument, so that rules can
  // watch it. The target's class declares the selector beside its definition
  // (MethodHooks::declare). `selector` is a literal, kept by pointer.
  template <typename T>
  void addTarget(const std::shared_ptr<T>& target, const char* selector, void (T::*method)(UIControl&),
                 std::uint32_t events) {
    static_assert(std::is_base_of_v<KVCObject, T>, "reported actions belong to registered classes");
    std::weak_ptr<T> weak = target;
    addTarget(static_cast<const void*>(target.get()),
              [weak, selector, method](UIControl& sender, UIEvent*) {
                auto t = weak.lock();
                if (!t) return;
                MethodHooks::call(
                    *t, nullptr, selector,
                    [&sender] { return MethodHooks::Arguments{InvocationValue::objectValue(sender.self())}; },
                    [&t, &sender, method](Invocation*) { ((*t).*method)(sender); });
              },
              events);
  }
  // Removes `events` from every registration of `target` (a null target:
  // every registration); registrations left with no events go away.
  void removeTarget(const void* target, std::uint32_t events);
  // The events registered by any target.
  std::uint32_t allControlEvents() const;
  // Whether `target` has registrations (for tests and inspection).
  bool hasTarget(const void* target) const;

  // Runs the actions registered for any of `events` (in the order they were
  // added), as a tap or code does. Works on a disabled control too, as on
  // the platform.
  void sendActionsForControlEvents(std::uint32_t events, UIEvent* event = nullptr);

  std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

 protected:
  // Tracking hooks: beginTracking returning false stops the tracking of this
  // touch. endTracking runs once the control is no longer highlighted and
  // before the up events are sent (isTouchInside tells where it ended).
  virtual bool beginTrackingWithTouch(UITouch& touch, UIEvent* event);
  virtual bool continueTrackingWithTouch(UITouch& touch, UIEvent* event);
  virtual void endTrackingWithTouch(UITouch* touch, UIEvent* event);
  virtual void cancelTrackingWithEvent(UIEvent* event);
  // Called after enabled, selected or highlighted changed.
  virtual void stateDidChange() {}

 private:
  struct Registration {
    const void* target;
    Action action;
    std::uint32_t events;
  };
  // Whether a point (in bounds coordinates) still counts as inside for a
  // tracking touch: the bounds grown by 70 points on each side.
  bool isInsideForTracking(CGPoint point) const;

  std::vector<Registration> registrations_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  UIControlContentHorizontalAlignment horizontalAlignment_ = UIControlContentHorizontalAlignment::Center;
  UIControlContentVerticalAlignment verticalAlignment_ = UIControlContentVerticalAlignment::Center;
};

}  // namespace kelvo
