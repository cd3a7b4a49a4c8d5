#include "platform/foundation/UserDefaults.h"

#include <iostream>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {
namespace {

constexpr const char* kFallbackIdentifier = "com.morrant.kelvo";

struct Shared {
  std::mutex mutex;
  std::shared_ptr<UserDefaults> instance;
};

Shared& shared() {
  static Shared s;
  return s;
}

// The thread the defaults' files are written on. It outlives every
// instance: a write may still be on its way while the process ends.
SerialQueue& writer() {
  static SerialQueue* const queue = new SerialQueue("defaults.writer");
  return *queue;
}

std::string standardPath() {
  std::string identifier = Bundle::mainBundle()->bundleIdentifier();
  if (identifier.empty()) identifier = kFallbackIdentifier;
  return Sandbox::preferencesPath() + "/" + identifier + ".plist";
}

std::string describe(const Value& value) {
  return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

// Equal and of the same kinds throughout: the integer 1 and the real 1.0
// compare equal as values but are stored as different property-list types.
// Walked once, without writing either value out: a set of a long list
// (the analytics records) is compared in place.
bool sameStored(const Value& a, const Value& b) {
  const auto kind = [](const Value& v) {
    // Signed and unsigned integers are one property-list type.
    return v.is_number_unsigned() ? Value::value_t::number_integer : v.type();
  };
  if (kind(a) != kind(b)) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameStored(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const auto other = b.find(it.key());
      if (other == b.end() || !sameStored(it.value(), *other)) return false;
    }
    return true;
  }
  return a == b;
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
  if (s.instance) s.instance->writeNow();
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
  if (PropertyList::check(*values_)) return;
  for (auto it = values_->begin(); it != values_->end();) {
    if (auto written = PropertyList::check(Value{{it.key(), it.value()}}); !written) {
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
  if (value) {
    // Setting what is already set changes nothing on disk: no write.
    if (auto found = values_->find(key); found != values_->end() && sameStored(*found, *value)) return;
    // Checking the value alone leaves the defaults unchanged when it has no
    // property-list form. Refused, not thrown: a set runs in start-up and
    // reply paths that must go on.
    Value alone = Value::object();
    alone[key] = *value;
    if (auto checked = PropertyList::check(alone); !checked) {
      std::cerr << "UserDefaults: refusing non-property list object " << describe(*value)
                << " for key " << key << " (" << checked.error().description << ")\n";
      return;
    }
    (*values_)[key] = *value;
  } else {
    if (values_->erase(key) == 0) return;
  }
  dirty_ = true;
  scheduleWrite();
}

// One write per turn of the main run loop for all the changes made in it.
// An instance nobody shares (none outside this file) writes at once.
void UserDefaults::scheduleWrite() {
  if (writeScheduled_ || !writable_) return;
  std::weak_ptr<UserDefaults> weak = weak_from_this();
  if (weak.expired()) {
    std::lock_guard writing(writeMutex_);
    if (persist(*values_)) dirty_ = false;
    return;
  }
  writeScheduled_ = true;
  RunLoop::main().post([weak] {
    if (auto self = weak.lock()) self->endTurn();
  });
}

// A copy of the values goes to the writer thread, which makes the file's
// text: copying costs the main thread a fraction of writing the text.
void UserDefaults::endTurn() {
  std::unique_ptr<Value> values;
  {
    std::lock_guard lock(mutex_);
    writeScheduled_ = false;
    if (dirty_) {
      values = std::make_unique<Value>(*values_);
      dirty_ = false;
    }
  }
  handOff(std::move(values));
}

std::optional<Bytes> UserDefaults::fileBytes(const Value& values) const {
  // Every value was checked when it was set; only a failure to make the
  // whole (memory) can stop this.
  auto made = PropertyList::write(values);
  if (!made) {
    std::cerr << "UserDefaults: cannot write " << path_ << ": " << made.error().description << "\n";
    return std::nullopt;
  }
  return std::move(made).value();
}

void UserDefaults::handOff(std::unique_ptr<Value> values) {
  {
    std::lock_guard lock(pendingMutex_);
    if (values) pending_ = std::move(values);
    if (!pending_ || writeQueued_) return;
    writeQueued_ = true;
  }
  writer().async([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->writePending();
  });
}

void UserDefaults::writePending() {
  std::lock_guard writing(writeMutex_);
  std::unique_ptr<Value> values;
  {
    std::lock_guard lock(pendingMutex_);
    writeQueued_ = false;
    values = std::exchange(pending_, nullptr);
  }
  if (!values || persist(*values)) return;
  // Kept for the next synchronize or writeNow, unless newer values came.
  std::lock_guard lock(pendingMutex_);
  if (!pending_) pending_ = std::move(values);
}

bool UserDefaults::hasPending() const {
  std::lock_guard lock(pendingMutex_);
  return pending_ != nullptr;
}

// Everything handed off before is written (or failed and waits for a
// retry) once the writer has run what was queued before this.
void UserDefaults::waitForWritesForTesting() { writer().sync([] {}); }

bool UserDefaults::persist(const Value& values) {
  if (!writable_) return false;
  const auto bytes = fileBytes(values);
  if (!bytes) return false;
  // The defaults hold the login records (an account and its password
  // digest): only the owner may read the file or list its folder.
  if (Result<void> written = Files::writePrivately(path_, *bytes); !written) {
    std::cerr << "UserDefaults: cannot write " << path_ << ": " << written.error().description
              << "\n";
    return false;
  }
  return true;
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  if (!writable_) return false;
  if (dirty_ || hasPending()) scheduleWrite();
  return true;
}

bool UserDefaults::writeNow() {
  std::lock_guard lock(mutex_);
  std::unique_ptr<Value> latest;
  if (dirty_) latest = std::make_unique<Value>(*values_);
  // What is on its way is older than these bytes, or is all there is.
  std::lock_guard writing(writeMutex_);
  {
    std::lock_guard pending(pendingMutex_);
    auto queued = std::exchange(pending_, nullptr);
    if (!latest) latest = std::move(queued);
  }
  dirty_ = false;
  if (!latest || persist(*latest)) return true;
  std::lock_guard pending(pendingMutex_);
  if (!pending_) pending_ = std::move(latest);
  return false;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  return ValueConversion::textFromValue(objectForKey(key));
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
  return ValueConversion::integerFromValue(objectForKey(key));
}

bool UserDefaults::boolForKey(const std::string& key) const {
  return ValueConversion::boolFromValue(objectForKey(key));
}

double UserDefaults::doubleForKey(const std::string& key) const {
  return ValueConversion::doubleFromValue(objectForKey(key));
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
