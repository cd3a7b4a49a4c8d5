// Counts the ticker's showings of the current server day (days turn at
// midnight UTC+8), kept in Documents/"com.morrant.shopScrollMsgRegister.plist"
// and written when the app enters the background. Owned by the ticker
// handler; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class ShopScrollMsgShowTimeRegister {
 public:
  static constexpr const char* kFileName = "com.morrant.shopScrollMsgRegister.plist";
  static constexpr const char* kAlreadyShowTimesKey = "keyShopScrollMsgRegisterAlreadyShowTimes";
  static constexpr const char* kLastDayKey = "keyShopScrollMsgRegisterLastDay";

  // Reads the file; a missing or damaged file leaves 0 and 0.
  ShopScrollMsgShowTimeRegister();
  ~ShopScrollMsgShowTimeRegister();
  ShopScrollMsgShowTimeRegister(const ShopScrollMsgShowTimeRegister&) = delete;
  ShopScrollMsgShowTimeRegister& operator=(const ShopScrollMsgShowTimeRegister&) = delete;

  // A later server day starts the count again.
  void updateRegisterWhenUse();
  // Writes the file atomically.
  void save() const;
  static std::string path();

  std::int64_t alreadyShowTimes = 0;
  std::int64_t lastDay = 0;

 private:
  ObserverToken backgroundToken_ = 0;
};

}  // namespace kelvo
