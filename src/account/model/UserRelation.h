// The follow relation between me and a user, with the user's follow counts.
// A plain model held by its User; filled by the user and relation decoders.
// Main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UserRelation : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  bool isFollowing = false;      // I follow this user
  bool isFollowed = false;       // this user follows me
  std::int64_t followingNum = 0;  // how many users this user follows
  std::int64_t followedNum = 0;   // how many fans this user has
};

}  // namespace kelvo
