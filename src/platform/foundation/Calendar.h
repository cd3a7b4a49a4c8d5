// Gregorian calendar arithmetic in a time zone: the fields of a date, the
// start of its day, and how many day boundaries lie between two dates (the
// client's "days since", where the server's day turns at midnight UTC+8).
// Dates are seconds since 1970 UTC. Stateless functions; thread-safe.
#pragma once

#include "platform/foundation/TimeZone.h"

namespace kelvo::Calendar {

struct DateComponents {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;   // 0-23
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 1 = Sunday ... 7 = Saturday, as the platform numbers them
};

DateComponents components(double date, const TimeZone& zone);
// The first moment of the day `date` falls on in `zone`.
double startOfDay(double date, const TimeZone& zone);
// The number of midnights in `zone` crossed going from `from` to `to`:
// both dates are cut to the start of their day, then whole days counted.
// Negative when `to` is on an earlier day. 23:59 to 00:01 the next day is 1;
// 00:01 to 23:59 the same day is 0.
long wholeDaysBetween(double from, double to, const TimeZone& zone);

}  // namespace kelvo::Calendar
