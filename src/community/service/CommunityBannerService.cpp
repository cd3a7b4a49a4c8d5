#include "community/service/CommunityBannerService.h"

#include <utility>

#include "account/banner/BaseBanner.h"
#include "community/service/CommunityReply.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<CommunityBannerService> CommunityBannerService::getInstance() {
  return sharedInstance<CommunityBannerService>([] { return new CommunityBannerService; });
}

CommunityBannerService::CommunityBannerService() { BaseBanner::registerClass(); }
CommunityBannerService::~CommunityBannerService() = default;

void CommunityBannerService::startGetCommunityBanners(const std::shared_ptr<void>& object, BannersBlock block) {
  startHttpRequest(getRequestUrl(kPath), Value(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     std::optional<std::vector<std::shared_ptr<BaseBanner>>> banners;
                     if (reply.result->success()) banners = CommunityReply::mapList<BaseBanner>(reply.json, kMapping);
                     if (block) block(reply.result, banners);
                   }));
}

}  // namespace kelvo
