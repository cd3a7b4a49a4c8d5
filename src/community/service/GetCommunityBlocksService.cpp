#include "community/service/GetCommunityBlocksService.h"

#include <utility>

#include "community/model/CommunityBlock.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetCommunityBlocksService> GetCommunityBlocksService::getInstance() {
  static const std::shared_ptr<GetCommunityBlocksService> instance(new GetCommunityBlocksService);
  return instance;
}

GetCommunityBlocksService::GetCommunityBlocksService() { CommunityBlock::registerClass(); }
GetCommunityBlocksService::~GetCommunityBlocksService() = default;

void GetCommunityBlocksService::startGetCommunityBlocks(const std::shared_ptr<void>& object,
                                                        CommunityBlocksBlock block) {
  startHttpRequest(getRequestUrl(kCommunityBlocksPath), Value(), object,
                   [block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     const ServiceReply reply = ServiceReply::of(observable);
                     const auto& result = reply.result;
                     std::optional<std::vector<std::shared_ptr<CommunityBlock>>> blocks;
                     if (result->success()) {
                       blocks.emplace();
                       if (reply.json && reply.json->is_object()) {
                         try {
                           *blocks = JsonDeserializer::shareDeserializer()
                                         ->deserialize(*reply.json, kCommunityBlocksMapping)
                                         .objectsAs<CommunityBlock>();
                         } catch (const Exception&) {
                           // A reply the mapping rejects holds no boards.
                         }
                       }
                     }
                     if (block) block(result, blocks);
                   });
}

}  // namespace kelvo
