// A prepaid charge: the purchase of a phone-credit (5) or Q-coin (6) card
// to be charged to a number, and the record of one in the older bag. Plain
// values; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "user/model/UserItem.h"

namespace kelvo {

class ChargeCardItem : public UserItem {
 public:
  // Seconds since 1970; nullopt when unknown.
  std::optional<double> purchaseTime;
  // Extra text sent with the purchase; nullopt when a record has none (a
  // purchase sends "" in its place).
  std::optional<std::string> chargeDetail;
  // The phone or account number to charge.
  std::string chargeTarget;
  // As the server sends it; nothing here reads it.
  std::int64_t chargeState = 0;
};

}  // namespace kelvo
