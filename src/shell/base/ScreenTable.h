// The screen table: the marked part of the class registry from which screens
// are opened by name. Names that come from data (bundle lists, command URLs,
// server replies) reach only the classes registered here, never an arbitrary
// registered class. Each screen class registers once, next to its
// definition, with its registry superclass, and lists the initialisers it
// offers by the selector names callers use ("init",
// "initWithNibName:bundle:", "initWithTargetURL:title:", ...), each a typed
// function that the table feeds from an argument list:
//
//   ScreenTable::define<WapBrowserViewController, BaseViewController>("WapBrowserViewController")
//       .initializer("initWithTargetURL:title:", [](std::string url, std::string title) {
//         return std::make_shared<WapBrowserViewController>(url, title);
//       });
//
// A class constructible from a nib name offers "initWithNibName:bundle:" (a
// missing name gives the file registered under the class's name; a class
// without that constructor always loads its own); a default-constructible
// class offers "init". A class with a static
// getInitSelector() names its own default initialiser. Main thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class BaseNavigationViewController;
class BaseViewController;

class ScreenTable {
 public:
  // One argument: none (nil), text, integer, real, flag, a registered
  // object, or any other object (a std::shared_ptr in a std::any, such as a
  // picture).
  using Argument =
      std::variant<std::monostate, std::string, std::int64_t, double, bool, std::shared_ptr<KVCObject>, std::any>;
  using Arguments = std::vector<Argument>;
  using Initializer = std::function<std::shared_ptr<UIViewController>(const Arguments&)>;
  using InstanceTest = std::function<bool(const UIViewController&)>;

  // What a screen is, as the openers check it.
  enum class Kind { Screen, NavigationController, Other };

  // The selectors every screen table user spells the same way.
  static constexpr const char* kInit = "init";
  static constexpr const char* kInitWithNibName = "initWithNibName:bundle:";

  template <typename C>
  class Builder;

  // Registers `C` as a screen under `name`, in the class registry with
  // `Base` as its registry superclass (void: none) and in the table with its
  // kind and default initialisers. Replaces an earlier entry of that name.
  template <typename C, typename Base>
  static Builder<C> define(const std::string& name);

  static bool isScreen(const std::string& name);
  // Every registered screen name, in name order.
  static std::vector<std::string> names();
  // Whether `controller` is of the named screen class or a subclass of it;
  // NO for a name that is not a screen.
  static bool isKindOf(const UIViewController& controller, const std::string& name);
  // nullopt for a name that is not a screen.
  static std::optional<Kind> kindOf(const std::string& name);
  static bool offers(const std::string& name, const std::string& selector);
  // The initialiser a caller that names none gets: the class's own choice,
  // else "initWithNibName:bundle:". Empty for a name that is not a screen.
  static std::string defaultInitializer(const std::string& name);

  // A new screen from the named initialiser (the default one when empty),
  // with `arguments` in order; arguments not supplied are nil. Null, with a
  // log line, when the name is not a screen, the initialiser is not offered
  // or it answers none.
  static std::shared_ptr<UIViewController> create(const std::string& name, const std::string& selector = {},
                                                  const Arguments& arguments = {});

 private:
  static void addEntry(const std::string& name, Kind kind, std::string defaultInitializer, InstanceTest isInstance);
  static void addInitializer(const std::string& name, const std::string& selector, Initializer initializer);

  template <typename T>
  static T argumentAs(const Arguments& arguments, std::size_t index);

  template <typename C, typename R, typename... P>
  static Initializer adapt(std::function<R(P...)> function) {
    return [function = std::move(function)](const Arguments& arguments) -> std::shared_ptr<UIViewController> {
      return callWith<P...>(function, arguments, std::index_sequence_for<P...>{});
    };
  }
  template <typename... P, typename F, std::size_t... I>
  static std::shared_ptr<UIViewController> callWith(const F& function, const Arguments& arguments,
                                                    std::index_sequence<I...>) {
    return function(argumentAs<std::decay_t<P>>(arguments, I)...);
  }

