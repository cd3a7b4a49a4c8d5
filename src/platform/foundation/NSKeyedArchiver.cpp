#include "platform/foundation/NSKeyedArchiver.h"

#include <utility>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {
namespace {

constexpr const char* kArchiverKey = "$archiver";
constexpr const char* kArchiverName = "KelvoKeyedArchiver";
constexpr const char* kVersionKey = "$version";
constexpr const char* kTopKey = "$top";
constexpr const char* kClassKey = "$class";
// Nested objects deeper than this are not read (a hostile file).
constexpr std::size_t kMaxDepth = 32;

}  // namespace

NSKeyedArchiver::NSKeyedArchiver() { stack_.push_back(Value::object()); }
NSKeyedArchiver::~NSKeyedArchiver() = default;

void NSKeyedArchiver::encodeString(const std::optional<std::string>& text, const std::string& key) {
  if (text) stack_.back()[key] = *text;
}

void NSKeyedArchiver::encodeInteger(std::int64_t value, const std::string& key) { stack_.back()[key] = value; }

void NSKeyedArchiver::encodeDouble(double value, const std::string& key) { stack_.back()[key] = value; }

void NSKeyedArchiver::encodeDate(const std::optional<double>& date, const std::string& key) {
  if (date) stack_.back()[key] = PropertyList::makeDate(*date);
}

namespace {

Value encodeOne(NSKeyedArchiver& archiver, std::vector<Value>& stack, const NSCoding& object) {
  const auto* kvc = dynamic_cast<const KVCObject*>(&object);
  Value item = Value::object();
  item[kClassKey] = kvc ? ClassRegistry::classNameOf(*kvc) : std::string();
  stack.push_back(std::move(item));
  object.encodeWithCoder(archiver);
  Value done = std::move(stack.back());
  stack.pop_back();
  return done;
}

}  // namespace

void NSKeyedArchiver::encodeObject(const std::shared_ptr<NSCoding>& object, const std::string& key) {
  if (!object) return;
  Value item = encodeOne(*this, stack_, *object);
  stack_.back()[key] = std::move(item);
}

void NSKeyedArchiver::encodeObjects(const std::vector<std::shared_ptr<NSCoding>>& objects, const std::string& key) {
  Value list = Value::array();
  for (const auto& object : objects) {
    if (object) list.push_back(encodeOne(*this, stack_, *object));
  }
  stack_.back()[key] = std::move(list);
}

Value NSKeyedArchiver::archive() const {
  Value root = Value::object();
  root[kArchiverKey] = kArchiverName;
  root[kVersionKey] = 1;
  root[kTopKey] = stack_.front();
  return root;
}

Result<void> NSKeyedArchiver::archiveRootObjects(const std::vector<std::shared_ptr<NSCoding>>& objects,
                                                 const std::string& key, const std::string& path) {
  NSKeyedArchiver archiver;
  archiver.encodeObjects(objects, key);
  auto bytes = PropertyList::write(archiver.archive());
  if (!bytes.ok()) return bytes.error();
  return Files::writeAtomically(path, *bytes);
}

Result<NSKeyedUnarchiver> NSKeyedUnarchiver::unarchiverWithFile(const std::string& path) {
  auto root = PropertyList::readFile(path);
  if (!root.ok()) return root.error();
  if (!root->is_object() || root->value(kArchiverKey, Value()) != Value(kArchiverName) || !root->contains(kTopKey) ||
      !(*root)[kTopKey].is_object()) {
    return makeError("NSCocoaErrorDomain", 259, "not a keyed archive: " + path);
  }
  return NSKeyedUnarchiver((*root)[kTopKey]);
}

NSKeyedUnarchiver::NSKeyedUnarchiver(Value top) { stack_.push_back(std::move(top)); }
NSKeyedUnarchiver::~NSKeyedUnarchiver() = default;
NSKeyedUnarchiver::NSKeyedUnarchiver(NSKeyedUnarchiver&&) noexcept = default;
NSKeyedUnarchiver& NSKeyedUnarchiver::operator=(NSKeyedUnarchiver&&) noexcept = default;

const Value* NSKeyedUnarchiver::find(const std::string& key) const {
  const Value& current = stack_.back();
  if (!current.is_object()) return nullptr;
  const auto it = current.find(key);
  return it == current.end() ? nullptr : &*it;
}

bool NSKeyedUnarchiver::containsValueForKey(const std::string& key) const { return find(key) != nullptr; }

std::optional<std::string> NSKeyedUnarchiver::decodeString(const std::string& key) const {
  const Value* v = find(key);
  if (!v || !v->is_string() || PropertyList::isDate(*v)) return std::nullopt;
  return v->get<std::string>();
}

std::int64_t NSKeyedUnarchiver::decodeInteger(const std::string& key) const {
  const Value* v = find(key);
  if (!v || !v->is_number()) return 0;
  // A real no integer holds (NaN, past the range) in an archive's bytes reads as 0.
  return NumberRange::integerInRange(*v).value_or(0);
}

double NSKeyedUnarchiver::decodeDouble(const std::string& key) const {
  const Value* v = find(key);
  return v && v->is_number() ? v->get<double>() : 0;
}

std::optional<double> NSKeyedUnarchiver::decodeDate(const std::string& key) const {
  const Value* v = find(key);
  if (!v || !PropertyList::isDate(*v)) return std::nullopt;
  return PropertyList::dateSeconds(*v);
}

std::shared_ptr<KVCObject> NSKeyedUnarchiver::makeObject(const Value& item) {
  if (!item.is_object() || stack_.size() > kMaxDepth) return nullptr;
  const auto name = item.find(kClassKey);
  if (name == item.end() || !name->is_string()) return nullptr;
  const std::string className = name->get<std::string>();
  if (!ClassRegistry::isRegistered(className)) return nullptr;
  auto object = ClassRegistry::create(className);
  auto* coding = dynamic_cast<NSCoding*>(object.get());
  if (!coding) return nullptr;
  stack_.push_back(item);
  coding->initWithCoder(*this);
  stack_.pop_back();
  return object;
}

std::shared_ptr<KVCObject> NSKeyedUnarchiver::decodeObject(const std::string& key) {
  const Value* v = find(key);
  return v ? makeObject(*v) : nullptr;
}

std::optional<std::vector<std::shared_ptr<KVCObject>>> NSKeyedUnarchiver::decodeObjects(const std::string& key) {
  const Value* v = find(key);
  if (!v || !v->is_array()) return std::nullopt;
  const Value list = *v;  // the stack may grow while objects decode
  std::vector<std::shared_ptr<KVCObject>> objects;
  for (const auto& item : list) objects.push_back(makeObject(item));
  return objects;
}

}  // namespace kelvo
