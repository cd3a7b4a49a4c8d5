#include "daily/feed/DailyManager.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {

std::shared_ptr<DailyManager> DailyManager::shareManager() {
  static const std::shared_ptr<DailyManager> instance(new DailyManager());
  return instance;
}

std::string DailyManager::cachePath() { return Sandbox::cachesPath() + "/" + kCacheFileName; }

void DailyManager::setDailyCache(Value records) {
  dailyCache_ = records.is_array() ? std::move(records) : Value::array();
}

Result<void> DailyManager::saveLocalCache() { return PropertyList::writeFile(cachePath(), dailyCache_); }

}  // namespace kelvo
