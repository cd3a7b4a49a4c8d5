#include "platform/foundation/Bundle.h"

#include <iostream>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {

std::shared_ptr<Bundle> Bundle::mainBundle() {
  // Made again when the bundle root moves, so that a bundle root set after
  // the first use (a test's bundle of its own) is the one read.
  static std::mutex lock;
  static std::shared_ptr<Bundle> bundle;
  const std::string root = Sandbox::bundleRoot();
  std::lock_guard g(lock);
  if (!bundle || bundle->root_ != root) bundle = std::make_shared<Bundle>(root);
  return bundle;
}

Bundle::Bundle(std::string root) : root_(std::move(root)) {}

Bundle::~Bundle() = default;

std::string Bundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty()) return {};
  std::string extension = type;
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  std::vector<std::string> candidates;
  if (extension.empty()) {
    candidates.push_back(name);
  } else {
    candidates.push_back(name + "." + extension);
    const std::string suffix = "." + extension;
    if (name.size() > suffix.size() && name.ends_with(suffix)) candidates.push_back(name);
  }
  for (const auto& candidate : candidates) {
    std::string path = root_ + "/" + candidate;
    if (Files::exists(path)) return path;
  }
  return {};
}

const Value& Bundle::infoLocked() const {
  if (!info_) {
    const std::string path = root_ + "/Info.plist";
    auto read = PropertyList::readFile(path);
    if (read && read->is_object()) {
      info_ = std::make_unique<Value>(std::move(read).value());
    } else {
      std::cerr << "Bundle: cannot read " << path << ": "
                << (read ? std::string("not a dictionary") : read.error().description) << "\n";
      info_ = std::make_unique<Value>(Value::object());
    }
  }
  return *info_;
}

Value Bundle::infoDictionary() const {
  std::lock_guard lock(mutex_);
  return infoLocked();
}

Value Bundle::objectForInfoDictionaryKey(std::string_view key) const {
  // Only the one value is copied, and the key is not: settings read per
  // request look here.
  std::lock_guard lock(mutex_);
  const Value& info = infoLocked();
  for (auto it = info.begin(); it != info.end(); ++it) {
    if (it.key() == key) return *it;
  }
  return Value();
}

std::string Bundle::stringForInfoKey(const char* key) const {
  Value v = objectForInfoDictionaryKey(key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::string Bundle::bundleVersion() const { return stringForInfoKey("CFBundleVersion"); }
std::string Bundle::shortVersionString() const { return stringForInfoKey("CFBundleShortVersionString"); }
std::string Bundle::bundleIdentifier() const { return stringForInfoKey("CFBundleIdentifier"); }

}  // namespace kelvo
