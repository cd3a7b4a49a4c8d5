// The root of the store's goods and of the older bag's owned items: an id
// within its item type and a name. Plain values held by std::shared_ptr;
// main thread.
//
// Item type codes used across the store and the bag: 3 super card, 4 chat
// bubble, 5 phone-credit card, 6 Q-coin card, 10 physical goods shipped to
// the user, 11 phone top-up record, 12 QQ top-up record.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

enum ItemTypeCode : std::int64_t {
  kItemTypeSuperCard = 3,
  kItemTypeBubble = 4,
  kItemTypePhoneCard = 5,
  kItemTypeQBCard = 6,
  kItemTypeEntity = 10,
  kItemTypePhoneChargeRecord = 11,
  kItemTypeQQChargeRecord = 12,
};

class Item : public KVCObject {
 public:
  std::int64_t itemId = 0;
  std::string itemName;
};

}  // namespace kelvo
