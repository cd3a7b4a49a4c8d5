// The entry point of the method interception library: registers blocks to
// run before, instead of or after a hookable method of a named class, for
// every instance of it (and of its subclasses that have no interception of
// their own). One process-wide instance (sharedManager); main thread, at
// start-up, before the intercepted methods run.
#pragma once

#include <memory>
#include <string>

#include "analytics/aop/AopAdvice.h"

namespace kelvo {

class AopManager {
 public:
  static std::shared_ptr<AopManager> sharedManager();

  // Each does nothing for a name that is no class, and throws
  // kelvo::Exception "aop invalid selector" as AopTarget::insertAspect does.
  void insertAspectForClassBeforeExecutingSelector(const std::string& className, const std::string& selector,
                                                   AopAspect::Block block);
  void insertAspectForClassAfterExecutingSelector(const std::string& className, const std::string& selector,
                                                  AopAspect::Block block);
  // Replaces the executing aspect: the method runs only if `block` invokes it.
  void insertAspectForClassInsteadExecutingSelector(const std::string& className, const std::string& selector,
                                                    AopAspect::Block block);

 private:
  AopManager() = default;
  static void insert(const std::string& className, const std::string& selector, std::int32_t type,
                     AopAspect::Block block);
};

}  // namespace kelvo
