#include "platform/foundation/UserDefaults.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

constexpr const char* kFallbackIdentifier = "com.morrant.kelvo";
constexpr std::int64_t kIntMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();

struct Shared {
  std::mutex mutex;
  std::shared_ptr<UserDefaults> instance;
};

Shared& shared() {
  static Shared s;
  return s;
}

std::string standardPath() {
  std::string identifier = Bundle::mainBundle()->bundleIdentifier();
  if (identifier.empty()) identifier = kFallbackIdentifier;
  return Sandbox::preferencesPath() + "/" + identifier + ".plist";
}

std::string_view skipSpace(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  return s;
}

// The leading decimal integer of `s`, as the platform's string conversion
// reads it: spaces, an optional sign, digits; anything after is ignored.
std::int64_t leadingInteger(std::string_view s) {
  s = skipSpace(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      overflow = true;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  const auto limit = static_cast<std::uint64_t>(kIntMax);
  if (negative) return overflow || magnitude > limit + 1 ? kIntMin : static_cast<std::int64_t>(0 - magnitude);
  return overflow || magnitude > limit ? kIntMax : static_cast<std::int64_t>(magnitude);
}

double leadingDouble(std::string_view s) {
  s = skipSpace(s);
  if (s.starts_with('+')) s.remove_prefix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec == std::errc::result_out_of_range) {
    return s.starts_with('-') ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
  }
  return ec == std::errc() ? d : 0.0;
}

bool leadingBool(std::string_view s) {
  s = skipSpace(s);
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  while (!s.empty() && s.front() == '0') s.remove_prefix(1);
  if (s.empty()) return false;
  const char c = s.front();
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::int64_t clampedInteger(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775808.0) return kIntMax;
  if (d < -9223372036854775808.0) return kIntMin;
  return static_cast<std::int64_t>(d);
}

std::string shortestText(double d) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string describe(const Value& value) {
  return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standardUserDefaults() {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  if (!s.instance) s.instance = std::make_shared<UserDefaults>(standardPath());
  return s.instance;
}

void UserDefaults::resetStandardUserDefaultsForTesting() {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  s.instance.reset();
}

UserDefaults::UserDefaults(std::string path)
    : path_(std::move(path)),
      values_(std::make_unique<Value>(Value::object())),
      registered_(std::make_unique<Value>(Value::object())) {
  load();
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::load() {
  Files::removeLeftoverTemporaryFiles(path_);
  if (!Files::exists(path_)) return;
  auto read = PropertyList::readFile(path_);
  if (read && read->is_object()) {
    *values_ = std::move(read).value();
    keepWritableValues();
    return;
  }
  // A damaged file may still hold what the user set; keep it for inspection
  // instead of overwriting it with the next change.
  const std::string why = read ? "not a dictionary" : read.error().description;
  const std::string aside = path_ + ".corrupt";
  if (std::rename(path_.c_str(), aside.c_str()) == 0) {
    std::cerr << "UserDefaults: " << path_ << " is damaged (" << why << "); kept as " << aside
              << ", starting empty\n";
  } else {
    writable_ = false;
    std::cerr << "UserDefaults: " << path_ << " is damaged (" << why
              << ") and cannot be moved aside; changes will not be saved\n";
  }
}

// A value the file holds but the writer cannot write back (a binary file's
// date past the year 9999, say) would make every later change fail; it is
// dropped, with a line on stderr, so the rest stay writable.
void UserDefaults::keepWritableValues() {
  if (PropertyList::write(*values_)) return;
  for (auto it = values_->begin(); it != values_->end();) {
    if (auto written = PropertyList::write(Value{{it.key(), it.value()}}); !written) {
      std::cerr << "UserDefaults: dropping " << it.key() << " from " << path_ << ": "
                << written.error().description << "\n";
      it = values_->erase(it);
    } else {
      ++it;
    }
  }
}

Value UserDefaults::lookup(const std::string& key) const {
  if (auto it = values_->find(key); it != values_->end()) return *it;
  if (auto it = registered_->find(key); it != registered_->end()) return *it;
  return Value();
}

Value UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return lookup(key);
}

bool UserDefaults::hasObjectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_->contains(key);
}

void UserDefaults::setObject(const Value& value, const std::string& key) {
  store(key, value.is_null() ? nullptr : &value);
}

void UserDefaults::removeObjectForKey(const std::string& key) { store(key, nullptr); }

