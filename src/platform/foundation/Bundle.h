// The application bundle: the built resources folder (Sandbox::bundleRoot()),
// its resource paths and its Info.plist. `mainBundle()` is the shared instance,
// created on first use; other instances stand for other folders. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace kelvo {

class Bundle {
 public:
  static std::shared_ptr<Bundle> mainBundle();

  explicit Bundle(std::string root);
  ~Bundle();

  // The absolute path of the bundle folder.
  const std::string& bundlePath() const { return root_; }

  // The absolute path of "<name>.<type>" in the bundle, or empty when there is
  // no such file. `type` may be empty, or already end `name`
  // ("Info.plist", "plist"); a leading dot on `type` is ignored.
  std::string pathForResource(const std::string& name, const std::string& type) const;

  // Info.plist of the bundle, read once. An empty object when the file is
  // missing or damaged (reported on stderr).
  Value infoDictionary() const;
  // Null when the key is absent.
  Value objectForInfoDictionaryKey(std::string_view key) const;

  // CFBundleVersion, CFBundleShortVersionString, CFBundleIdentifier; empty
  // when absent or not a string.
  std::string bundleVersion() const;
  std::string shortVersionString() const;
  std::string bundleIdentifier() const;

 private:
  std::string stringForInfoKey(const char* key) const;
  // Info.plist, read on the first call. Requires mutex_.
  const Value& infoLocked() const;

  const std::string root_;
  mutable std::mutex mutex_;
  mutable std::unique_ptr<Value> info_;  // guarded by mutex_; null until read
};

}  // namespace kelvo
