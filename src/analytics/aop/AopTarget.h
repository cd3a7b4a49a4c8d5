// One intercepted class: its aspect storages by selector name. Targets are
// kept by class name for the process lifetime and never removed. The class's
// own implementation of an intercepted method stays reachable (under the
// saved name "__AOP__<selector>") and runs through the invocation. Main
// thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "analytics/aop/AopAdvice.h"
#include "analytics/aop/AopAdviceStorage.h"

namespace kelvo {

class AopTarget : public std::enable_shared_from_this<AopTarget> {
 public:
  static constexpr const char* kInvalidSelectorException = "aop invalid selector";
  static constexpr const char* kSavedSelectorFormat = "__AOP__";

  // targetForClass:: the class's target, made on first use; null for a name
  // that is no class.
  static std::shared_ptr<AopTarget> targetForClass(const std::string& className);
  // Forgets every target and removes their interceptors.
  static void removeAllTargetsForTesting();
  // "__AOP__" followed by the selector's name.
  static std::string savedSelector(const std::string& selector);

  // insertAspect:forSelector:. The first aspect of a selector installs the
  // interception; it throws kelvo::Exception kInvalidSelectorException,
  // before changing anything, when the class does not respond to the
  // selector or already has a method under its saved name.
  void insertAspect(const std::shared_ptr<AopAspect>& aspect, const std::string& selector);
  // Runs the storage of the invocation's selector (the method alone when
  // there is none), with the invocation's selector set to the saved one.
  void invoke(Invocation& invocation);

  const std::string& clazz() const { return clazz_; }
  const std::map<std::string, std::shared_ptr<AopAspectStorage>>& aspectStorages() const { return aspectStorages_; }

 private:
  explicit AopTarget(std::string className) : clazz_(std::move(className)) {}

  std::string clazz_;
  std::map<std::string, std::shared_ptr<AopAspectStorage>> aspectStorages_;
};

}  // namespace kelvo
