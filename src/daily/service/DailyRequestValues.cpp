/*
 * Builds the request dictionaries that both daily services send.
 */
#include "daily/service/DailyRequestValues.h"

#include "platform/foundation/Json.h"

namespace kelvo::DailyRequestValues {

Value articleValues(std::int64_t dailyId) { return Value{{"dailyPaperId", dailyId}}; }

Value switchValues(bool state, const std::string& token) {
  // The boolean goes out as an integer: true sends 1 and false sends 0.
  return Value{{"iosToken", token}, {"dailyPaper", state ? 1 : 0}};
}

}  // namespace kelvo::DailyRequestValues
