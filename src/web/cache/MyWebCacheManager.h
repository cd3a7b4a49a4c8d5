// The page-cache policy of the application: data source and delegate of the
// local web cache, and the way to the pages that may be cached (the daily
// article, the store, the practice). Pages open by their registered screen
// names. Process-wide singleton (shareManager); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelvo {

class UINavigationController;

class MyWebCacheManager {
 public:
  static std::shared_ptr<MyWebCacheManager> shareManager();

  // The delegate's part of a first load: unpacks the bundle's package into
  // the cache folder when the bundle has one; answers whether it did.
  bool loadInitialPackage(const std::string& packagePath, const std::string& folder);

  // Opens the daily article `dailyID` on `navigation` (the native daily
  // detail screen until the page table marks a cached page for it). Answers
  // whether a screen was pushed.
  bool gotoDailyDetailController(const std::shared_ptr<UINavigationController>& navigation, std::int64_t dailyID,
                                 bool goBack);

 private:
  MyWebCacheManager() = default;
};

}  // namespace kelvo
