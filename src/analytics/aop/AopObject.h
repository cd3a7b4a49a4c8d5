// One intercepted call: the receiver and its class's target, which the call
// is handed to. Made per call; main thread (or the calling thread).
#pragma once

#include <memory>

#include "analytics/aop/AopTarget.h"

namespace kelvo {

class AopObject {
 public:
  // object:forTarget:.
  AopObject(KVCObject& object, std::weak_ptr<AopTarget> target) : object_(&object), target_(std::move(target)) {}

  // Hands the call to the target; without one (gone), runs the method.
  void forwardInvocation(Invocation& invocation) {
    if (auto target = target_.lock()) {
      target->invoke(invocation);
    } else {
      invocation.invoke();
    }
  }
  KVCObject& object() const { return *object_; }

 private:
  KVCObject* object_;  // the receiver; lives for the call
  std::weak_ptr<AopTarget> target_;
};

}  // namespace kelvo
