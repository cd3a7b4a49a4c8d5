// The page-cache policy of the application. It keeps the page table (each
// page key's address and whether it is loaded from the local web cache):
// first filled from the bundle's "vjv", refreshed from the service, saved as a
// binary property list "vjv" under the cache root when the application goes
// to the background. As data source and delegate of the local web cache it
// decides when to update (the service's table version against the version
// of the last successful update, compared by integer value), hands over the
// bundle's initial package and records each outcome. It also opens the
// pages that may be cached (the daily article, the store, the practice);
// pages open by their registered screen names, so this library links none of
// them. Process-wide singleton (shareManager); main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Json.h"
#include "web/cache/KXWebLocalCacheDataSource.h"
#include "web/cache/KXWebLocalCacheDelegate.h"

namespace kelvo {

class Bundle;
class UINavigationController;
class UIViewController;
class VjvObject;

inline constexpr const char* WebCacheDailyPaperPageKey = "DAILY";
inline constexpr const char* WebCacheSearchPageKey = "SEARCH";
inline constexpr const char* WebCacheIQPageKey = "IQ";
inline constexpr const char* WebCacheShopPageKey = "SHOP";
inline constexpr const char* WebCacheTasksPageKey = "TASK";
inline constexpr const char* WebCacheSysqaPageKey = "SYSQA";
inline constexpr const char* WebCacheStudyKnowledgeKey = "ZSD";

class MyWebCacheManager : public KXWebLocalCacheDataSource,
                          public KXWebLocalCacheDelegate,
                          public std::enable_shared_from_this<MyWebCacheManager> {
 public:
  static constexpr const char* kTableFileName = "vjv";
  static constexpr const char* kVersionKey = "vjvVersion";
  static constexpr const char* kSaveFailedLog = "VJV本地副本写入文件失败！";
  static constexpr const char* kDigestFailureEvent = "5201";

  // Loads the table, requests the service's and follows the application's
  // background and foreground.
  static std::shared_ptr<MyWebCacheManager> shareManager();
  // Drops the shared manager; the next shareManager() loads a new one.
  static void resetForTesting();
  // A manager reading the bundled table files of `bundle` and keeping its
  // table at `tablePath`, loaded but not yet requesting or observing anything.
  static std::shared_ptr<MyWebCacheManager> create(std::shared_ptr<Bundle> bundle, std::string tablePath);
  ~MyWebCacheManager() override;

  // Saves at did-enter-background, refreshes at will-enter-foreground.
  void observeApplication();

  bool isPageUsingCache(const std::string& pageKey) const;
  std::optional<std::string> pageURLForKey(const std::string& pageKey) const;
  // Whether `pageKey` uses the cache and has a non-empty address.
  bool hasCachedPage(const std::string& pageKey) const;
  // Puts the service's entries into the table; failures change nothing.
  void updateVjvConfig();
  // Writes the table; false (and a log line) when it cannot.
  bool saveTable() const;

  // The table version of the last successful update: a text as bundled, a
  // number after any outcome.
  const Value& vjvVersion() const;
  std::int64_t forceVjvVersion() const { return forceVjvVersion_; }

  bool webLocalCacheManagerShouldRequestCache(KXWebLocalCacheManager& manager, RequestResultBlock result) override;
  // An unreadable bundle list is answered as a failed initial load, so the
  // waiting pages load and the next check refills the cache.
  bool webLocalCacheManagerShouldLoadInitialCache(KXWebLocalCacheManager& manager, InitialResultBlock result) override;
  void webLocalCacheManagerDidUpdateSuccess(KXWebLocalCacheManager& manager) override;
  void webLocalCacheManagerDidUpdateFail(KXWebLocalCacheManager& manager, const Error& error) override;
  void webLocalCacheManagerCacheSourceDidVerifyFail(KXWebLocalCacheManager& manager,
                                                   const std::shared_ptr<KXWebLocalCacheSource>& source) override;

  // Routing of the pages that may be cached. Each reads its page key: when
  // the key uses the cache and has an address, the cached web screen opens,
  // otherwise the live one (practice: the native screen when "IQ" has no
  // address). Screens are made by their registered names; nothing is pushed
  // without a navigation controller or when the screen is not registered.
  //
  // "DAILY": the article `dailyID` with the jump-back flag, pushed animated;
  // answers whether a screen was pushed.
  bool gotoDailyDetailController(const std::shared_ptr<UINavigationController>& navigation, std::int64_t dailyID,
                                 bool goBack);
  // "SEARCH": the search results screen, returned, not pushed.
  std::shared_ptr<UIViewController> getSearchControllerWithSearchContent(const std::string& content,
                                                                         std::int64_t type);
  // "IQ": the practice screen; the short form is animated.
  void gotoPracticeController(const std::shared_ptr<UINavigationController>& navigationController, bool animated);
  void gotoPracticeController(const std::shared_ptr<UINavigationController>& navigationController);
  // "SHOP": the store on tab `type`; the short forms are animated and/or on
  // tab 0.
  void gotoShopController(const std::shared_ptr<UINavigationController>& navigationController, bool animated,
                          std::int64_t type);
  void gotoShopController(const std::shared_ptr<UINavigationController>& navigationController);
  void gotoShopControllerWithType(const std::shared_ptr<UINavigationController>& navigationController,
                                  std::int64_t type);
  void gotoShopControllerAnimated(const std::shared_ptr<UINavigationController>& navigationController, bool animated);

 private:
  MyWebCacheManager(std::shared_ptr<Bundle> bundle, std::string tablePath);
  void loadTable();
  void loadBundledTable();
  void putEntries(const std::vector<std::shared_ptr<VjvObject>>& objects);

  std::shared_ptr<Bundle> bundle_;
  std::string tablePath_;
  std::map<std::string, std::shared_ptr<VjvObject>> entries_;
  Value vjvVersion_;
  std::int64_t forceVjvVersion_ = 0;
  std::vector<ObserverToken> observers_;
};

}  // namespace kelvo
