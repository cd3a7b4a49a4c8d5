// The paths and request values that the older and the newer daily requests
// share: the article's counts and detail record come from one address, and
// the push switch is set at one address, whichever service asks. Each
// service keeps its own reading of the reply.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo::DailyRequestValues {

inline constexpr const char* kDetailExtInfoPath = "mobile/getDailyPaperDetailExtInfo.json";
inline constexpr const char* kSetSwitchPath = "mobile/setIosDevices.json";

// {"dailyPaperId": id}.
Value articleValues(std::int64_t dailyId);
// {"iosToken": token, "dailyPaper": 1 on, 0 off}.
Value switchValues(bool state, const std::string& token);

}  // namespace kelvo::DailyRequestValues
