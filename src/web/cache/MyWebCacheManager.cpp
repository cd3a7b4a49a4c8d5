/*
 * A process-wide singleton that opens application screens. Each screen is created by name through
 * ScreenTable and pushed, animated, onto the given navigation controller.
 */
#include "web/cache/MyWebCacheManager.h"

#include "platform/uikit/UINavigationController.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {

std::shared_ptr<MyWebCacheManager> MyWebCacheManager::shareManager() {
  // Created on the first call; a function-local static, so concurrent first calls still make only
  // one.
  static const std::shared_ptr<MyWebCacheManager> instance(new MyWebCacheManager());
  return instance;
}

bool MyWebCacheManager::gotoDailyDetailController(const std::shared_ptr<UINavigationController>& navigation,
                                                  std::int64_t dailyID, bool goBack) {
  (void)goBack;
  // Answers false when there is no navigation controller or no screen could be made, and true once
  // the screen is pushed.
  if (!navigation) return false;
  auto screen = ScreenTable::create("DailyDetailViewController", "initWithDailyID:", {dailyID});
  if (!screen) return false;
  navigation->pushViewController(screen, true);
  return true;
}

void MyWebCacheManager::gotoShopController(const std::shared_ptr<UINavigationController>& navigationController) {
  // The screen is created before the navigation controller is tested, so without one it is made
  // and then dropped.
  auto screen = ScreenTable::create("WebStoreViewController", "initWithStoreTabType:", {std::int64_t{0}});
  if (navigationController && screen) navigationController->pushViewController(screen, true);
}

void MyWebCacheManager::gotoPracticeController(const std::shared_ptr<UINavigationController>& navigationController) {
  auto screen = ScreenTable::create("PracticeViewController");
  if (navigationController && screen) navigationController->pushViewController(screen, true);
}

}  // namespace kelvo
