// The notification the purchase panels post on the default centre after a
// successful purchase (no sender), and its user-info keys; each constant's
// value is its own name. The Pibbet panels send the item's type, id, count
// and the Pibbet paid; the question-card panel sends only the Shollo paid.
#pragma once

#include <cstdint>

namespace kelvo {

inline constexpr const char* PurchaseViewDidPurchaseSuccess = "PurchaseViewDidPurchaseSuccess";
inline constexpr const char* PurchaseItemInfoKeyOfItemType = "PurchaseItemInfoKeyOfItemType";
inline constexpr const char* PurchaseItemInfoKeyOfItemId = "PurchaseItemInfoKeyOfItemId";
inline constexpr const char* PurchaseItemInfoKeyOfItemCount = "PurchaseItemInfoKeyOfItemCount";
inline constexpr const char* PurchaseItemInfoKeyOfPurchaseSum = "PurchaseItemInfoKeyOfPurchaseSum";
inline constexpr const char* PurchaseItemInfoKeyOfPurchaseSholloSum = "PurchaseItemInfoKeyOfPurchaseSholloSum";

// Posts PurchaseViewDidPurchaseSuccess for `count` pieces of a Pibbet good,
// with sum = price × count.
void postPibbetPurchaseSuccess(std::int64_t itemTypeId, std::int64_t itemId, std::int64_t count,
                               std::int64_t pibbetPrice);

}  // namespace kelvo
