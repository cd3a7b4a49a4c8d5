#include "account/banner/BaseBanner.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/DateFormatter.h"

namespace kelvo {
namespace {

// Seconds, not fractions: the window's last field is read as whole seconds.
std::optional<double> parseTime(const std::string& text) { return DateFormatter(BaseBanner::kTimeFormat).dateFromString(text); }

std::string formatTime(const std::optional<double>& date) {
  return date ? DateFormatter(BaseBanner::kTimeFormat).stringFromDate(*date) : std::string();
}

}  // namespace

void BaseBanner::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<BaseBanner>("BaseBanner")
        .property("bannerId", &BaseBanner::bannerId)
        .property("locationId", &BaseBanner::locationId)
        .property("startTime", &BaseBanner::startText, &BaseBanner::setStartTimeWithString)
        .property("endTime", &BaseBanner::endText, &BaseBanner::setEndTimeWithString)
        .property("activityUrl", &BaseBanner::activityUrl)
        .property("imageUrl", &BaseBanner::imageUrl)
        .property("bannerHeight", &BaseBanner::bannerHeight)
        .property("isNeedShow", &BaseBanner::isNeedShow)
        .property("destination", &BaseBanner::destination)
        .property("isClosable", &BaseBanner::isClosable)
        .property("bannerDuration", &BaseBanner::durationMilliseconds, &BaseBanner::setBannerDuration);
  });
}

void BaseBanner::setStartTimeWithString(const std::string& text) { startTime = parseTime(text); }
void BaseBanner::setEndTimeWithString(const std::string& text) { endTime = parseTime(text); }

std::string BaseBanner::startText() const { return formatTime(startTime); }
std::string BaseBanner::endText() const { return formatTime(endTime); }

}  // namespace kelvo
