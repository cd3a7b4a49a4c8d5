/*
 * Derives every cache path from one root: the configured local cache path when a configuration is
 * set, otherwise that of a default-constructed configuration. The db, cache and temp folders are
 * made again on demand each time their path is asked for. A per-address path joins one of those
 * folders with the relative path KXWCCachePathParser gives for the address. The configuration
 * pointer is read and swapped only under the mutex, and limits falls back to one shared default
 * configuration while none is set.
 */
#include "web/cache/KXWCConfigCenter.h"

#include "foundation/log/KXLog.h"
#include "platform/foundation/Files.h"
#include "web/cache/KXWCCachePathParser.h"
#include "web/cache/KXWebLocalCacheConfig.h"

namespace kelvo {

namespace {

void ensureFolder(const std::string& folder) {
  // Every path answered checks its folder; one look when it is there (the
  // usual case, thousands of times at start-up) rather than a creation.
  if (Files::isDirectory(folder)) return;
  auto created = Files::createDirectory(folder);
  if (!created) {
    KXLog("KXWebLocalCache Error: 创建目录 “%s” 失败，%s", folder.c_str(), created.error().description.c_str());
  }
}

std::optional<std::string> filePathFromURL(const std::string& folder, const std::string& url,
                                           bool autoCreateDirectory) {
  auto relative = KXWCCachePathParser::pathComponentFromURL(url);
  if (!relative) return std::nullopt;
  std::string path = folder + "/" + *relative;
  // Only the folder holding the file is ensured: for "cache" and "a.com/js/app.js" the path is
  // "cache/a.com/js/app.js" and the folder "cache/a.com/js". The rfind always meets the slash
  // added on the previous line.
  if (autoCreateDirectory) ensureFolder(path.substr(0, path.rfind('/')));
  return path;
}

}  // namespace

std::shared_ptr<KXWCConfigCenter> KXWCConfigCenter::shareCenter() {
  // Never destroyed, for the same reason as the index: worker queues read
  // the cache's paths until the process has exited.
  static const auto* instance = new std::shared_ptr<KXWCConfigCenter>(new KXWCConfigCenter());
  return *instance;
}

void KXWCConfigCenter::resetForTesting() { shareCenter()->setConfigSource(nullptr); }

std::shared_ptr<KXWebLocalCacheConfig> KXWCConfigCenter::configSource() const {
  std::lock_guard lock(mutex_);
  return configSource_;
}

std::shared_ptr<const KXWebLocalCacheConfig> KXWCConfigCenter::limits() const {
  if (auto config = configSource()) return config;
  // Built once and handed to every caller, so callers without a configuration all share one
  // default object.
  static const auto defaults = std::make_shared<const KXWebLocalCacheConfig>();
  return defaults;
}

void KXWCConfigCenter::setConfigSource(std::shared_ptr<KXWebLocalCacheConfig> config) {
  std::lock_guard lock(mutex_);
  configSource_ = std::move(config);
}

std::string KXWCConfigCenter::root() const {
  auto config = configSource();
  // The lock is taken only inside configSource, so the path is read from a snapshot a concurrent
  // setConfigSource cannot change.
  return config ? config->localCachePath() : KXWebLocalCacheConfig().localCachePath();
}

std::string KXWCConfigCenter::databasePath() const {
  const std::string folder = root() + "/db";
  ensureFolder(folder);
  return folder + "/wc.sqlite3";
}

std::string KXWCConfigCenter::cachePath() const {
  std::string folder = root() + "/cache";
  ensureFolder(folder);
  return folder;
}

std::string KXWCConfigCenter::tempPath() const {
  std::string folder = root() + "/temp";
  ensureFolder(folder);
  return folder;
}

std::optional<std::string> KXWCConfigCenter::cachePathFromURL(const std::string& url, bool autoCreateDirectory) const {
  return filePathFromURL(cachePath(), url, autoCreateDirectory);
}

std::optional<std::string> KXWCConfigCenter::pathBelowFolder(const std::string& folder, const std::string& url) {
  return filePathFromURL(folder, url, false);
}

Result<void> KXWCConfigCenter::emptyFolder(
    const std::string& folder, const std::function<void(const std::string& name, const Error& error)>& failed) {
  auto names = Files::listNames(folder);
  // A folder that cannot be listed fails before anything is removed.
  if (!names) return names.error();
  for (const std::string& name : *names) {
    // `failed` may be empty; a failed removal is then ignored and the loop goes on.
    if (auto removed = Files::remove(folder + "/" + name); !removed && failed) failed(name, removed.error());
  }
  return {};
}

std::optional<std::string> KXWCConfigCenter::tempPathFromURL(const std::string& url, bool autoCreateDirectory) const {
  return filePathFromURL(tempPath(), url, autoCreateDirectory);
}

}  // namespace kelvo
