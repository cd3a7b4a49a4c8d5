// The share hub's count of the questions asked today, kept in user
// defaults: "FirstShareDate" (the midnight of the first day the hub ran,
// the base of the day numbers) and "Share_qs" ({"Days": day number,
// "TodayTimes": questions asked that day}). Process-wide instance
// (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class ShareCenter {
 public:
  static constexpr const char* kFirstShareDateKey = "FirstShareDate";
  static constexpr const char* kShareQuestionsKey = "Share_qs";

  static std::shared_ptr<ShareCenter> getInstance();

  // Counts one asked question for today; a new day starts again at 1.
  void askSuccess();
  // Today's count; 0 when the stored count is of another day.
  std::int64_t getTodayAskTimes() const;

  // Starts observing the social libraries' share results ("sh$qq",
  // "sh$wb", "sh$wx"); a second call does nothing.
  void initNotification();
  // The share results heard, by notification name, oldest first.
  const std::vector<std::string>& shareResults() const { return shareResults_; }

 private:
  // Reads "FirstShareDate"; on the first start stores today's midnight and
  // an empty count.
  ShareCenter();

  std::int64_t todayNumber() const;

  std::optional<double> firstDate_;
  std::vector<ObserverToken> observers_;
  std::vector<std::string> shareResults_;
};

}  // namespace kelvo