void UserDefaults::store(const std::string& key, const Value* value) {
  std::lock_guard lock(mutex_);
  Value next = *values_;
  if (value) {
    next[key] = *value;
  } else {
    if (!next.contains(key)) return;
    next.erase(key);
  }
  // Serialising first both checks the value and leaves the defaults
  // unchanged when it has no property-list form. Refused, not thrown: a set
  // runs in start-up and reply paths that must go on.
  auto bytes = PropertyList::write(next);
  if (!bytes) {
    std::cerr << "UserDefaults: refusing non-property list object "
              << (value ? describe(*value) : std::string("null")) << " for key " << key << " ("
              << bytes.error().description << ")\n";
    return;
  }
  *values_ = std::move(next);
  dirty_ = true;
  if (!writable_) return;
  if (auto written = Files::writeAtomically(path_, *bytes); !written) {
    std::cerr << "UserDefaults: cannot write " << path_ << ": " << written.error().description
              << "\n";
    return;
  }
  dirty_ = false;
}

bool UserDefaults::persist(const Value& values) {
  if (!writable_) return false;
  auto written = PropertyList::writeFile(path_, values);
  if (!written) {
    std::cerr << "UserDefaults: cannot write " << path_ << ": " << written.error().description
              << "\n";
    return false;
  }
  return true;
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  if (!dirty_) return true;
  if (persist(*values_)) dirty_ = false;
  return !dirty_;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  Value v = objectForKey(key);
  switch (v.type()) {
    case Value::value_t::string:
      return v.get<std::string>();
    case Value::value_t::boolean:
      return std::string(v.get<bool>() ? "1" : "0");
    case Value::value_t::number_integer:
      return std::to_string(v.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return std::to_string(v.get<std::uint64_t>());
    case Value::value_t::number_float:
      return shortestText(v.get<double>());
    default:
      return std::nullopt;
  }
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
  Value v = objectForKey(key);
  switch (v.type()) {
    case Value::value_t::string:
      return leadingInteger(v.get_ref<const std::string&>());
    case Value::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    case Value::value_t::number_integer:
      return v.get<std::int64_t>();
    case Value::value_t::number_unsigned: {
      const auto u = v.get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(kIntMax) ? kIntMax : static_cast<std::int64_t>(u);
    }
    case Value::value_t::number_float:
      return clampedInteger(v.get<double>());
    default:
      return 0;
  }
}

bool UserDefaults::boolForKey(const std::string& key) const {
  Value v = objectForKey(key);
  switch (v.type()) {
    case Value::value_t::string:
      return leadingBool(v.get_ref<const std::string&>());
    case Value::value_t::boolean:
      return v.get<bool>();
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
      return v.get<std::int64_t>() != 0;
    case Value::value_t::number_float:
      return v.get<double>() != 0.0;
    default:
      return false;
  }
}

double UserDefaults::doubleForKey(const std::string& key) const {
  Value v = objectForKey(key);
  switch (v.type()) {
    case Value::value_t::string:
      return leadingDouble(v.get_ref<const std::string&>());
    case Value::value_t::boolean:
      return v.get<bool>() ? 1.0 : 0.0;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
      return v.get<double>();
    default:
      return 0.0;
  }
}

Value UserDefaults::dictionaryForKey(const std::string& key) const {
  Value v = objectForKey(key);
  return v.is_object() && !PropertyList::isDate(v) ? v : Value();
}

Value UserDefaults::arrayForKey(const std::string& key) const {
  Value v = objectForKey(key);
  return v.is_array() ? v : Value();
}

std::optional<Bytes> UserDefaults::dataForKey(const std::string& key) const {
  Value v = objectForKey(key);
  if (!v.is_binary()) return std::nullopt;
  const auto& b = v.get_binary();
  return Bytes(b.begin(), b.end());
}

void UserDefaults::setInteger(std::int64_t value, const std::string& key) { setObject(Value(value), key); }
void UserDefaults::setBool(bool value, const std::string& key) { setObject(Value(value), key); }
void UserDefaults::setDouble(double value, const std::string& key) { setObject(Value(value), key); }
void UserDefaults::setString(const std::string& value, const std::string& key) { setObject(Value(value), key); }

void UserDefaults::registerDefaults(const Value& defaults) {
  if (!defaults.is_object()) {
    throw Exception(kInvalidArgumentException,
                    "registerDefaults needs a dictionary, not " + describe(defaults));
  }
  std::lock_guard lock(mutex_);
  for (const auto& [key, value] : defaults.items()) (*registered_)[key] = value;
}

Value UserDefaults::dictionaryRepresentation() const {
  std::lock_guard lock(mutex_);
  Value all = *registered_;
  for (const auto& [key, value] : values_->items()) all[key] = value;
  return all;
}

}  // namespace kelvo
