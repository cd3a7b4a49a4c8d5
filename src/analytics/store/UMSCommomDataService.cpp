/*
 * Passes start, payload read and clear to the paper store's singleton, so the common store holds
 * no data of its own and its clear removes only what the paper store's last getPostData gave out.
 */
#include "analytics/store/UMSCommomDataService.h"

#include "analytics/store/UMSPaperDataService.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<UMSCommomDataService> UMSCommomDataService::getInstance() {
  static const std::shared_ptr<UMSCommomDataService> instance(new UMSCommomDataService());
  return instance;
}

void UMSCommomDataService::initCommomArray() { UMSPaperDataService::getInstance()->initPaperArray(); }

Value UMSCommomDataService::getPostData() { return UMSPaperDataService::getInstance()->getPostData(); }

void UMSCommomDataService::cleanData() { UMSPaperDataService::getInstance()->cleanData(); }

}  // namespace kelvo