  template <typename C>
  static Kind kindFor();
};

template <typename C>
class ScreenTable::Builder {
 public:
  Builder(std::string name, ClassRegistry::Builder<C> classBuilder)
      : name_(std::move(name)), classBuilder_(std::move(classBuilder)) {}

  // Offers `selector`, made by `function` (any callable taking the
  // initialiser's arguments by their C++ types and returning the screen).
  template <typename F>
  Builder& initializer(const std::string& selector, F function) {
    ScreenTable::addInitializer(name_, selector, ScreenTable::adapt<C>(std::function(std::move(function))));
    return *this;
  }

  // A registry property of the class, as ClassRegistry::Builder::property.
  template <typename... A>
  Builder& property(A&&... arguments) {
    classBuilder_.property(std::forward<A>(arguments)...);
    return *this;
  }

 private:
  std::string name_;
  ClassRegistry::Builder<C> classBuilder_;
};

template <typename T>
T ScreenTable::argumentAs(const Arguments& arguments, std::size_t index) {
  if (index >= arguments.size()) return T{};
  const Argument& argument = arguments[index];
  if constexpr (std::is_same_v<T, std::string>) {
    if (auto* text = std::get_if<std::string>(&argument)) return *text;
    return {};
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto* flag = std::get_if<bool>(&argument)) return *flag;
    if (auto* number = std::get_if<std::int64_t>(&argument)) return *number != 0;
    return false;
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (auto* number = std::get_if<std::int64_t>(&argument)) return static_cast<T>(*number);
    if (auto* real = std::get_if<double>(&argument)) return static_cast<T>(*real);
    return T{};
  } else if constexpr (std::is_base_of_v<KVCObject, typename T::element_type>) {
    // A registered class: the object when it is one.
    if (auto* object = std::get_if<std::shared_ptr<KVCObject>>(&argument)) {
      return std::dynamic_pointer_cast<typename T::element_type>(*object);
    }
    return T{};
  } else {
    if (auto* other = std::get_if<std::any>(&argument)) {
      if (auto* typed = std::any_cast<T>(other)) return *typed;
    }
    return T{};
  }
}

template <typename C>
ScreenTable::Kind ScreenTable::kindFor() {
  if constexpr (std::is_base_of_v<BaseViewController, C>) {
    return Kind::Screen;
  } else if constexpr (std::is_base_of_v<BaseNavigationViewController, C>) {
    return Kind::NavigationController;
  } else {
    return Kind::Other;
  }
}

template <typename C, typename Base>
ScreenTable::Builder<C> ScreenTable::define(const std::string& name) {
  static_assert(std::is_base_of_v<UIViewController, C>, "screens are view controllers");
  // Screens without a registered base descend from the platform's view
  // controller, whose hookable methods they inherit.
  UIViewController::registerClass();
  auto classBuilder = ClassRegistry::define<C>(name);
  if constexpr (!std::is_void_v<Base>) {
    classBuilder.template superclass<Base>();
  } else {
    classBuilder.template superclass<UIViewController>();
  }

  std::string defaultSelector = kInitWithNibName;
  if constexpr (requires { C::getInitSelector(); }) {
    if (std::string own = C::getInitSelector(); !own.empty()) defaultSelector = own;
  }
  addEntry(name, kindFor<C>(), defaultSelector,
           [](const UIViewController& controller) { return dynamic_cast<const C*>(&controller) != nullptr; });

  Builder<C> builder(name, std::move(classBuilder));
  if constexpr (std::is_constructible_v<C, std::string> && !std::is_abstract_v<C>) {
    builder.initializer(kInitWithNibName, [](std::string nibName) { return std::make_shared<C>(std::move(nibName)); });
  } else if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
    // The class always loads its own interface file.
    builder.initializer(kInitWithNibName, [] { return std::make_shared<C>(); });
  }
  if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
    builder.initializer(kInit, [] { return std::make_shared<C>(); });
  }
  return builder;
}

}  // namespace kelvo
