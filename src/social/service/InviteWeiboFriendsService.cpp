#include "social/service/InviteWeiboFriendsService.h"

#include <utility>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "platform/foundation/Json.h"
#include "social/model/SelectSinaFriend.h"

namespace kelvo {

std::shared_ptr<InviteWeiboFriendsService> InviteWeiboFriendsService::getInstance() {
  return sharedInstance<InviteWeiboFriendsService>([] { return new InviteWeiboFriendsService; });
}

InviteWeiboFriendsService::InviteWeiboFriendsService() = default;
InviteWeiboFriendsService::~InviteWeiboFriendsService() = default;

void InviteWeiboFriendsService::startInviteWeiboFriends(const std::vector<std::shared_ptr<SelectSinaFriend>>& friends,
                                                        int weiboType, const std::shared_ptr<void>& object,
                                                        ResultBlock block) {
  const Value values{{"bindingAccounts", SelectSinaFriend::joinedUids(friends)},
                     {"remarkses", SelectSinaFriend::joinedNickNames(friends)},
                     {"bindingType", weiboType}};
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void InviteWeiboFriendsService::stopInviteWeiboFriends(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
