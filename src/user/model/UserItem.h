// The root of the items of the older bag reply: an owned item with its type,
// detail, minimum level and count. Plain values; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "user/model/Item.h"

namespace kelvo {

class UserItem : public Item {
 public:
  std::int64_t itemTypeId = 0;
  std::string itemDetail;
  std::int64_t minStarType = 0;
  std::int64_t itemCount = 0;
};

}  // namespace kelvo
