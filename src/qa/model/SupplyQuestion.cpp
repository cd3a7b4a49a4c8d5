/*
 * Registers SupplyQuestion once, exposing supplyId, content and state; the weak question link is
 * not registered.
 */
#include "qa/model/SupplyQuestion.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"
#include "qa/model/UserTalking.h"

namespace kelvo {

SupplyQuestion::SupplyQuestion() = default;
SupplyQuestion::~SupplyQuestion() = default;

void SupplyQuestion::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    // UserTalking is registered first, inside the same call_once, because the content property
    // holds one.
    UserTalking::registerClass();
    ClassRegistry::define<SupplyQuestion>("SupplyQuestion")
        .property("supplyId", &SupplyQuestion::supplyId)
        .property("content", &SupplyQuestion::content)
        .property("state", &SupplyQuestion::state);
  });
}

}  // namespace kelvo
