#include "web/screen/MyWebCacheManager.h"

#include <cstdint>

#include "platform/uikit/UINavigationController.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

void push(const std::shared_ptr<UINavigationController>& navigationController,
          const std::shared_ptr<UIViewController>& screen) {
  if (navigationController && screen) navigationController->pushViewController(screen, true);
}

}  // namespace

std::shared_ptr<MyWebCacheManager> MyWebCacheManager::shareManager() {
  static const std::shared_ptr<MyWebCacheManager> instance(new MyWebCacheManager());
  return instance;
}

void MyWebCacheManager::gotoShopController(const std::shared_ptr<UINavigationController>& navigationController) {
  push(navigationController,
       ScreenTable::create("WebStoreViewController", "initWithStoreTabType:", {std::int64_t{0}}));
}

void MyWebCacheManager::gotoPracticeController(const std::shared_ptr<UINavigationController>& navigationController) {
  push(navigationController, ScreenTable::create("PracticeViewController"));
}

}  // namespace kelvo
