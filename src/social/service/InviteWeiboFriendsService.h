// Records on the server which Weibo friends the user invited
// ("mobile/inviteFriendsBinding.json", POST with their Weibo ids and their
// nicknames, each joined by "," in list order, and the Weibo kind).
// Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class SelectSinaFriend;
class ServiceResultObject;

class InviteWeiboFriendsService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/inviteFriendsBinding.json";

  // Called once when the request ends; not called once the caller is gone
  // or stopped.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<InviteWeiboFriendsService> getInstance();
  ~InviteWeiboFriendsService() override;

  void startInviteWeiboFriends(const std::vector<std::shared_ptr<SelectSinaFriend>>& friends, int weiboType,
                               const std::shared_ptr<void>& object, ResultBlock block);
  void stopInviteWeiboFriends(const void* object);

 private:
  InviteWeiboFriendsService();
};

}  // namespace kelvo
