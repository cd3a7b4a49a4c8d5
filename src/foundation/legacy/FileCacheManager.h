// The JSON file cache: the last replies of chosen requests kept as files in
// the "Request" folder of Caches, so a screen can show the last known data
// at once, across launches. A file is named by the lower-case MD5 hex digest
// of the caller's key (its UTF-8 bytes), with no extension; the caller picks
// the key (a request URL, or one holding the build number and user id).
// Holds no state. One instance, held by DataManager. Any thread: a JSON text
// is handed to the sandbox's writer (its caller, a reply's handler, does not
// wait for the disk); every other call blocks on its file access, a read
// first waiting for a write of its file still on its way.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class FileCacheManager {
 public:
  // Creates the "Request" folder (and its parents) when missing.
  FileCacheManager();

  // Every write replaces the whole file atomically: a reader sees the old
  // contents or the new, and a write that fails leaves the old file as it
  // was. Failures are not reported. A nullopt key writes and reads nothing.
  //
  // Reads give nothing when the key is nullopt or the file is missing,
  // unreadable or of another kind (text that is not UTF-8, a property list
  // that is damaged or holds something else).

  void saveJson(const std::string& json, const std::optional<std::string>& url);
  std::optional<std::string> jsonWithUrl(const std::optional<std::string>& url) const;

  void saveJsonData(const Bytes& data, const std::optional<std::string>& url);
  std::optional<Bytes> jsonDataWithUrl(const std::optional<std::string>& url) const;

  // Kept as XML property lists; a list holding JSON null (which has no
  // property-list form) is not written.
  void saveJsonArray(const Value& array, const std::optional<std::string>& url);
  std::optional<Value> jsonArrayWithUrl(const std::optional<std::string>& url) const;
  void saveJsonDictionary(const Value& dictionary, const std::optional<std::string>& url);
  std::optional<Value> jsonDictionaryWithUrl(const std::optional<std::string>& url) const;

  // Caches, "Request", the key's digest; nullopt for a nullopt key.
  std::optional<std::string> getFileCachePath(const std::optional<std::string>& url) const;
  // The Caches folder (not "Request").
  std::string getFileCacheDir() const;

 private:
  static std::string requestFolder();
};

}  // namespace kelvo
