// An owned super card (type 3) of the older bag, with its use and expiry
// times in seconds since 1970 (nullopt when the reply has none). Item ids:
// 1 permanent gold question card, 2 and 5 gold question card, 3 the card
// that applies for the quality-answer mark, 4 the adoption card. Plain
// values; main thread.
#pragma once

#include <optional>

#include "user/model/UserItem.h"

namespace kelvo {

class SuperCardItem : public UserItem {
 public:
  std::optional<double> lastUseTime;
  std::optional<double> expiredTime;
};

}  // namespace kelvo
