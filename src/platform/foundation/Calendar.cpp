#include "platform/foundation/Calendar.h"

#include <memory>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>

#include "platform/foundation/TimeZoneIcu.h"

namespace kelvo::Calendar {
namespace {

std::unique_ptr<icu::GregorianCalendar> calendarAt(double date, const TimeZone& zone) {
  UErrorCode status = U_ZERO_ERROR;
  auto calendar = std::make_unique<icu::GregorianCalendar>(makeIcuTimeZone(zone).release(), status);
  calendar->setTime(date * 1000.0, status);
  return calendar;
}

int field(const icu::Calendar& calendar, UCalendarDateFields name) {
  UErrorCode status = U_ZERO_ERROR;
  return calendar.get(name, status);
}

// Moves `calendar` to the first moment of its day. Where midnight does not
// exist (a daylight-saving jump at 00:00) the lenient calendar lands on the
// first hour that does.
void truncateToDay(icu::Calendar& calendar) {
  calendar.set(UCAL_HOUR_OF_DAY, 0);
  calendar.set(UCAL_MINUTE, 0);
  calendar.set(UCAL_SECOND, 0);
  calendar.set(UCAL_MILLISECOND, 0);
}

}  // namespace

DateComponents components(double date, const TimeZone& zone) {
  auto calendar = calendarAt(date, zone);
  DateComponents c;
  c.year = field(*calendar, UCAL_YEAR);
  c.month = field(*calendar, UCAL_MONTH) + 1;
  c.day = field(*calendar, UCAL_DATE);
  c.hour = field(*calendar, UCAL_HOUR_OF_DAY);
  c.minute = field(*calendar, UCAL_MINUTE);
  c.second = field(*calendar, UCAL_SECOND);
  c.weekday = field(*calendar, UCAL_DAY_OF_WEEK);
  return c;
}

double startOfDay(double date, const TimeZone& zone) {
  auto calendar = calendarAt(date, zone);
  truncateToDay(*calendar);
  UErrorCode status = U_ZERO_ERROR;
  return calendar->getTime(status) / 1000.0;
}

long wholeDaysBetween(double from, double to, const TimeZone& zone) {
  auto calendar = calendarAt(from, zone);
  truncateToDay(*calendar);
  UErrorCode status = U_ZERO_ERROR;
  double end = startOfDay(to, zone);
  // fieldDifference moves the calendar day by day (in large steps first), so
  // daylight-saving days of 23 or 25 hours still count as one.
  return calendar->fieldDifference(end * 1000.0, UCAL_DATE, status);
}

}  // namespace kelvo::Calendar
