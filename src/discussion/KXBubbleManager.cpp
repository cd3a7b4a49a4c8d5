#include "discussion/KXBubbleManager.h"

#include "account/common/CommonService.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<KXBubbleManager> KXBubbleManager::sharedManager() {
  static const std::shared_ptr<KXBubbleManager> instance(new KXBubbleManager());
  return instance;
}

void KXBubbleManager::updateBubbles() {
  auto service = CommonService::getInstance();
  service->setGetBubblesInfosDelegate(shared_from_this());
  service->startGetBubblesInfos();
}

void KXBubbleManager::didGetBubbleInfosSuccess(const Value& bubblesInfos) {
  if (bubblesInfos.is_array()) bubbles_ = bubblesInfos;
}

void KXBubbleManager::didGetBubbleInfosFail(const std::shared_ptr<ServiceResultObject>&) {}

}  // namespace kelvo
