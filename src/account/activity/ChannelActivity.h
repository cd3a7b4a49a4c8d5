// An activity run under a channel name, with its page and time window, as
// the activity list reply gives it. A plain value held by the list's
// receiver. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

class ChannelActivity {
 public:
  std::int64_t activityId = 0;
  std::optional<std::string> activityChannel;
  std::optional<std::string> activityUrl;
  std::optional<std::string> activityTitle;
  bool loginRequired = false;
  // Seconds since 1970; none when the reply's time is absent or unreadable.
  std::optional<double> startTime;
  std::optional<double> endTime;
};

}  // namespace kelvo
