#include "account/model/UserGrade.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {
namespace {

struct GradeTable {
  bool loaded = false;
  Value entries = Value::array();
  std::shared_ptr<Bundle> bundle;  // null: the main bundle
};

// Class-wide state; main thread only.
GradeTable& gradeTable() {
  static GradeTable table;
  return table;
}

// A text's leading integer, as the platform reads numeric text: blanks, an
// optional sign, digits ("12abc" is 12, "abc" is 0), clamped to 64 bits.
std::int64_t leadingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : std::numeric_limits<std::int64_t>::max();
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<std::int64_t>(magnitude);
  return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
}

// The span an entry answers: a number (a fraction cut off, true as 1) or
// numeric text. Anything else is a hole in the table and spans 0.
std::int64_t spanOf(const Value& entry) {
  if (entry.is_number_integer()) {
    return entry.is_number_unsigned() && entry.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()
               ? std::numeric_limits<std::int64_t>::max()
               : entry.get<std::int64_t>();
  }
  if (entry.is_number_float()) {
    const double value = entry.get<double>();
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
  }
  if (entry.is_boolean()) return entry.get<bool>() ? 1 : 0;
  if (entry.is_string()) return leadingInteger(entry.get<std::string>());
  return 0;
}

}  // namespace

void UserGrade::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UserGrade>("UserGrade")
        .property("isMaxLevel", &UserGrade::isMaxLevel)
        .property("level", &UserGrade::level, &UserGrade::setLevel)
        .property("maxExp", &UserGrade::maxExp)
        .property("currentExp", &UserGrade::currentExp);
  });
}

void UserGrade::setLevel(std::int64_t level) {
  level_ = level;
  setCurrentGradeConfig();
}

void UserGrade::setCurrentGradeConfig() {
  lazyInitialization();
  const Value& entries = gradeTable().entries;
  const auto count = static_cast<std::int64_t>(entries.size());
  // Levels count from 1; a level below that (or an empty table) has no
  // entry, so it is held at 0 with no span rather than reading before the
  // table's start.
  if (level_ < 1) level_ = 0;
  isMaxLevel = level_ >= count;
  if (isMaxLevel) level_ = count;
  maxExp = level_ >= 1 ? spanOf(entries[static_cast<std::size_t>(level_ - 1)]) : 0;
}

void UserGrade::lazyInitialization() {
  if (!gradeTable().loaded) loadUserGradeConfig();
}

void UserGrade::loadUserGradeConfig() {
  GradeTable& table = gradeTable();
  table.loaded = true;
  table.entries = Value::array();
  const auto bundle = table.bundle ? table.bundle : Bundle::mainBundle();
  const std::string path = bundle->pathForResource("UserGradeConfig", "plist");
  if (path.empty()) {
    KXLog("UserGrade: no UserGradeConfig.plist in the bundle; every level counts as the highest");
    return;
  }
  auto list = PropertyList::readFile(path);
  if (!list.ok() || !list->is_array()) {
    KXLog("UserGrade: %s is not a list of experience spans; every level counts as the highest", path.c_str());
    return;
  }
  table.entries = std::move(*list);
}

void UserGrade::setBundleForTesting(std::shared_ptr<Bundle> bundle) {
  GradeTable& table = gradeTable();
  table.bundle = std::move(bundle);
  table.loaded = false;
  table.entries = Value::array();
}

}  // namespace kelvo
