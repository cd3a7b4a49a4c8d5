// A user's reminder state from the my-user reply. A plain model held by
// its User. Main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UserReminding : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::uint64_t dailySupportedCount = 0;  // praises the user's daily-feed content received today
  std::int64_t lvlupRemind = 0;           // a pending expert level-up reminder
  bool hasNote = false;                   // a level-up note is waiting
};

}  // namespace kelvo
