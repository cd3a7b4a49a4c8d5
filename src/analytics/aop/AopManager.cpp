#include "analytics/aop/AopManager.h"

#include "analytics/aop/AopTarget.h"

namespace kelvo {

std::shared_ptr<AopManager> AopManager::sharedManager() {
  static const std::shared_ptr<AopManager> instance(new AopManager());
  return instance;
}

void AopManager::insert(const std::string& className, const std::string& selector, std::int32_t type,
                        AopAspect::Block block) {
  auto aspect = AopAspect::aspectWithType(type, std::move(block));
  if (auto target = AopTarget::targetForClass(className)) target->insertAspect(aspect, selector);
}

void AopManager::insertAspectForClassBeforeExecutingSelector(const std::string& className, const std::string& selector,
                                                             AopAspect::Block block) {
  insert(className, selector, AopAspect::kBefore, std::move(block));
}

void AopManager::insertAspectForClassAfterExecutingSelector(const std::string& className, const std::string& selector,
                                                            AopAspect::Block block) {
  insert(className, selector, AopAspect::kAfter, std::move(block));
}

void AopManager::insertAspectForClassInsteadExecutingSelector(const std::string& className,
                                                              const std::string& selector, AopAspect::Block block) {
  insert(className, selector, AopAspect::kInstead, std::move(block));
}

}  // namespace kelvo
