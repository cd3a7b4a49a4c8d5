// A time zone for formatting dates and finding day boundaries: the device's
// zone (the TZ environment variable when it names a zone, else the system's),
// or a fixed offset from UTC such as the server's UTC+8. A small value;
// copy it freely. Thread-safe.
#pragma once

#include <optional>

namespace kelvo {

class TimeZone {
 public:
  // The zone the device is set to, looked up each time it is used.
  static TimeZone device();
  static TimeZone utc();
  // A zone `secondsFromGmt` east of UTC with no daylight saving (UTC+8 is
  // 28800). Requires: |secondsFromGmt| <= 18 hours, else kelvo::Exception
  // (kInvalidArgumentException).
  static TimeZone fixedOffset(int secondsFromGmt);

  bool isDevice() const { return !offset_.has_value(); }
  // The fixed offset in seconds; nullopt for the device zone.
  std::optional<int> fixedOffsetSeconds() const { return offset_; }
  // Seconds east of UTC at `date` (seconds since 1970 UTC), daylight saving
  // included.
  int secondsFromGmt(double date) const;

  bool operator==(const TimeZone&) const = default;

 private:
  explicit TimeZone(std::optional<int> offset) : offset_(offset) {}

  std::optional<int> offset_;
};

}  // namespace kelvo
