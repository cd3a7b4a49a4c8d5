// AopAspectStorage: everything registered for one selector of one intercepted
// class: the before and after sets and the one executing aspect (by default,
// one that runs the method's own implementation). Owned by its AopTarget; main
// thread.
#pragma once

#include <memory>
#include <set>

#include "analytics/aop/AopAdvice.h"

namespace kelvo {

class AopAspectStorage {
 public:
  AopAspectStorage();

  // Type 0 joins the before set, 2 the after set, 1 becomes the executing
  // aspect.
  void addAspect(const std::shared_ptr<AopAspect>& aspect);
  // 0 and 2 leave their set; removing the executing aspect brings back the
  // default one.
  void removeAspect(const std::shared_ptr<AopAspect>& aspect);
  // Runs every before aspect, the executing aspect, every after aspect;
  // each set copied first, so a block may change the storage.
  void invoke(Invocation& invocation);

  const std::set<std::shared_ptr<AopAspect>>& beforeInvokeAspects() const { return beforeInvokeAspects_; }
  const std::set<std::shared_ptr<AopAspect>>& afterInvokeAspects() const { return afterInvokeAspects_; }
  const std::shared_ptr<AopAspect>& excuteInvokeAspect() const { return excuteInvokeAspect_; }

 private:
  static std::shared_ptr<AopAspect> defaultExecutingAspect();

  std::set<std::shared_ptr<AopAspect>> beforeInvokeAspects_;
  std::set<std::shared_ptr<AopAspect>> afterInvokeAspects_;
  std::shared_ptr<AopAspect> excuteInvokeAspect_;
};

}  // namespace kelvo
