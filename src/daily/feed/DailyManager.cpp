#include "daily/feed/DailyManager.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "analytics/KXUMSAgent.h"
#include "daily/model/DailyPaper.h"
#include "daily/service/DailyGettingService.h"
#include "daily/service/DailyService.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/SharedSlot.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {
namespace {

constexpr double kSecondsPerDay = 86400;

// Whole days since 1970-01-01 UTC; stored files rely on this stamp.
std::int64_t todayNumber() { return static_cast<std::int64_t>(std::floor(currentDate() / kSecondsPerDay)); }

// The cache file's writes, made on a queue of their own one at a time. Only
// the newest save waiting is written: an older one would be replaced at once.
// Until its write is done the newest save stays readable here, so a load
// finds what was saved last.
class CacheWrites {
 public:
  static CacheWrites& shared() {
    static auto* const writes = new CacheWrites;
    return *writes;
  }

  // `bytes` null: remove the file.
  void save(std::string path, std::shared_ptr<const Bytes> bytes) {
    std::lock_guard lock(mutex_);
    newest_ = Save{std::move(path), std::move(bytes)};
    ++saved_;
    if (draining_) return;
    draining_ = true;
    queue_.async([this] { drain(); });
  }

  // The save not yet on disk for `path`: true with its bytes (null for a
  // removal), or false when the file holds the newest save.
  bool unwritten(const std::string& path, std::shared_ptr<const Bytes>& bytes) {
    std::lock_guard lock(mutex_);
    if (!newest_ || newest_->path != path) return false;
    bytes = newest_->bytes;
    return true;
  }

  void wait() {
    std::unique_lock lock(mutex_);
    const unsigned long long target = saved_;
    done_.wait(lock, [&] { return written_ >= target; });
  }

 private:
  struct Save {
    std::string path;
    std::shared_ptr<const Bytes> bytes;
  };

  void drain() {
    std::unique_lock lock(mutex_);
    while (newest_) {
      const Save save = *newest_;
      const unsigned long long number = saved_;
      lock.unlock();
      if (!save.bytes) {
        (void)Files::remove(save.path);
      } else if (auto written = Files::writeAtomically(save.path, *save.bytes); !written) {
        KXLog("daily cache not saved: %s", written.error().description.c_str());
      }
      lock.lock();
      written_ = number;
      if (saved_ == number) newest_.reset();
      done_.notify_all();
    }
    draining_ = false;
  }

  SerialQueue queue_{"DailyManager cache"};
  std::mutex mutex_;
  std::condition_variable done_;
  std::optional<Save> newest_;
  unsigned long long saved_ = 0;
  unsigned long long written_ = 0;
  bool draining_ = false;
};

}  // namespace

std::shared_ptr<DailyManager> DailyManager::shareManager() {
  auto& instance = sharedSlot<DailyManager>();
  if (!instance) instance.reset(new DailyManager());
  return instance;
}

void DailyManager::resetForTesting() {
  // A save still on its way belongs to the run that made it.
  waitForCacheWrites();
  sharedSlot<DailyManager>().reset();
}

// The sandbox a manager is made in is the one it keeps its cache in (a new
// sandbox comes with a new manager), so the path is made once, not asked of
// the sandbox, and its folders looked at, on every save and load.
DailyManager::DailyManager() : cachePath_(cachePath()) { loadLocalCahce(); }

std::string DailyManager::cachePath() { return KXFileManager::cacheDirectoryPath() + "/" + kCacheFileName; }

std::shared_ptr<const Value> DailyManager::tryGetFirstPageDailyItems() {
  std::shared_ptr<const Value> cached;
  if (dailyCache_ && !dailyCache_->empty()) {
    if (const auto found = dailyCache_->find(kCacheDailyItemsKey); found != dailyCache_->end()) {
      cached = std::make_shared<const Value>(*found);
    }
  }
  if (!isRequesting_) startHomeRequest(0);
  return cached;
}

bool DailyManager::loadMoreDailyItems(std::int64_t offset) {
  if (isRequesting_) return false;
  startHomeRequest(offset);
  return true;
}

void DailyManager::startHomeRequest(std::int64_t offset) {
  auto service = DailyService::getInstance();
  service->setGetDailyHomeDelegate(shared_from_this());
  service->startGetDailyHome(offset, kDaysPerPage);
  isRequesting_ = true;
}

void DailyManager::finishHomeRequest() {
  DailyService::getInstance()->clearGetDailyHomeDelegate(this);
  isRequesting_ = false;
}

