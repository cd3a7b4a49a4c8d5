// Private to platform_foundation (its .cpp files only, never a header): the
// ICU zone a TimeZone stands for, for the formatter and calendar helpers.
#pragma once

#include <memory>

#include <unicode/timezone.h>

#include "platform/foundation/TimeZone.h"

namespace kelvo {

// A new ICU zone for `zone`; never null (an unknown device zone is UTC).
std::unique_ptr<icu::TimeZone> makeIcuTimeZone(const TimeZone& zone);

}  // namespace kelvo
