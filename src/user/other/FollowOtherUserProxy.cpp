#include "user/other/FollowOtherUserProxy.h"

#include <utility>

#include "account/relation/RelationService.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {

std::shared_ptr<FollowOtherUserProxy> FollowOtherUserProxy::create() {
  auto proxy = std::make_shared<FollowOtherUserProxy>();
  auto service = RelationService::getInstance();
  proxy->followService_ = service;
  proxy->asFollower_ = proxy;
  service->setFollowUserDelegate(proxy);
  return proxy;
}

FollowOtherUserProxy::~FollowOtherUserProxy() {
  callback_ = nullptr;
  auto service = followService_.lock();
  // A follower that came after this one keeps its slot and its request.
  if (service && service->holdsFollowUserDelegate(asFollower_)) {
    service->setFollowUserDelegate(nullptr);
    service->cancelFollowUser();
  }
}

void FollowOtherUserProxy::startFollowUser(const std::shared_ptr<User>& user) {
  auto service = followService_.lock();
  if (!service) return;
  // The slot is one for every follower: take it back before asking.
  service->setFollowUserDelegate(sharedFromThisAs<FollowOtherUserProxy>());
  service->startFollowUser(user);
}

void FollowOtherUserProxy::stopFollowUser(const std::shared_ptr<User>&) {
  // Another follower's request is not ours to cancel.
  auto service = followService_.lock();
  if (service && service->holdsFollowUserDelegate(asFollower_)) service->cancelFollowUser();
}

void FollowOtherUserProxy::didFollowUserSuccess(const std::shared_ptr<User>&) {
  if (callback_) callback_(ServiceResultObject::resultObjectWithCode(0, std::nullopt));
}

void FollowOtherUserProxy::didFollowUserFail(const std::shared_ptr<ServiceResultObject>& result,
                                             const std::shared_ptr<User>&) {
  if (callback_) callback_(result);
}

}  // namespace kelvo
