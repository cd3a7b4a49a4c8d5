// Turns dates into text and back with a fixed pattern ("yyyy-MM-dd HH:mm:ss",
// "MM月dd日", "yyyyMMdd", "HH:mm"...) in a time zone, as the platform's date
// formatter does: the patterns are ICU's (UTS #35) and so is the work. Weekday
// and other names are Chinese (zh_CN). Held by value by whoever formats;
// thread-safe (calls are serialised inside). Cheap to make: formatters of
// one pattern in one zone share the ICU formatter, prepared once per process
// (a device zone is told apart by the TZ it was made under).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/TimeZone.h"

namespace kelvo {

class DateFormatter {
 public:
  // The device zone is looked up once, here.
  explicit DateFormatter(std::string pattern, TimeZone zone = TimeZone::device());
  ~DateFormatter();
  DateFormatter(DateFormatter&&) noexcept;
  DateFormatter& operator=(DateFormatter&&) noexcept;

  const std::string& pattern() const { return pattern_; }
  const TimeZone& timeZone() const { return zone_; }

  // The text of `date` (seconds since 1970 UTC, taken to the nearest
  // millisecond). Empty when the pattern is not one ICU can format.
  std::string stringFromDate(double date) const;
  // The date `text` stands for, or nullopt unless the whole text matches the
  // pattern and names a real date (parsing is not lenient: "2024-02-30" and
  // "2024-01-05 trailing" are nullopt). Fields the pattern lacks default to
  // 2000-01-01 00:00:00 in the formatter's zone, as on the platform. As in
  // ICU's strict mode, a number may still have blanks before it.
  std::optional<double> dateFromString(std::string_view text) const;

 private:
  struct Impl;

  std::string pattern_;
  TimeZone zone_;
  // Shared with the other formatters of the pattern and zone.
  std::shared_ptr<Impl> impl_;
};

}  // namespace kelvo
