// The caller of a chat-bubble catalogue request: hears success (code 0, the
// list of bubble dictionaries, unmapped) or failure, once per reply. Held
// weakly by CommonService; main thread.
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;

class GetBubblesInfosDelegate {
 public:
  virtual ~GetBubblesInfosDelegate() = default;

  virtual void didGetBubbleInfosSuccess(const Value& bubblesInfos) = 0;
  virtual void didGetBubbleInfosFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
