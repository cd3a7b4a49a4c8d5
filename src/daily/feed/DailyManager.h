// The daily feed's cache of day records: kept in memory while the
// application runs and written to the file "kelvo_daily_cache.plist" in
// Caches when the application goes to the background. Process-wide
// singleton (shareManager); main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class DailyManager {
 public:
  static constexpr const char* kCacheFileName = "kelvo_daily_cache.plist";

  static std::shared_ptr<DailyManager> shareManager();
  static std::string cachePath();

  // The day records (a list), as the feed last left them; empty at first.
  const Value& dailyCache() const { return dailyCache_; }
  void setDailyCache(Value records);

  // Rewrites the cache file with the records; a failed write keeps the
  // previous file and answers why.
  Result<void> saveLocalCache();

 private:
  DailyManager() = default;

  Value dailyCache_ = Value::array();
};

}  // namespace kelvo
