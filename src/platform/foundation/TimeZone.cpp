#include "platform/foundation/TimeZone.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/TimeZoneIcu.h"

namespace kelvo {
namespace {

constexpr int kMaxOffsetSeconds = 18 * 3600;

// TZ names an Olson zone ("Asia/Shanghai", optionally with a leading ":");
// ICU caches its own default once per process, so TZ is read here to follow
// a zone set after start-up (as tests do).
std::unique_ptr<icu::TimeZone> deviceZone() {
  if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
    std::string_view name(tz);
    if (name.front() == ':') name.remove_prefix(1);
    std::unique_ptr<icu::TimeZone> named(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())))));
    if (named && *named != icu::TimeZone::getUnknown()) return named;
  }
  std::unique_ptr<icu::TimeZone> system(icu::TimeZone::createDefault());
  if (system) return system;
  return std::unique_ptr<icu::TimeZone>(icu::TimeZone::getGMT()->clone());
}

}  // namespace

TimeZone TimeZone::device() { return TimeZone(std::nullopt); }

TimeZone TimeZone::utc() { return TimeZone(0); }

TimeZone TimeZone::fixedOffset(int secondsFromGmt) {
  if (std::abs(secondsFromGmt) > kMaxOffsetSeconds) {
    throw Exception(kInvalidArgumentException,
                    "time zone offset " + std::to_string(secondsFromGmt) + " s is beyond 18 hours");
  }
  return TimeZone(secondsFromGmt);
}

int TimeZone::secondsFromGmt(double date) const {
  if (offset_) return *offset_;
  auto zone = makeIcuTimeZone(*this);
  std::int32_t rawOffset = 0;
  std::int32_t dstOffset = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone->getOffset(date * 1000.0, false, rawOffset, dstOffset, status);
  if (U_FAILURE(status)) return 0;
  return static_cast<int>((rawOffset + dstOffset) / 1000);
}

std::unique_ptr<icu::TimeZone> makeIcuTimeZone(const TimeZone& zone) {
  auto offset = zone.fixedOffsetSeconds();
  if (!offset) return deviceZone();
  if (*offset == 0) return std::make_unique<icu::SimpleTimeZone>(0, icu::UnicodeString(u"UTC"));
  int minutes = std::abs(*offset) / 60;
  char id[16];
  std::snprintf(id, sizeof id, "GMT%c%02d:%02d", *offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return std::make_unique<icu::SimpleTimeZone>(*offset * 1000, icu::UnicodeString(id, -1, US_INV));
}

}  // namespace kelvo
