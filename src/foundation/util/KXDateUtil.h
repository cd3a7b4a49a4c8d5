// Date texts and day counts on the phone's own clock and time zone (not the
// server clock): whole days since a date, today's midnight, and the "MM月dd日"
// texts of lists. Class operations only; never instantiated. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

class KXDateUtil {
 public:
  KXDateUtil() = delete;

  // The number of whole days (complete 24-hour calendar days) from `date`
  // (seconds since 1970) to now in the Gregorian calendar of the phone's zone:
  // yesterday 23:00 to today 01:00 is 0, yesterday 01:00 to today 02:00 is 1.
  // Negative for a date in the future; 0 for no date.
  static std::int64_t getDaysFromDate(std::optional<double> date);
  // Today's midnight in the phone's zone: the moment today's date at
  // "00:00:00" names. nullopt only on a day whose midnight does not exist in
  // the zone (a clock change at 00:00).
  static std::optional<double> getTodayDate();
  // Now as "MM月dd日" ("03月07日").
  static std::string getTodayTimeString();
  // The moment `milliseconds` after 1970 as "MM月dd日".
  static std::string getTimeStringFromLongValue(std::int64_t milliseconds);
};

}  // namespace kelvo
