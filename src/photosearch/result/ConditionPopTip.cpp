/*
 * Keeps the tutorial-tip state in memory and writes it back to the user defaults after each
 * change. The constructor parses the saved string. askHelpOprHappen counts operations, and
 * isNeedPopTip answers true once the day's count equals kOperationsBeforeTip. Both first reset the
 * count when the last recorded time falls on another day, so the count is per day.
 */
#include "photosearch/result/ConditionPopTip.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t dayOf(double seconds) { return static_cast<std::int64_t>(std::floor(seconds)) / kSecondsPerDay; }

}  // namespace

ConditionPopTip::ConditionPopTip() {
  const auto defaults = UserDefaults::standardUserDefaults();
  const auto saved = defaults->stringForKey(kDefaultsKey);
  // This is the default when nothing is saved. A saved string without a second '_' sets the time
  // to 0, a past day, so the next check resets the count.
  lastHappenTimeInterval_ = currentDate();
  if (saved && !saved->empty()) {
    // "%i_%i_%f"; a part that is missing or not a number reads as 0.
    const std::string& text = *saved;
    const auto first = text.find('_');
    const auto second = first == std::string::npos ? std::string::npos : text.find('_', first + 1);
    isHadPopTip_ = static_cast<std::int32_t>(std::atoi(text.substr(0, first).c_str()));
    askHelpEvtHappenTimes_ =
        first == std::string::npos ? 0 : static_cast<std::int32_t>(std::atoi(text.substr(first + 1, second - first - 1).c_str()));
    lastHappenTimeInterval_ = second == std::string::npos ? 0 : std::atof(text.substr(second + 1).c_str());
  }
  // Saving at once replaces a missing or malformed entry with a well-formed one.
  save();
}

bool ConditionPopTip::isSameDay(double one, double other) { return dayOf(one) == dayOf(other); }

void ConditionPopTip::resetAskTimesForANewDay() {
  const double now = currentDate();
  if (!isSameDay(now, lastHappenTimeInterval_)) {
    askHelpEvtHappenTimes_ = 0;
    lastHappenTimeInterval_ = now;
  }
}

void ConditionPopTip::askHelpOprHappen() {
  if (isHadPopTip_ != 0) return;
  resetAskTimesForANewDay();
  ++askHelpEvtHappenTimes_;
  lastHappenTimeInterval_ = currentDate();
  save();
}

bool ConditionPopTip::isNeedPopTip() {
  resetAskTimesForANewDay();
  // The check is equality, not at-least: if the count went from 2 to 3 with no isNeedPopTip call
  // in between, no tip is offered until a new day resets the count.
  if (askHelpEvtHappenTimes_ == kOperationsBeforeTip && isHadPopTip_ == 0) {
    isHadPopTip_ = 1;
    save();
    return true;
  }
  return false;
}

void ConditionPopTip::save() const {
  char text[96];
  std::snprintf(text, sizeof text, "%i_%i_%f", isHadPopTip_, askHelpEvtHappenTimes_, lastHappenTimeInterval_);
  const auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString(text, kDefaultsKey);
  defaults->synchronize();
}

}  // namespace kelvo
