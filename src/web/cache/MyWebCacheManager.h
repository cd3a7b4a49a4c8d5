// The page-cache policy of the application: data source and delegate of the
// local web cache (until the page table answers, it offers neither an
// initial package nor updates), and the way to the pages that may be cached
// (the daily article, the store, the practice). Until the page table tells
// which pages are cached, the store opens as its web screen at the first tab
// and the practice as the native practice screen. Pages open by their
// registered screen names, so this library links none of them. Process-wide
// singleton (shareManager); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "web/cache/KXWebLocalCacheDataSource.h"
#include "web/cache/KXWebLocalCacheDelegate.h"

namespace kelvo {

class UINavigationController;

class MyWebCacheManager : public KXWebLocalCacheDataSource, public KXWebLocalCacheDelegate {
 public:
  static std::shared_ptr<MyWebCacheManager> shareManager();

  // Opens the daily article `dailyID` on `navigation` (the native daily
  // detail screen until the page table marks a cached page for it). Answers
  // whether a screen was pushed.
  bool gotoDailyDetailController(const std::shared_ptr<UINavigationController>& navigation, std::int64_t dailyID,
                                 bool goBack);
  // Pushes the store page, animated; nothing without a navigation controller.
  void gotoShopController(const std::shared_ptr<UINavigationController>& navigationController);
  // Pushes the practice page, animated; nothing without a navigation controller.
  void gotoPracticeController(const std::shared_ptr<UINavigationController>& navigationController);

 private:
  MyWebCacheManager() = default;
};

}  // namespace kelvo
