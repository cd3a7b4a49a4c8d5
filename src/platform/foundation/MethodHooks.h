// The hook registry beside the runtime class registry: classes declare, next
// to their definition, the methods whose calls can be intercepted by name,
// and those methods report each call here with the receiver and an
// invocation record. Interception by class and selector name (the analytics
// rules) installs one interceptor per class and selector; a call runs the
// interceptor of the nearest class of the receiver's registered chain that
// has one, else the method itself. A reporting method costs one relaxed
// atomic load while nothing is intercepted. Declarations and interceptors
// are made at start-up on the main thread; calls are reported on the
// caller's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

// An argument or the return value of a reported call, with the runtime's
// type code: '@' an object (a registered object in `object`, plain data in
// `value`), 'B' a boolean, 'q' a signed and 'Q' an unsigned 64-bit integer,
// 'i' a 32-bit integer, 'f' a float, 'd' a double (the number in `value`),
// 'v' nothing.
struct InvocationValue {
  char type = 'v';
  Value value;
  std::shared_ptr<KVCObject> object;

  static InvocationValue boolean(bool flag) { return {'B', Value(flag), nullptr}; }
  static InvocationValue int64(std::int64_t number) { return {'q', Value(number), nullptr}; }
  static InvocationValue uint64(std::uint64_t number) { return {'Q', Value(number), nullptr}; }
  static InvocationValue int32(std::int32_t number) { return {'i', Value(number), nullptr}; }
  static InvocationValue real(double number) { return {'d', Value(number), nullptr}; }
  static InvocationValue single(float number) { return {'f', Value(number), nullptr}; }
  static InvocationValue data(Value plain) { return {'@', std::move(plain), nullptr}; }
  static InvocationValue objectValue(std::shared_ptr<KVCObject> object) { return {'@', Value(), std::move(object)}; }
};

// One reported call: the receiver (borrowed for the call), the selector, the
// arguments, the return slot, and the method's own implementation.
class Invocation {
 public:
  using Implementation = std::function<void(Invocation& invocation)>;

  Invocation(KVCObject& target, std::string selector, std::vector<InvocationValue> arguments,
             Implementation implementation)
      : target_(&target),
        selector_(std::move(selector)),
        arguments_(std::move(arguments)),
        implementation_(std::move(implementation)) {}

  KVCObject& target() const { return *target_; }
  const std::string& selector() const { return selector_; }
  void setSelector(std::string selector) { selector_ = std::move(selector); }
  const std::vector<InvocationValue>& arguments() const { return arguments_; }
  // Set by the method's implementation; 'v' until then.
  const InvocationValue& returnValue() const { return returnValue_; }
  void setReturnValue(InvocationValue value) { returnValue_ = std::move(value); }
  // Runs the method's own implementation for this call.
  void invoke() {
    if (implementation_) implementation_(*this);
  }

 private:
  KVCObject* target_;  // not owned; lives for the call
  std::string selector_;
  std::vector<InvocationValue> arguments_;
  InvocationValue returnValue_;
  Implementation implementation_;
};

class MethodHooks {
 public:
  using Interceptor = std::function<void(Invocation& invocation)>;
  using Arguments = std::vector<InvocationValue>;

  // Declares that `className` implements these selectors and reports their
  // calls. Adds to earlier declarations.
  static void declare(const std::string& className, std::initializer_list<const char*> selectors);
  // Whether the class or one of its registered superclasses declares it.
  static bool respondsToSelector(const std::string& className, const std::string& selector);
  // Whether the name is a class of the class registry or declares hooks.
  static bool classExists(const std::string& className);
  // Installs (or replaces) the interceptor of `selector` for `className`.
  static void intercept(const std::string& className, const std::string& selector, Interceptor interceptor);
  static bool isIntercepted(const std::string& className, const std::string& selector);

  // A reporting method's body: runs `implementation` (taking the invocation,
  // null when none was made, to fill its return slot) directly while nothing
  // is intercepted; else builds the invocation (arguments from
  // `makeArguments`) and hands it to the interceptor of the nearest class of
  // `receiver`'s chain (its registered class, its superclasses, then
  // `declaringClass`), or runs the implementation when none has one.
  template <typename MakeArguments, typename Body>
  static void call(KVCObject& receiver, const char* declaringClass, const char* selector,
                   MakeArguments&& makeArguments, Body&& implementation) {
    if (!active_.load(std::memory_order_relaxed)) {
      implementation(nullptr);
      return;
    }
    dispatch(receiver, declaringClass, selector, makeArguments(),
             [&implementation](Invocation& invocation) { implementation(&invocation); });
  }

  // Drops every interceptor (declarations stay).
  static void removeAllInterceptorsForTesting();

 private:
  static void dispatch(KVCObject& receiver, const char* declaringClass, const char* selector, Arguments arguments,
                       Invocation::Implementation implementation);
  static std::atomic<bool> active_;
};

}  // namespace kelvo
