// The day's task counts of a user. A plain model held by its User.
// Main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UserTask : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::int64_t totalTaskNumber = 0;  // the day's tasks
  std::int64_t finishTaskNumber = 0;  // how many of them are done
};

}  // namespace kelvo
