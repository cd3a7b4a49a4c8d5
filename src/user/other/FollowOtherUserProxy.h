// Follows a user through the older relation facade and reports the outcome
// to a completion callback: a result of code 0 on success, the failure's
// result unchanged otherwise. Held by whoever follows; it takes the
// facade's follow slot when made and when it starts, and gives it up (and
// cancels the running follow) only while it still holds it. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "account/relation/RelationServiceDelegates.h"
#include "platform/foundation/KVCObject.h"

namespace kelvo {

class RelationService;
class ServiceResultObject;
class User;

class FollowOtherUserProxy : public KVCObject, public FollowUserDelegate {
 public:
  using Callback = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  // Made this way so that the facade can hold it weakly from the start.
  static std::shared_ptr<FollowOtherUserProxy> create();
  ~FollowOtherUserProxy() override;

  void startFollowUser(const std::shared_ptr<User>& user);
  void stopFollowUser(const std::shared_ptr<User>& user);
  void setCallback(Callback callback) { callback_ = std::move(callback); }

  void didFollowUserSuccess(const std::shared_ptr<User>& user) override;
  void didFollowUserFail(const std::shared_ptr<ServiceResultObject>& result,
                         const std::shared_ptr<User>& user) override;

  FollowOtherUserProxy() = default;

 private:
  std::weak_ptr<RelationService> followService_;
  // Itself as the service knows it, for asking whether the slot still holds
  // it while it is being destroyed.
  std::weak_ptr<FollowUserDelegate> asFollower_;
  Callback callback_;
};

}  // namespace kelvo
