/*
 * Builds daily-paper records and hands them to the base. addPaperData appends one record per call
 * through the batched store queue, and getPostData fills a missing "key" with "dp" and a missing
 * "id" with 0.
 */
#include "analytics/store/UMSPaperDataService.h"

#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<UMSPaperDataService> UMSPaperDataService::getInstance() {
  static const std::shared_ptr<UMSPaperDataService> instance(new UMSPaperDataService());
  return instance;
}

void UMSPaperDataService::addPaperData(std::int64_t paperId) {
  enqueueChange([record = Value{{"key", "dp"}, {"id", paperId}}](Value& array) { array.push_back(record); });
}

Value UMSPaperDataService::getPostData() { return readForPost(Value{{"key", "dp"}, {"id", 0}}); }

}  // namespace kelvo
