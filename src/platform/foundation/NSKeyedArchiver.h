// Archiving of objects that adopt NSCoding to a property list file, read
// back by NSKeyedUnarchiver. The file is this stand-in's own form and is NOT
// interchangeable with a device's keyed archives:
//
//   <dict>                              the root
//     "$archiver" = "KelvoKeyedArchiver", "$version" = 1
//     "$top" = <dict> key -> item        what was encoded at the top
//   </dict>
//
// An item is a plain value (text, integer, real, boolean, plist date), a
// list of items, or an object: a dictionary with "$class" = the registered
// class name and the keys the object encoded, each holding an item. Dates
// are written as property-list dates. Files are written atomically (XML).
// Objects are made back by class name through the class registry; the
// reader checks nothing else, so callers check the class they receive.
// Main thread or any one thread at a time per archiver.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class NSKeyedArchiver;
class NSKeyedUnarchiver;

// An object that writes itself under keys and reads itself back. Adopted by
// KVCObject subclasses registered with the class registry.
class NSCoding {
 public:
  virtual ~NSCoding() = default;
  virtual void encodeWithCoder(NSKeyedArchiver& coder) const = 0;
  // Called on a freshly made object; missing keys leave defaults.
  virtual void initWithCoder(NSKeyedUnarchiver& coder) = 0;
};

class NSKeyedArchiver {
 public:
  NSKeyedArchiver();
  ~NSKeyedArchiver();

  void encodeString(const std::optional<std::string>& text, const std::string& key);
  void encodeInteger(std::int64_t value, const std::string& key);
  void encodeDouble(double value, const std::string& key);
  // Seconds since 1970; nullopt encodes nothing.
  void encodeDate(const std::optional<double>& date, const std::string& key);
  // Requires: `object` also derives from KVCObject and its class is
  // registered; a null object encodes nothing.
  void encodeObject(const std::shared_ptr<NSCoding>& object, const std::string& key);
  void encodeObjects(const std::vector<std::shared_ptr<NSCoding>>& objects, const std::string& key);

  // The whole archive as a property-list value.
  Value archive() const;

  // Archives `objects` as a list under `key` and writes the file atomically.
  static Result<void> archiveRootObjects(const std::vector<std::shared_ptr<NSCoding>>& objects,
                                         const std::string& key, const std::string& path);

 private:
  friend class NSKeyedUnarchiver;
  // The dictionary being filled: the top, or an object's while it encodes.
  std::vector<Value> stack_;
};

class NSKeyedUnarchiver {
 public:
  // An error for a missing, unreadable or foreign file.
  static Result<NSKeyedUnarchiver> unarchiverWithFile(const std::string& path);
  explicit NSKeyedUnarchiver(Value top);
  ~NSKeyedUnarchiver();
  NSKeyedUnarchiver(NSKeyedUnarchiver&&) noexcept;
  NSKeyedUnarchiver& operator=(NSKeyedUnarchiver&&) noexcept;

  bool containsValueForKey(const std::string& key) const;
  // Wrong kinds read as nothing (or 0).
  std::optional<std::string> decodeString(const std::string& key) const;
  std::int64_t decodeInteger(const std::string& key) const;
  double decodeDouble(const std::string& key) const;
  std::optional<double> decodeDate(const std::string& key) const;
  std::shared_ptr<KVCObject> decodeObject(const std::string& key);
  // One entry per item; null for an item that is not an object of a
  // registered coding class. nullopt when the key holds no list.
  std::optional<std::vector<std::shared_ptr<KVCObject>>> decodeObjects(const std::string& key);

 private:
  std::shared_ptr<KVCObject> makeObject(const Value& item);
  const Value* find(const std::string& key) const;

  std::vector<Value> stack_;
};

}  // namespace kelvo
