/*
 * Loads pages of another user's community articles through the communities service and hands each
 * reply to the shared loader base, which drops any article whose articleID matches one already
 * held.
 */
#include "user/other/LoadOtherUserCommunitiesProxy.h"

#include "community/model/CommunityArticle.h"
#include "community/service/GetCommunitiesService.h"
#include "user/lists/UserListRows.h"

namespace kelvo {

void LoadOtherUserCommunitiesProxy::startLoadData() {
  // Only a weak reference rides in the reply, so a loader destroyed before its page arrives
  // ignores the reply.
  std::weak_ptr<LoadOtherUserCommunitiesProxy> weak = sharedFromThisAs<LoadOtherUserCommunitiesProxy>();
  GetCommunitiesService::getInstance()->startGetOtherArticles(
      otherUser(), currentPage(), requestOwner(),
      [weak](const std::optional<std::vector<std::shared_ptr<CommunityArticle>>>& articles,
             const std::shared_ptr<ServiceResultObject>& result) {
        if (auto me = weak.lock()) me->handleLoadDataResult(user_list_rows::itemsOf(articles), result);
      });
}


bool LoadOtherUserCommunitiesProxy::isDataDuplicate(const KVCObject& held, const KVCObject& fresh) const {
  const auto* a = dynamic_cast<const CommunityArticle*>(&held);
  const auto* b = dynamic_cast<const CommunityArticle*>(&fresh);
  // An object that is not a CommunityArticle on either side never counts as a duplicate, so it is
  // kept.
  return a && b && a->articleID() == b->articleID();
}

}  // namespace kelvo
