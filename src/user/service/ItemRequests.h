// The store and bag addresses and request values that the older and the
// newer item services share, so that one endpoint is asked for alike by
// both. Each service keeps its own success rule and time unit. Constants
// and pure functions; any thread.
#pragma once

#include <cstdint>

#include "platform/foundation/Value.h"

namespace kelvo {

class ItemRequests {
 public:
  static constexpr const char* kShopItemsPath = "mobile/shopItems.json";
  static constexpr const char* kMyBagPath = "mobile/myBag.json";
  static constexpr const char* kBuyItemPath = "mobile/shopping.json";
  static constexpr const char* kBuySholloItemPath = "mobile/shoppingWithShoLlo.json";
  static constexpr const char* kSetBubblePath = "mobile/setQiPao.json";
  static constexpr const char* kBuyPrepaidCardPath = "mobile/buyChongZhiKa.json";
  static constexpr const char* kItemDetailPath = "mobile/myItem.json";
  static constexpr const char* kPrepaidCardRecordsPath = "mobile/chongZhiKaRecord.json";

  ItemRequests() = delete;

  // The values of a chat-bubble choice: "itemId" as a number.
  static Value setBubbleValues(std::int64_t itemId);
};

}  // namespace kelvo