void DailyManager::didGetDailyHomeSuccess(const Value& days, std::int64_t offset, std::int64_t limit) {
  if (offset == 0) {
    updateCache(days);
    // On disk as it arrives: a process killed before it reaches the
    // background still opens on this page next time.
    if (auto saved = saveLocalCache(); !saved) KXLog("daily cache not saved: %s", saved.error().description.c_str());
  }
  NotificationCenter::defaultCenter()->post(DailyManagerDidReceiveDailyDataNotification, nullptr,
                                            Value{{DailyManagerOffsetUserInfoKey, offset},
                                                  {kLimitUserInfoKey, limit},
                                                  {DailyManagerDailyDataUserInfoKey, days}});
  finishHomeRequest();
}

void DailyManager::didGetDailyHomeFail(const DailyServiceResult& result, std::int64_t offset, std::int64_t limit) {
  if (result) KXUMSAgent::getInstance()->logRequestIfFail(kHomeFailEvent, result->code);
  Value info = {{DailyManagerOffsetUserInfoKey, offset}, {kLimitUserInfoKey, limit}};
  if (result && result->detail) info[DailyManagerFailDetailUserInfoKey] = *result->detail;
  NotificationCenter::defaultCenter()->post(DailyManagerFailToReceiveDailyDataNotification, nullptr, info);
  finishHomeRequest();
}

void DailyManager::getDailyRecommendItems(std::int64_t cateId, RecommendBlock block) {
  std::weak_ptr<DailyManager> weak = weak_from_this();
  DailyGettingService::getInstance()->startGetRecommendDailyPaperItems(
      cateId, 0, dailyRecommendLoadLimit(), shared_from_this(),
      [weak, block = std::move(block)](const std::optional<Papers>& papers,
                                       const std::shared_ptr<ServiceResultObject>& result) {
        if (auto self = weak.lock(); self && papers) self->dailyRecommends_ = *papers;
        if (block) block(result, papers);
      });
}

void DailyManager::loadMoreDailyRecommendItems(std::int64_t cateId, std::int64_t offset, RecommendBlock block) {
  std::weak_ptr<DailyManager> weak = weak_from_this();
  DailyGettingService::getInstance()->startGetRecommendDailyPaperItems(
      cateId, offset, dailyRecommendLoadLimit(), shared_from_this(),
      [weak, block = std::move(block)](const std::optional<Papers>& papers,
                                       const std::shared_ptr<ServiceResultObject>& result) {
        if (auto self = weak.lock(); self && papers) {
          self->dailyRecommends_.insert(self->dailyRecommends_.end(), papers->begin(), papers->end());
        }
        if (block) block(result, papers);
      });
}

std::int64_t DailyManager::queryNextDailyRecommendIDWithDailyID(std::int64_t dailyId) const {
  for (std::size_t i = 0; i < dailyRecommends_.size(); ++i) {
    if (dailyRecommends_[i]->dailyID != dailyId) continue;
    return i + 1 < dailyRecommends_.size() ? dailyRecommends_[i + 1]->dailyID : -1;
  }
  return -1;
}

std::int64_t DailyManager::queryLastDailyRecommendIDWithDailyID(std::int64_t dailyId) const {
  for (std::size_t i = 0; i < dailyRecommends_.size(); ++i) {
    if (dailyRecommends_[i]->dailyID != dailyId) continue;
    return i > 0 ? dailyRecommends_[i - 1]->dailyID : -1;
  }
  return -1;
}

void DailyManager::updateCache(const Value& days) {
  dailyCache_ =
      std::make_shared<const Value>(Value{{kCacheTimestampKey, todayNumber()}, {kCacheDailyItemsKey, days}});
}

Result<void> DailyManager::saveLocalCache() {
  if (!dailyCache_) {
    CacheWrites::shared().save(cachePath_, nullptr);
    return {};
  }
  // The write goes to a temporary file renamed over the old one, so a write
  // that fails leaves the cache the last run kept.
  auto bytes = PropertyList::write(*dailyCache_);
  if (!bytes) return bytes.error();
  CacheWrites::shared().save(cachePath_, std::make_shared<const Bytes>(std::move(*bytes)));
  return {};
}

void DailyManager::loadLocalCahce() {
  const std::string& path = cachePath_;
  std::shared_ptr<const Bytes> unwritten;
  Result<Value> read = CacheWrites::shared().unwritten(path, unwritten)
                           ? (unwritten ? PropertyList::read(*unwritten) : Result<Value>(Value()))
                           : PropertyList::readFile(path);
  if (read && read->is_object()) {
    dailyCache_ = std::make_shared<const Value>(std::move(*read));
  } else {
    dailyCache_.reset();
  }
}

void DailyManager::waitForCacheWrites() { CacheWrites::shared().wait(); }

}  // namespace kelvo
