// An owned virtual item of the newer bag (super card or chat bubble), made
// by the JSON mapper. Times are seconds since 1970 (nullopt when unknown);
// the server sends them in milliseconds. Plain values; main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "user/model/BaseItem.h"

namespace kelvo {

class PropertyItem : public BaseItem {
 public:
  static constexpr const char* kClassName = "PropertyItem";
  // Registers the class (and BaseItem) with the class registry; once.
  static void registerClass();

  std::int64_t itemId = 0;
  // The lowest expert level (the user's masterType) at which it may be used.
  std::int64_t minStarType = 0;
  std::optional<double> lastUseTime;
  std::optional<double> expiredTime;

  // Milliseconds since 1970, stored as seconds.
  void setLastUseTimeWithMillisecond(double milliseconds) { lastUseTime = milliseconds / 1000; }
  void setExpiredTimeWithMillisecond(double milliseconds) { expiredTime = milliseconds / 1000; }
  double lastUseTimeMilliseconds() const { return lastUseTime ? *lastUseTime * 1000 : 0; }
  double expiredTimeMilliseconds() const { return expiredTime ? *expiredTime * 1000 : 0; }
};

}  // namespace kelvo
