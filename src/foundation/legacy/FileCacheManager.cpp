#include "foundation/legacy/FileCacheManager.h"

#include "foundation/data/CollectionExtension.h"
#include "foundation/data/DataDigest.h"
#include "foundation/data/DataExtension.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"

namespace kelvo {
namespace {

constexpr const char* kFolderName = "Request";

void logIfFailed(const Result<void>& written, const std::string& path) {
  if (!written) KXLog("JSON cache file %s not written: %s", path.c_str(), written.error().description.c_str());
}

// A reply is kept from its handler: the sandbox's writer makes the file, and
// the handler does not wait for the disk.
void writeLater(const std::string& path, Bytes bytes) {
  Files::writeCacheFileLater(path, std::move(bytes), [path](const Error& error) {
    KXLog("JSON cache file %s not written: %s", path.c_str(), error.description.c_str());
  });
}

}  // namespace

FileCacheManager::FileCacheManager() {
  const std::string folder = requestFolder();
  logIfFailed(Files::createDirectory(folder), folder);
  Files::removeLeftoverTemporaryFilesIn(folder);
}

std::string FileCacheManager::requestFolder() { return Sandbox::cachesPath() + "/" + kFolderName; }

std::optional<std::string> FileCacheManager::getFileCachePath(const std::optional<std::string>& url) const {
  if (!url) return std::nullopt;
  return requestFolder() + "/" + DataDigest::md5(*url);
}

std::string FileCacheManager::getFileCacheDir() const { return Sandbox::cachesPath(); }

void FileCacheManager::saveJson(const std::string& json, const std::optional<std::string>& url) {
  if (auto path = getFileCachePath(url)) writeLater(*path, Bytes(json.begin(), json.end()));
}

std::optional<std::string> FileCacheManager::jsonWithUrl(const std::optional<std::string>& url) const {
  auto data = jsonDataWithUrl(url);
  if (!data) return std::nullopt;
  return DataExtension::UTF8String(*data);
}

void FileCacheManager::saveJsonData(const Bytes& data, const std::optional<std::string>& url) {
  if (auto path = getFileCachePath(url)) writeLater(*path, data);
}

std::optional<Bytes> FileCacheManager::jsonDataWithUrl(const std::optional<std::string>& url) const {
  auto path = getFileCachePath(url);
  if (!path) return std::nullopt;
  Files::waitForLaterWrite(*path);
  if (!Files::exists(*path)) return std::nullopt;
  auto data = Files::read(*path);
  if (!data) return std::nullopt;
  return std::move(data.value());
}

void FileCacheManager::saveJsonArray(const Value& array, const std::optional<std::string>& url) {
  if (!array.is_array()) return;
  auto path = getFileCachePath(url);
  if (!path) return;
  // Made now: a JSON text of the same key handed to the writer must not
  // land over it later.
  Files::waitForLaterWrite(*path);
  logIfFailed(PropertyList::writeFile(*path, array), *path);
}

std::optional<Value> FileCacheManager::jsonArrayWithUrl(const std::optional<std::string>& url) const {
  auto data = jsonDataWithUrl(url);
  if (!data) return std::nullopt;
  auto array = CollectionExtension::arrayWithContentsOfData(*data);
  if (!array) return std::nullopt;
  return std::move(array.value());
}

void FileCacheManager::saveJsonDictionary(const Value& dictionary, const std::optional<std::string>& url) {
  if (!dictionary.is_object()) return;
  // Written atomically like the others, so a failed write never leaves half
  // a file in place of the last good one.
  auto path = getFileCachePath(url);
  if (!path) return;
  Files::waitForLaterWrite(*path);
  logIfFailed(PropertyList::writeFile(*path, dictionary), *path);
}

std::optional<Value> FileCacheManager::jsonDictionaryWithUrl(const std::optional<std::string>& url) const {
  auto data = jsonDataWithUrl(url);
  if (!data) return std::nullopt;
  auto dictionary = CollectionExtension::dictionaryWithContentsOfData(*data);
  if (!dictionary) return std::nullopt;
  return std::move(dictionary.value());
}

}  // namespace kelvo
