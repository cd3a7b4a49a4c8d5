// One promotional banner from the unified server settings: where it shows,
// its picture and target, its time window and whether the user may close
// it. Made by the settings mapping; the banner centres decide isNeedShow.
// Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class BaseBanner : public KVCObject {
 public:
  // The window's text form, in the device's time zone.
  static constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

  // Registers the class and its properties with the class registry (once).
  // "startTime" and "endTime" are read and written as text in kTimeFormat.
  static void registerClass();

  // Parse `text` with kTimeFormat; text that does not parse clears the time.
  void setStartTimeWithString(const std::string& text);
  void setEndTimeWithString(const std::string& text);
  // Takes milliseconds and keeps whole seconds (4500 keeps 4).
  void setBannerDuration(std::int64_t milliseconds) { bannerDuration = milliseconds / 1000; }

  std::int64_t bannerId = 0;
  std::int64_t locationId = 0;
  // Seconds since 1970; none when absent or unreadable.
  std::optional<double> startTime;
  std::optional<double> endTime;
  std::string activityUrl;
  std::string imageUrl;
  double bannerHeight = 0;
  // The last show decision; false after closing.
  bool isNeedShow = false;
  std::int64_t destination = 0;
  bool isClosable = false;
  // Seconds between pages of the banner pager.
  std::int64_t bannerDuration = 0;

 private:
  std::string startText() const;
  std::string endText() const;
  std::int64_t durationMilliseconds() const { return bannerDuration * 1000; }
};

}  // namespace kelvo
