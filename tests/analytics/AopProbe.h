// A registered class whose methods report their calls to the hook registry,
// and a registered subclass of it, for the interception tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/MethodHooks.h"
#include "platform/uikit/UIControl.h"

namespace kelvo::testing {

class AopProbe : public KVCObject {
 public:
  static constexpr const char* kName = "AopProbe";

  // Once per process.
  static void registerClasses();

  // "add:to:" (two 64-bit integers, returning their sum): counts its runs.
  std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    MethodHooks::call(
        *this, kName, "add:to:",
        [&] { return MethodHooks::Arguments{InvocationValue::int64(a), InvocationValue::int64(b)}; },
        [&](Invocation* invocation) {
          ++runs;
          sum = a + b;
          if (invocation) invocation->setReturnValue(InvocationValue::int64(sum));
        });
    return sum;
  }
  // "count:" (one 32-bit integer).
  void count(std::int32_t n) {
    MethodHooks::call(
        *this, kName, "count:", [&] { return MethodHooks::Arguments{InvocationValue::int32(n)}; },
        [&](Invocation*) { ++runs; });
  }
  // "begin" and "finish": no arguments.
  void begin() { plain("begin"); }
  void finish() { plain("finish"); }

  // A control's action, reported as "tapped:".
  void tapped(UIControl& sender) {
    (void)sender;
    ++runs;
  }

  std::string title;
  int runs = 0;

 private:
  void plain(const char* selector) {
    MethodHooks::call(
        *this, kName, selector, [] { return MethodHooks::Arguments{}; }, [&](Invocation*) { ++runs; });
  }
};

class AopProbeChild : public AopProbe {
 public:
  static constexpr const char* kChildName = "AopProbeChild";
};

// Registered without a superclass: only what it declares itself.
class AopProbeCovered : public AopProbe {};

inline void AopProbe::registerClasses() {
  static const bool registered = [] {
    ClassRegistry::define<AopProbe>(kName).property("title", &AopProbe::title);
    ClassRegistry::define<AopProbeChild>(AopProbeChild::kChildName).superclass<AopProbe>();
    MethodHooks::declare(kName, {"add:to:", "count:", "begin", "finish", "tapped:"});
    // A class that already has a method under an interception's saved name.
    ClassRegistry::define<AopProbeCovered>("AopProbeCovered");
    MethodHooks::declare("AopProbeCovered", {"begin", "__AOP__begin"});
    return true;
  }();
  (void)registered;
}

}  // namespace kelvo::testing
