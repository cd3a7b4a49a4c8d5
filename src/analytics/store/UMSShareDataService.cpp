/*
 * Appends one share record per addShareData call through the batched store queue. getPostData
 * reads through the queue, notes the count for cleanData's removeSent, and fills missing fields
 * with empty strings.
 */
#include "analytics/store/UMSShareDataService.h"

#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<UMSShareDataService> UMSShareDataService::getInstance() {
  static const std::shared_ptr<UMSShareDataService> instance(new UMSShareDataService());
  return instance;
}

void UMSShareDataService::addShareData(const std::string& shareId, const std::string& shareKey) {
  enqueueChange([record = Value{{"shareId", shareId}, {"shareKey", shareKey}}](Value& array) {
    array.push_back(record);
  });
}

Value UMSShareDataService::getPostData() { return readForPost(Value{{"shareId", ""}, {"shareKey", ""}}); }

}  // namespace kelvo
