/*
 * Builds a real-time payload from the given event and search and hands it to the statistics
 * sender, filed under this singleton. shared_from_this works because getInstance owns the instance
 * in a shared_ptr. The result goes straight to block, and no store is cleared.
 */
#include "analytics/upload/PostRealTimeDataService.h"

#include <utility>

#include "analytics/upload/KXUMSDataProvider.h"

namespace kelvo {

std::shared_ptr<PostRealTimeDataService> PostRealTimeDataService::getInstance() {
  static const std::shared_ptr<PostRealTimeDataService> instance(new PostRealTimeDataService());
  return instance;
}

void PostRealTimeDataService::postRealData(const std::optional<Value>& event, const std::optional<Value>& search,
                                           PostStatisticsService::ResultBlock block) {
  PostStatisticsService::getInstance()->startPostStatistics(
      KXUMSDataProvider::getInstance()->getRealTimePostData(event, search), shared_from_this(), std::move(block));
}

}  // namespace kelvo
