// Sends one event and/or one search at once, outside the stored batch.
// Nothing is cleared after it. One process-wide instance (getInstance);
// main thread.
#pragma once

#include <memory>
#include <optional>

#include "analytics/upload/PostStatisticsService.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class PostRealTimeDataService : public std::enable_shared_from_this<PostRealTimeDataService> {
 public:
  static std::shared_ptr<PostRealTimeDataService> getInstance();

  // postRealData:searchData:usingBlock:: `block` gets the upload's result.
  void postRealData(const std::optional<Value>& event, const std::optional<Value>& search,
                    PostStatisticsService::ResultBlock block);

 private:
  PostRealTimeDataService() = default;
};

}  // namespace kelvo
