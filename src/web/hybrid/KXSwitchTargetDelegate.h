// Receiver of the result of a screen a hybrid page opened: the page
// controller hands it the screen's output arguments when it appears again.
// Held weakly by the page controller.
#pragma once

#include "platform/foundation/Value.h"

namespace kelvo {

class KXSwitchTargetDelegate {
 public:
  virtual ~KXSwitchTargetDelegate() = default;
  // switchTargetOnResult:; `result` may be null.
  virtual void switchTargetOnResult(const Value& result) = 0;
};

}  // namespace kelvo
