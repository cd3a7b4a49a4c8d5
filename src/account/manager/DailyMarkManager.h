// The once-a-day red marks (dots on buttons and tabs that invite a visit): a
// mark shows until its button is tapped, then hides until the next local day;
// also the day's count of photos that failed the blur check. State lives in
// the user defaults ("MarkData", "FirstFindingDate"). One process-wide
// instance (sharedManager), kept until the process ends. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Value.h"

namespace kelvo {

struct Notification;

class DailyMarkManager : public std::enable_shared_from_this<DailyMarkManager> {
 public:
  // The mark types; the marks are cleared by their own screens.
  enum MarkType : std::int32_t {
    kMarkDaily = 1,              // the daily feed button of the discover page
    kMarkPractice = 2,           // the practice button of the discover page
    kMarkTabPage3 = 3,           // the tab-bar button of page 3
    kMarkTabPage4 = 4,           // the tab-bar button of page 4
    kMarkUserTasks = 5,          // the tasks button of the user area
    kMarkBlurVerifyFailed = 6,   // not a mark: the day's failed blur checks
  };
  // Posted, with no sender and no user info, when the application comes back
  // to the foreground: the tab bar and the discover page re-read their marks.
  static constexpr const char* kUpdateMarkNotification = "finding$updateMark";

  static std::shared_ptr<DailyMarkManager> sharedManager();

  // Local midnight of the day this logic first ran (the day origin), seconds
  // since 1970; none before initData.
  std::optional<double> firstDate() const { return firstDate_; }

  // Reads the day origin, storing today's local midnight when there is none,
  // and starts observing the application's will-enter-foreground.
  void initData();

  // Whether the mark of `type` shows: yes unless it was cleared on today's
  // day index or later.
  bool getMarkStateWithType(std::int32_t type) const;
  // Clears the mark of `type` for today.
  void setMarkStateWithType(std::int32_t type);

  // Today's count of photos that failed the blur check; 0 on a new day.
  std::int64_t getDailyBlurVerifyFailedTimes() const;
  void setDailyBlurVerifyFailedTimes(std::int64_t times);

  // The decision for one stored day index: shows when there is none (null)
  // or it lies before today's.
  bool isShowRedMark(const Value& storedDay) const;

  void handleApplicationWillEnterForeground(const Notification& notification);

 private:
  DailyMarkManager() = default;
  // Whole local days from the day origin to now.
  std::int64_t todayIndex() const;

  std::optional<double> firstDate_;
};

}  // namespace kelvo
