// A user's leaderboard entry: score, place, and how the place moved since
// the leaderboard screen last showed it. A plain model held by its User.
// Main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UserRank : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::int64_t score = 0;
  std::int64_t position = 0;    // the place in the leaderboard
  std::int32_t changeType = 0;  // set by the leaderboard screen
};

}  // namespace kelvo
