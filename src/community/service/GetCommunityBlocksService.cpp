#include "community/service/GetCommunityBlocksService.h"

#include <utility>

#include "community/model/CommunityBlock.h"
#include "community/service/CommunityReply.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetCommunityBlocksService> GetCommunityBlocksService::getInstance() {
  return sharedInstance<GetCommunityBlocksService>([] { return new GetCommunityBlocksService; });
}

GetCommunityBlocksService::GetCommunityBlocksService() { CommunityBlock::registerClass(); }
GetCommunityBlocksService::~GetCommunityBlocksService() = default;

void GetCommunityBlocksService::startGetCommunityBlocks(const std::shared_ptr<void>& object,
                                                        CommunityBlocksBlock block) {
  startHttpRequest(getRequestUrl(kCommunityBlocksPath), Value(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     std::optional<std::vector<std::shared_ptr<CommunityBlock>>> blocks;
                     if (reply.result->success()) {
                       blocks = CommunityReply::mapList<CommunityBlock>(reply.json, kCommunityBlocksMapping);
                     }
                     if (block) block(reply.result, blocks);
                   }));
}

}  // namespace kelvo
