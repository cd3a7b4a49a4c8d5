#include "account/config/FullScreenAd.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/DateFormatter.h"

namespace kelvo {

void FullScreenAd::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<FullScreenAd>("FullScreenAd")
        .property("imgUrl", &FullScreenAd::imgUrl)
        .property("startTime", &FullScreenAd::startTime)
        .property("endTime", &FullScreenAd::endTime)
        .property("durationPerTime", &FullScreenAd::durationPerTime)
        .property("showTimesPerUser", &FullScreenAd::showTimesPerUser)
        .property("showTimesPerDay", &FullScreenAd::showTimesPerDay)
        .property("destinationKey", &FullScreenAd::destinationKey)
        .property("startTimeString", &FullScreenAd::startTimeString, &FullScreenAd::setStartTimeString)
        .property("endTimeString", &FullScreenAd::endTimeString, &FullScreenAd::setEndTimeString);
  });
}

namespace {

double dayOf(const std::string& text) { return DateFormatter(FullScreenAd::kDayFormat).dateFromString(text).value_or(0); }

std::string textOf(double date) { return date > 0 ? DateFormatter(FullScreenAd::kDayFormat).stringFromDate(date) : ""; }

}  // namespace

void FullScreenAd::setStartTimeString(const std::string& text) { startTime = dayOf(text); }
void FullScreenAd::setEndTimeString(const std::string& text) { endTime = dayOf(text); }
std::string FullScreenAd::startTimeString() const { return textOf(startTime); }
std::string FullScreenAd::endTimeString() const { return textOf(endTime); }

}  // namespace kelvo
