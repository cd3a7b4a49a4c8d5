#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include "platform/foundation/TimeZoneIcu.h"

namespace kelvo {
namespace {

const char* const kLocale = "zh_CN";

// Preparing an ICU formatter (pattern, locale data, calendar, zone) costs
// far more than a format; the client makes formatters where it formats, so
// the prepared ones are kept. Patterns are the client's own, a few dozen;
// past this many the rest are prepared per formatter.
constexpr std::size_t kMaxSharedFormats = 128;

icu::UnicodeString toUnicode(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

// What a prepared formatter depends on: the pattern, and the zone as ICU
// gets it (a fixed offset, or the device zone under the TZ of the moment).
struct FormatKey {
  std::string pattern;
  std::optional<int> offset;
  std::optional<std::string> deviceTz;

  auto operator<=>(const FormatKey&) const = default;
};

FormatKey keyOf(const std::string& pattern, const TimeZone& zone) {
  FormatKey key{pattern, zone.fixedOffsetSeconds(), std::nullopt};
  if (zone.isDevice()) {
    const char* tz = std::getenv("TZ");
    key.deviceTz = tz ? tz : "";
  }
  return key;
}

}  // namespace

struct DateFormatter::Impl {
  Impl(const std::string& pattern, const TimeZone& zone);

  std::mutex mutex;  // guards format (its calendar is working state)
  std::unique_ptr<icu::SimpleDateFormat> format;
  // 2000-01-01 00:00:00 in the zone: the fields a pattern lacks come from
  // it. Never changed once made, so it is copied without the mutex.
  std::unique_ptr<icu::Calendar> defaults;
};

DateFormatter::Impl::Impl(const std::string& pattern, const TimeZone& zone) {
  icu::Locale locale(kLocale);
  UErrorCode status = U_ZERO_ERROR;
  auto made = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern), locale, status);
  auto calendar = std::make_unique<icu::GregorianCalendar>(makeIcuTimeZone(zone).release(), locale, status);
  if (U_FAILURE(status)) return;  // formats to "" and parses nothing
  calendar->setLenient(false);
  made->adoptCalendar(calendar->clone());
  made->setLenient(false);
  calendar->clear();
  calendar->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
  format = std::move(made);
  defaults = std::move(calendar);
}

DateFormatter::DateFormatter(std::string pattern, TimeZone zone) : pattern_(std::move(pattern)), zone_(zone) {
  static std::mutex sharedMutex;
  static auto* shared = new std::map<FormatKey, std::shared_ptr<Impl>>();  // guarded by sharedMutex; never freed
  FormatKey key = keyOf(pattern_, zone_);
  {
    std::lock_guard lock(sharedMutex);
    if (auto found = shared->find(key); found != shared->end()) {
      impl_ = found->second;
      return;
    }
  }
  // Prepared outside the lock: other patterns need not wait for ICU. Two
  // threads preparing the same one keep the first.
  auto made = std::make_shared<Impl>(pattern_, zone_);
  std::lock_guard lock(sharedMutex);
  if (shared->size() >= kMaxSharedFormats) {
    impl_ = std::move(made);
    return;
  }
  impl_ = shared->try_emplace(std::move(key), std::move(made)).first->second;
}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

std::string DateFormatter::stringFromDate(double date) const {
  if (!impl_ || !impl_->format || !std::isfinite(date)) return {};
  // Whole milliseconds: seconds with a fraction such as .123 are not exact
  // in binary, and truncating them would print "122".
  UDate milliseconds = std::round(date * 1000.0);
  icu::UnicodeString text;
  icu::FieldPosition position;
  UErrorCode status = U_ZERO_ERROR;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->format->format(milliseconds, text, position, status);
  }
  if (U_FAILURE(status)) return {};
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::optional<double> DateFormatter::dateFromString(std::string_view text) const {
  if (!impl_ || !impl_->format) return std::nullopt;
  icu::UnicodeString input = toUnicode(text);
  std::unique_ptr<icu::Calendar> calendar(impl_->defaults->clone());
  icu::ParsePosition position(0);
  {
    std::lock_guard lock(impl_->mutex);
    impl_->format->parse(input, *calendar, position);
  }
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  UDate milliseconds = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return milliseconds / 1000.0;
}

}  // namespace kelvo
