// An owned discussion chat bubble (type 4) of the older bag, with its use
// and expiry times in seconds since 1970 (nullopt when the reply has none).
// Plain values; main thread.
#pragma once

#include <optional>

#include "user/model/UserItem.h"

namespace kelvo {

class BubbleItem : public UserItem {
 public:
  std::optional<double> lastUseTime;
  std::optional<double> expiredTime;
};

}  // namespace kelvo
