// One counted item of expert progress: as a level's requirement, the count
// required; in a user's list, the count achieved. A plain model held by its
// owner (User, expert level settings). Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class StarData : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::int64_t valueId = 0;  // which item is counted
  std::string name;          // the item's display name
  std::int64_t value = 0;    // the count
};

}  // namespace kelvo
