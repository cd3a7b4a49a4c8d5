// One full-screen launch advert: its picture, when it runs, how long and how
// often it shows, and where a tap leads. An element of the full-screen
// advert section of the unified settings; a plain model, main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class FullScreenAd : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::string imgUrl;
  // Seconds since 1970.
  double startTime = 0;
  // Seconds since 1970.
  double endTime = 0;
  // Seconds per showing.
  std::int64_t durationPerTime = 0;
  std::int64_t showTimesPerUser = 0;
  std::int64_t showTimesPerDay = 0;
  std::int64_t destinationKey = 0;

  // The settings give the window as days, "yyyy-MM-dd" in the device's time
  // zone: the time becomes that day's midnight (so an end day is itself
  // excluded). Text that is not a day leaves the time at 0 (none).
  static constexpr const char* kDayFormat = "yyyy-MM-dd";
  void setStartTimeString(const std::string& text);
  void setEndTimeString(const std::string& text);

 private:
  std::string startTimeString() const;
  std::string endTimeString() const;
};

}  // namespace kelvo
