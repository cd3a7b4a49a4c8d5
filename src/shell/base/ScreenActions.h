// The actions of screens and of their cells and views, hookable by name: a
// class names its control and gesture actions once, where it registers (a
// screen in registerClass, a cell or view where its interface file is
// registered),
//
//   nameScreenActions(kName, screenAction("onButtonPost:", &CommunityViewController::onButtonPost),
//                     screenAction("onTapBackground:", &CommunityViewController::onTapBackground));
//
// which declares them to the hook registry (MethodHooks) under that class
// name, and adds them to its controls and recognisers through
// addScreenAction, which reports every call of a named action under its
// name and class, so that an analytics rule can watch any screen's, cell's
// or view's action. The class name is passed with each call, so that a cell
// or view the class registry does not know, or a subclass of the naming
// class, is still reached by a rule on the naming class. An action its class
// did not name runs unreported. Names are given at start-up; everything on
// the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MethodHooks.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIGestureRecognizer.h"

namespace kelvo {

// The selector name of an action and the class that named it.
struct ScreenActionName {
  const char* selector = nullptr;
  std::string className;
};

// The names given to the member functions of type `M`.
template <typename M>
class ScreenActionNames {
 public:
  // `selector` is a literal, kept by pointer.
  static void name(M method, const char* selector, const std::string& className) {
    for (auto& [known, name] : entries()) {
      if (known == method) {
        name = {selector, className};
        return;
      }
    }
    entries().emplace_back(method, ScreenActionName{selector, className});
  }
  // Null when the method was given no name; valid until the next name.
  static const ScreenActionName* nameOf(M method) {
    if (const ScreenActionName* name = find(method)) return name;
    return ClassRegistry::completeDeferred() ? find(method) : nullptr;
  }

 private:
  static const ScreenActionName* find(M method) {
    for (const auto& [known, name] : entries()) {
      if (known == method) return &name;
    }
    return nullptr;
  }
  static std::vector<std::pair<M, ScreenActionName>>& entries() {
    static std::vector<std::pair<M, ScreenActionName>> named;
    return named;
  }
};

template <typename M>
struct ScreenAction {
  const char* selector;
  M method;
};

// One action of a screen, cell or view class and its selector name
// ("onButtonPost:").
template <typename M>
ScreenAction<M> screenAction(const char* selector, M method) {
  static_assert(std::is_member_function_pointer_v<M>, "actions are member functions");
  return {selector, method};
}

// Declares the actions hookable on the class `className` and names them for
// addScreenAction.
template <typename... M>
void nameScreenActions(const std::string& className, ScreenAction<M>... actions) {
  (MethodHooks::declare(className, {actions.selector}), ...);
  (ScreenActionNames<M>::name(actions.method, actions.selector, className), ...);
}

namespace screen_actions_detail {

// Adds `run(target, sender)` to `control`, holding `target` weakly; reported
// under `name` when there is one.
template <typename T, typename Run>
void addControlAction(UIControl& control, const std::shared_ptr<T>& target, const ScreenActionName* name, Run run,
                      std::uint32_t events) {
  static_assert(std::is_base_of_v<KVCObject, T>, "hookable actions belong to objects the hooks can receive");
  std::weak_ptr<T> weak = target;
  if (!name) {
    control.addTarget(
        static_cast<const void*>(target.get()),
        [weak, run](UIControl& sender, UIEvent*) {
          if (auto t = weak.lock()) run(*t, sender);
        },
        events);
    return;
  }
  control.addTarget(
      static_cast<const void*>(target.get()),
      [weak, run, name = *name](UIControl& sender, UIEvent*) {
        auto t = weak.lock();
        if (!t) return;
        MethodHooks::call(
            *t, name.className.c_str(), name.selector,
            [&sender] { return MethodHooks::Arguments{InvocationValue::objectValue(sender.shared_from_this())}; },
            [&t, &sender, &run](Invocation*) { run(*t, sender); });
      },
      events);
}

// The same for a recogniser; a named one is reported with no argument value
// (a recogniser is not a registered object).
template <typename T, typename Run>
void addRecognizerAction(UIGestureRecognizer& recognizer, const std::shared_ptr<T>& target,
                         const ScreenActionName* name, Run run) {
  static_assert(std::is_base_of_v<KVCObject, T>, "hookable actions belong to objects the hooks can receive");
  std::weak_ptr<T> weak = target;
  if (!name) {
    recognizer.addTarget(static_cast<const void*>(target.get()), [weak, run](UIGestureRecognizer& g) {
      if (auto t = weak.lock()) run(*t, g);
    });
    return;
  }
  recognizer.addTarget(static_cast<const void*>(target.get()), [weak, run, name = *name](UIGestureRecognizer& g) {
    auto t = weak.lock();
    if (!t) return;
    MethodHooks::call(
        *t, name.className.c_str(), name.selector,
        [] { return MethodHooks::Arguments{InvocationValue::data(Value())}; },
        [&t, &g, &run](Invocation*) { run(*t, g); });
  });
}

}  // namespace screen_actions_detail

// `target`'s `method` (its own or a base class's) as `control`'s action for
// `events`, held weakly; reported under its name, with the control as its
// argument, when the class that declares it named it.
template <typename T, typename B>
void addScreenAction(UIControl& control, const std::shared_ptr<T>& target, void (B::*method)(UIControl&),
                     std::uint32_t events) {
  static_assert(std::is_base_of_v<B, T>, "the action is the target's own or a base class's");
  screen_actions_detail::addControlAction(
      control, target, ScreenActionNames<void (B::*)(UIControl&)>::nameOf(method),
      [method](T& t, UIControl& sender) { (t.*method)(sender); }, events);
}

// The same for an action that does not look at its sender. An overloaded
// name picks the sender-taking action above.
template <typename T, typename M>
  requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, T&>
void addScreenAction(UIControl& control, const std::shared_ptr<T>& target, M method, std::uint32_t events) {
  screen_actions_detail::addControlAction(control, target, ScreenActionNames<M>::nameOf(method),
                                          [method](T& t, UIControl&) { (t.*method)(); }, events);
}

// The same for a recogniser's action.
template <typename T, typename B, typename R>
void addScreenAction(UIGestureRecognizer& recognizer, const std::shared_ptr<T>& target, void (B::*method)(R&)) {
  static_assert(std::is_base_of_v<B, T>, "the action is the target's own or a base class's");
  screen_actions_detail::addRecognizerAction(
      recognizer, target, ScreenActionNames<void (B::*)(R&)>::nameOf(method),
      [method](T& t, UIGestureRecognizer& g) { (t.*method)(static_cast<R&>(g)); });
}

// The same for a recogniser's action that does not look at the recogniser.
template <typename T, typename M>
  requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, T&>
void addScreenAction(UIGestureRecognizer& recognizer, const std::shared_ptr<T>& target, M method) {
  screen_actions_detail::addRecognizerAction(recognizer, target, ScreenActionNames<M>::nameOf(method),
                                             [method](T& t, UIGestureRecognizer&) { (t.*method)(); });
}

}  // namespace kelvo
