// Opens the pages that may come from the local web cache: the store and the
// daily practice. Until the page table tells which pages are cached, the
// store opens as its web screen at the first tab and the practice as the
// native practice screen. Screens are made by name through the screen
// table, so this library links none of them. Process-wide (shareManager);
// main thread.
#pragma once

#include <memory>

namespace kelvo {

class UINavigationController;

class MyWebCacheManager {
 public:
  static std::shared_ptr<MyWebCacheManager> shareManager();

  // Pushes the store page, animated; nothing without a navigation controller.
  void gotoShopController(const std::shared_ptr<UINavigationController>& navigationController);
  // Pushes the practice page, animated; nothing without a navigation controller.
  void gotoPracticeController(const std::shared_ptr<UINavigationController>& navigationController);

 private:
  MyWebCacheManager() = default;
};

}  // namespace kelvo
