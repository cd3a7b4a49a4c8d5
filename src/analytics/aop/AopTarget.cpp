#include "analytics/aop/AopTarget.h"

#include "analytics/aop/AopObject.h"
#include "platform/foundation/Exception.h"

namespace kelvo {

namespace {

std::map<std::string, std::shared_ptr<AopTarget>>& targetTable() {
  static auto* targets = new std::map<std::string, std::shared_ptr<AopTarget>>();
  return *targets;
}

}  // namespace

void AopTarget::removeAllTargetsForTesting() {
  targetTable().clear();
  MethodHooks::removeAllInterceptorsForTesting();
}

std::shared_ptr<AopTarget> AopTarget::targetForClass(const std::string& className) {
  if (className.empty() || !MethodHooks::classExists(className)) return nullptr;
  auto& target = targetTable()[className];
  if (!target) target.reset(new AopTarget(className));
  return target;
}

std::string AopTarget::savedSelector(const std::string& selector) { return kSavedSelectorFormat + selector; }

void AopTarget::insertAspect(const std::shared_ptr<AopAspect>& aspect, const std::string& selector) {
  auto& storage = aspectStorages_[selector];
  if (!storage) {
    if (!MethodHooks::respondsToSelector(clazz_, selector)) {
      aspectStorages_.erase(selector);
      throw Exception(kInvalidSelectorException, "the class does not respond to the selector");
    }
    if (MethodHooks::respondsToSelector(clazz_, savedSelector(selector))) {
      aspectStorages_.erase(selector);
      throw Exception(kInvalidSelectorException, "the class has a method which cover the aop method");
    }
    std::weak_ptr<AopTarget> weak = weak_from_this();
    MethodHooks::intercept(clazz_, selector, [weak](Invocation& invocation) {
      AopObject(invocation.target(), weak).forwardInvocation(invocation);
    });
    storage = std::make_shared<AopAspectStorage>();
  }
  storage->addAspect(aspect);
}

void AopTarget::invoke(Invocation& invocation) {
  const auto found = aspectStorages_.find(invocation.selector());
  if (found == aspectStorages_.end()) {
    invocation.invoke();
    return;
  }
  auto storage = found->second;
  invocation.setSelector(savedSelector(found->first));
  storage->invoke(invocation);
}

}  // namespace kelvo
