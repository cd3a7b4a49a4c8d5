#include "user/UserAreaRegistration.h"

#include <cstdint>

#include "account/session/UserBuffer.h"
#include "account/session/UserCenter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "user/PurchaseNotifications.h"

namespace kelvo {
namespace {

// The amount under `key`; 0 when absent or not a number.
std::int64_t spent(const Value& userInfo, const char* key) {
  if (!userInfo.is_object()) return 0;
  const auto found = userInfo.find(key);
  if (found == userInfo.end() || !found->is_number()) return 0;
  return found->is_number_float() ? static_cast<std::int64_t>(found->get<double>()) : found->get<std::int64_t>();
}

}  // namespace

void registerUserArea() {
  static const bool registered = [] {
    NotificationCenter::defaultCenter()->addObserver(
        PurchaseViewDidPurchaseSuccess, nullptr, [](const Notification& notification) {
          const Value& info = notification.userInfo();
          const std::int64_t pibbet = spent(info, PurchaseItemInfoKeyOfPurchaseSum);
          const std::int64_t shollo = spent(info, PurchaseItemInfoKeyOfPurchaseSholloSum);
          UserCenter::myUserCenter()->updateUserMoney(pibbet, shollo);
          // The cache is not made for a purchase: one that does not exist
          // holds no balances to lower.
          if (auto buffer = UserBuffer::existingInstance()) buffer->updateUserMoney(pibbet, shollo);
        });
    return true;
  }();
  (void)registered;
}

}  // namespace kelvo
