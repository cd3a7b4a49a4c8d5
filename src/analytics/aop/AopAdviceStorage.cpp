#include "analytics/aop/AopAdviceStorage.h"

namespace kelvo {
namespace {

void runAspect(const std::shared_ptr<AopAspect>& aspect, Invocation& invocation) {
  if (aspect && aspect->block) aspect->block(invocation);
}

}  // namespace

AopAspectStorage::AopAspectStorage() : excuteInvokeAspect_(defaultExecutingAspect()) {}

std::shared_ptr<AopAspect> AopAspectStorage::defaultExecutingAspect() {
  return AopAspect::aspectWithType(AopAspect::kInstead, [](Invocation& invocation) { invocation.invoke(); });
}

void AopAspectStorage::addAspect(const std::shared_ptr<AopAspect>& aspect) {
  if (!aspect) return;
  switch (aspect->type) {
    case AopAspect::kBefore: beforeInvokeAspects_.insert(aspect); break;
    case AopAspect::kInstead: excuteInvokeAspect_ = aspect; break;
    case AopAspect::kAfter: afterInvokeAspects_.insert(aspect); break;
    default: break;
  }
}

void AopAspectStorage::removeAspect(const std::shared_ptr<AopAspect>& aspect) {
  if (!aspect) return;
  switch (aspect->type) {
    case AopAspect::kBefore: beforeInvokeAspects_.erase(aspect); break;
    case AopAspect::kInstead:
      if (excuteInvokeAspect_ == aspect) excuteInvokeAspect_ = defaultExecutingAspect();
      break;
    case AopAspect::kAfter: afterInvokeAspects_.erase(aspect); break;
    default: break;
  }
}

void AopAspectStorage::invoke(Invocation& invocation) {
  const auto before = beforeInvokeAspects_;
  for (const auto& aspect : before) runAspect(aspect, invocation);
  const auto executing = excuteInvokeAspect_;
  runAspect(executing, invocation);
  const auto after = afterInvokeAspects_;
  for (const auto& aspect : after) runAspect(aspect, invocation);
}

}  // namespace kelvo
