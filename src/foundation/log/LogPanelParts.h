// The pieces both states of the on-screen log window are drawn with: the
// dark see-through ground, the "LOG" icon at the left of its bar (a triple
// tap on it is how the window is closed from either state) and the plain
// white-titled bar buttons, and the gesture actions of both, reported to
// the hook registry by name. Stateless; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/MethodHooks.h"
#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIGestureRecognizer.h"

namespace kelvo {

class UIButton;
class UITapGestureRecognizer;
class UIView;

namespace log_panel {

std::shared_ptr<UIView> makeGround(CGRect frame);
// Adds the icon to `ground` and gives it a triple-tap recognizer, returned
// for its target.
std::shared_ptr<UITapGestureRecognizer> addIcon(UIView& ground);
std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title);

// `owner`'s `method` (held weakly) as the recogniser's action, each call
// reported to the hook registry as `selector` of `className`, so that an
// analytics rule on that name sees the gesture as it sees a screen's. The
// class declares the name (MethodHooks::declare) where it registers its
// interface file; both names are literals.
template <typename T>
void addHookedAction(UIGestureRecognizer& recognizer, const std::shared_ptr<T>& owner, const char* className,
                     const char* selector, void (T::*method)(UIGestureRecognizer&)) {
  std::weak_ptr<T> weak = owner;
  recognizer.addTarget(static_cast<const void*>(owner.get()),
                       [weak, className, selector, method](UIGestureRecognizer& gesture) {
                         auto self = weak.lock();
                         if (!self) return;
                         // A recogniser is not a registered object: no argument value.
                         MethodHooks::call(
                             *self, className, selector,
                             [] { return MethodHooks::Arguments{InvocationValue::data(Value())}; },
                             [&self, &gesture, method](Invocation*) { ((*self).*method)(gesture); });
                       });
}

}  // namespace log_panel
}  // namespace kelvo
