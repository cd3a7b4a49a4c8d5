/*
 * Builds the purchase-success user info from the good's type, id, count and total, and posts it on
 * the default centre with no sender.
 */
#include "user/model/PurchaseNotifications.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Json.h"

namespace kelvo {

void postPibbetPurchaseSuccess(std::int64_t itemTypeId, std::int64_t itemId, std::int64_t count,
                               std::int64_t pibbetPrice) {
  Value info = Value::object();
  info[PurchaseItemInfoKeyOfItemType] = itemTypeId;
  info[PurchaseItemInfoKeyOfItemId] = itemId;
  info[PurchaseItemInfoKeyOfItemCount] = count;
  // This is the total Pibbet paid: a price of 50 with a count of 3 posts 150.
  info[PurchaseItemInfoKeyOfPurchaseSum] = pibbetPrice * count;
  NotificationCenter::defaultCenter()->post(PurchaseViewDidPurchaseSuccess, nullptr, info);
}

}  // namespace kelvo
