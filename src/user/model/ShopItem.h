// A good of the Pibbet store. The store list fills id, type, price, name,
// minimum level and the offer mark; the item-detail reply fills type and id
// (from the request), the goods id, name, price, minimum level and detail.
// Only a good built from the item-detail reply carries a goods id (0
// otherwise), and the purchase names the good by it. Plain values; main
// thread.
#pragma once

#include <cstdint>
#include <string>

#include "user/model/Item.h"

namespace kelvo {

class ShopItem : public Item {
 public:
  std::int64_t goodId = 0;
  std::int64_t itemTypeId = 0;
  std::string itemDetail;
  // The lowest expert level allowed to use it; 0 when the reply has none.
  std::int64_t minStarType = 0;
  // The price of one in Pibbet.
  std::int64_t pibbetPrice = 0;
  bool isSpecialOffer = false;
};

}  // namespace kelvo
