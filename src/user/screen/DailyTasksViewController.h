// The user's tasks page ("我的任务"): the page table's page "TASK", served
// from the local web cache when the cache has it, else live from its
// address, else the site's newcomer tasks page. Also opened by name as
// "NewbieTaskViewController". Created per visit, pushed, freed when
// popped; main thread.
#pragma once

#include <string>

#include "web/screen/CachedWapBrowserViewControler.h"

namespace kelvo {

class DailyTasksViewController : public CachedWapBrowserViewControler {
 public:
  static constexpr const char* kName = "DailyTasksViewController";
  static constexpr const char* kNewbieName = "NewbieTaskViewController";
  static constexpr const char* kTitle = "我的任务";
  static constexpr const char* kTargetPath = "/mobile/xinshou?platform=ios";

  // The given file name is ignored: the cached browser's file when "TASK"
  // is served from the cache, else the plain browser's.
  explicit DailyTasksViewController(std::string nibName = {});
  static void registerClass();

  // Whether "TASK" uses the cache and has an address.
  static bool servedFromCache();

  void viewDidLoad() override;
  void loadFirstWebPage() override;
};

}  // namespace kelvo
