// The one keeper of daily feed data between screens. It loads the home list
// (days of articles) page by page through DailyService and announces each
// page or failure by notification, keeping the latest first page in memory
// and in the cache file "kelvo_daily_cache.plist" (Caches), so the home can
// show it at once; it loads a category's recommended articles page by page
// and answers which article comes before and after one of them.
// Process-wide singleton (shareManager), created on first use with the
// cache file read; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/service/DailyServiceDelegates.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class DailyPaper;
class ServiceResultObject;

inline constexpr const char* DailyManagerDidReceiveDailyDataNotification =
    "DailyManagerDidReceiveDailyDataNotification";
inline constexpr const char* DailyManagerFailToReceiveDailyDataNotification =
    "DailyManagerFailToReceiveDailyDataNotification";
// User-info keys of the two notifications.
inline constexpr const char* DailyManagerDailyDataUserInfoKey = "DailyManagerDailyDataUserInfoKey";
inline constexpr const char* DailyManagerOffsetUserInfoKey = "DailyManagerOffsetUserInfoKey";
inline constexpr const char* DailyManagerFailDetailUserInfoKey = "DailyManagerFailDetailUserInfoKey";

class DailyManager : public GetDailyHomeDelegate, public std::enable_shared_from_this<DailyManager> {
 public:
  static constexpr const char* kCacheFileName = "kelvo_daily_cache.plist";
  static constexpr const char* kCacheTimestampKey = "DailyManagerCacheTimestampKey";
  static constexpr const char* kCacheDailyItemsKey = "DailyManagerCacheDailyItemsKey";
  static constexpr const char* kLimitUserInfoKey = "DailyManagerLimitUserInfoKey";
  // Days per home page.
  static constexpr std::int64_t kDaysPerPage = 2;
  // Logged through logRequestIfFail when a home page gets no reply.
  static constexpr const char* kHomeFailEvent = "9024";

  using Papers = std::vector<std::shared_ptr<DailyPaper>>;
  // The result and, for code 0, the page's articles; nullopt on failure.
  using RecommendBlock =
      std::function<void(const std::shared_ptr<ServiceResultObject>& result, const std::optional<Papers>& papers)>;

  static std::shared_ptr<DailyManager> shareManager();
  // Drops the shared manager (a request under way ends unheard); the next
  // shareManager() makes a new one, reading the cache file of the sandbox
  // then current.
  static void resetForTesting();
  static std::string cachePath();
  // Articles per recommended page.
  static std::int64_t dailyRecommendLoadLimit() { return 10; }

  // The cached first page's day records, whatever their age (null with no
  // cache); starts the first page's request (offset 0, 2 days) unless a home
  // request is in flight.
  std::shared_ptr<const Value> tryGetFirstPageDailyItems();
  // Starts the page at day `offset` unless a home request is in flight;
  // answers whether it started one.
  bool loadMoreDailyItems(std::int64_t offset);

  // GetDailyHomeDelegate. A page at offset 0 replaces the cache record
  // (stamped with today's UTC day number) and the cache file (a failed
  // write is logged); then the page or the failure is
  // announced, while isRequesting still holds, and the request ends.
  void didGetDailyHomeSuccess(const Value& days, std::int64_t offset, std::int64_t limit) override;
  void didGetDailyHomeFail(const DailyServiceResult& result, std::int64_t offset, std::int64_t limit) override;

  // The first recommended page of a category (10 articles); on success the
  // kept list becomes that page.
  void getDailyRecommendItems(std::int64_t cateId, RecommendBlock block);
  // The page from article `offset`; on success it is appended to the kept
  // list, on failure the list stays.
  void loadMoreDailyRecommendItems(std::int64_t cateId, std::int64_t offset, RecommendBlock block);
  // The id after (before) `dailyId` in the kept list; -1 when it is the last
  // (first) or not in the list.
  std::int64_t queryNextDailyRecommendIDWithDailyID(std::int64_t dailyId) const;
  std::int64_t queryLastDailyRecommendIDWithDailyID(std::int64_t dailyId) const;

  // The cache record becomes {stamp: today's UTC day number, items: days}.
  void updateCache(const Value& days);
  // Replaces the cache file with the record, whole or not at all: a record
  // with no property-list form is refused here and keeps the previous file.
  // The bytes go to disk on a queue of their own, so the caller (the main
  // thread going to the background) does not wait on the disk; a write the
  // disk refuses keeps the previous file and is logged. With no record the
  // file is removed, in turn with the writes.
  Result<void> saveLocalCache();
  // The record last saved: the bytes still on their way to the file, else
  // the file; nothing when it is missing or not a property-list dictionary.
  void loadLocalCahce();
  // Returns once every save made so far is on disk (or refused by it).
  static void waitForCacheWrites();

  // The cache record; null when there is none.
  const std::shared_ptr<const Value>& dailyCache() const { return dailyCache_; }
  const Papers& dailyRecommends() const { return dailyRecommends_; }
  bool isRequesting() const { return isRequesting_; }

 private:
  DailyManager();
  void startHomeRequest(std::int64_t offset);
  void finishHomeRequest();

  // cachePath() in the sandbox the manager was made in.
  const std::string cachePath_;
  std::shared_ptr<const Value> dailyCache_;
  Papers dailyRecommends_;
  bool isRequesting_ = false;
};

}  // namespace kelvo
