/*
 * Persists the ticker's daily show count as a property list of two integers in Documents. The
 * constructor loads both values and registers a background observer that saves them. The
 * destructor removes that observer, because its closure captures this. updateRegisterWhenUse
 * starts the count again once the server day moves on.
 */
#include "shell/hall/ShopScrollMsgShowTimeRegister.h"

#include "foundation/log/KXLog.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {

std::string ShopScrollMsgShowTimeRegister::path() { return Sandbox::documentsPath() + "/" + kFileName; }

ShopScrollMsgShowTimeRegister::ShopScrollMsgShowTimeRegister() {
  auto stored = PropertyList::readFile(path());
  if (stored.ok() && stored->is_object()) {
    const auto number = [&](const char* key) -> std::int64_t {
      const auto it = stored->find(key);
      // A missing key or a non-integer value, such as a float, reads as 0.
      return it != stored->end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
    };
    alreadyShowTimes = number(kAlreadyShowTimesKey);
    lastDay = number(kLastDayKey);
  }
  backgroundToken_ = NotificationCenter::defaultCenter()->addObserver(
      UIApplicationDidEnterBackgroundNotification, nullptr, [this](const Notification&) { save(); });
}

ShopScrollMsgShowTimeRegister::~ShopScrollMsgShowTimeRegister() {
  NotificationCenter::defaultCenter()->removeObserver(backgroundToken_);
}

void ShopScrollMsgShowTimeRegister::updateRegisterWhenUse() {
  const std::int64_t today = CommonUtil::getCurrentServerDaySince1970();
  // With lastDay 19000 and today 19001 the count resets; on the same day it is kept, and an
  // earlier today keeps the count while moving lastDay back.
  if (lastDay < today) alreadyShowTimes = 0;
  lastDay = today;
}

void ShopScrollMsgShowTimeRegister::save() const {
  const Value record{{kAlreadyShowTimesKey, alreadyShowTimes}, {kLastDayKey, lastDay}};
  // A failed write is only logged; the values stay in memory for the next save.
  if (auto written = PropertyList::writeFile(path(), record); !written.ok()) {
    KXLog("ShopScrollMsgShowTimeRegister: %s", written.error().description.c_str());
  }
}

}  // namespace kelvo
