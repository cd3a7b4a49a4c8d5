#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <cstdint>
#include <mutex>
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

icu::UnicodeString toUnicode(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

}  // namespace

struct DateFormatter::Impl {
  std::mutex mutex;  // guards format (its calendar is working state)
  std::unique_ptr<icu::SimpleDateFormat> format;
  // 2000-01-01 00:00:00 in the zone: the fields a pattern lacks come from it.
  std::unique_ptr<icu::Calendar> defaults;
};

DateFormatter::DateFormatter(std::string pattern, TimeZone zone)
    : pattern_(std::move(pattern)), zone_(zone), impl_(std::make_unique<Impl>()) {
  icu::Locale locale(kLocale);
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern_), locale, status);
  auto calendar = std::make_unique<icu::GregorianCalendar>(makeIcuTimeZone(zone_).release(), locale, status);
  if (U_FAILURE(status)) return;  // formats to "" and parses nothing
  calendar->setLenient(false);
  format->adoptCalendar(calendar->clone());
  format->setLenient(false);
  calendar->clear();
  calendar->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
  impl_->format = std::move(format);
  impl_->defaults = std::move(calendar);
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
