#include "community/service/CommunityControlService.h"

#include <utility>

#include "community/model/CommunityArticle.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<CommunityControlService> CommunityControlService::getInstance() {
  return sharedInstance<CommunityControlService>([] { return new CommunityControlService; });
}

CommunityControlService::CommunityControlService() = default;
CommunityControlService::~CommunityControlService() = default;

void CommunityControlService::startDeleteCommunityArticle(const std::shared_ptr<CommunityArticle>& article,
                                                          const std::shared_ptr<void>& object, ResultBlock block) {
  startHttpRequest(getRequestUrl(kDeletePath), Value{{"topicId", article ? article->articleID() : 0}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void CommunityControlService::stopDeleteCommunityArticle(const void* object) {
  stopHttpRequest(getRequestUrl(kDeletePath), object);
}

}  // namespace kelvo
