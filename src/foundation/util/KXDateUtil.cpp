#include "foundation/util/KXDateUtil.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"

namespace kelvo {
namespace {

constexpr const char* kDayTextFormat = "MM月dd日";

// Seconds since the start of the wall-clock day `date` falls on.
double secondsIntoDay(double date, const TimeZone& zone) { return date - Calendar::startOfDay(date, zone); }

}  // namespace

std::int64_t KXDateUtil::getDaysFromDate(std::optional<double> date) {
  if (!date) return 0;
  const TimeZone zone = TimeZone::device();
  const double now = currentDate();
  std::int64_t days = Calendar::wholeDaysBetween(*date, now, zone);
  // Day boundaries crossed count one more than the whole days when the
  // last day has not yet reached the first one's time of day.
  if (days > 0 && secondsIntoDay(now, zone) < secondsIntoDay(*date, zone)) --days;
  if (days < 0 && secondsIntoDay(now, zone) > secondsIntoDay(*date, zone)) ++days;
  return days;
}

std::optional<double> KXDateUtil::getTodayDate() {
  // The calendar's start of the day, which is what today's text at
  // "00:00:00" reads back as; a formatter would load the locale's names and
  // number parser for it, which the launch's first date does not need.
  const TimeZone zone = TimeZone::device();
  const double start = Calendar::startOfDay(currentDate(), zone);
  const Calendar::DateComponents first = Calendar::components(start, zone);
  if (first.hour != 0 || first.minute != 0 || first.second != 0) return std::nullopt;
  return start;
}

std::string KXDateUtil::getTodayTimeString() { return DateFormatter(kDayTextFormat).stringFromDate(currentDate()); }

std::string KXDateUtil::getTimeStringFromLongValue(std::int64_t milliseconds) {
  return DateFormatter(kDayTextFormat).stringFromDate(static_cast<double>(milliseconds) / 1000);
}

}  // namespace kelvo
