#include "community/service/GetCommunitiesService.h"

#include <utility>

#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/service/CommunityReply.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetCommunitiesService> GetCommunitiesService::getInstance() {
  return sharedInstance<GetCommunitiesService>([] { return new GetCommunitiesService; });
}

GetCommunitiesService::GetCommunitiesService() { CommunityArticle::registerClass(); }
GetCommunitiesService::~GetCommunitiesService() = default;

void GetCommunitiesService::startGetOtherArticles(const std::shared_ptr<User>& user, const std::shared_ptr<Page>& page,
                                                  const std::shared_ptr<void>& object, ArticlesBlock block) {
  const Value values{{"uIdStr", user ? user->userId : std::string()},
                     {"offset", page ? page->offset : 0},
                     {"limit", page ? page->limit : 0}};
  startHttpRequest(
      getRequestUrl(kPath), values, object,
      ServiceReply::whenFinished(object, [user, block = std::move(block)](const ServiceReply& reply) {
        std::optional<std::vector<std::shared_ptr<CommunityArticle>>> articles;
        if (reply.result->success()) {
          articles = CommunityReply::mapList<CommunityArticle>(reply.json, kMapping,
                                                               JsonMappedValue::dictionary({{"user", user}}));
        }
        if (block) block(articles, reply.result);
      }));
}

void GetCommunitiesService::stopGetOtherUserArticles(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
