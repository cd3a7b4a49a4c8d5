#include "account/relation/RelationService.h"

#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "account/relation/RelationServiceDelegates.h"
#include "account/relation/RelationServiceNetImpl.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

// The older services know one success code.
bool succeeded(const ServiceResultObject& result) { return result.code == 0; }

void setFollowing(const std::shared_ptr<User>& user, bool following) {
  if (user && user->relation) user->relation->isFollowing = following;
}

}  // namespace

std::shared_ptr<RelationService> RelationService::getInstance() {
  static const std::shared_ptr<RelationService> instance = [] {
    std::shared_ptr<RelationService> made(new RelationService);
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

RelationService::RelationService() : netImpl_(RelationServiceNetImpl::getInstance()) {}
RelationService::~RelationService() = default;

void RelationService::startFollowUser(const std::shared_ptr<User>& user) { netImpl_->startFollowUser(user); }
void RelationService::cancelFollowUser() { netImpl_->cancelFollowUser(); }
void RelationService::startDefriendUser(const std::shared_ptr<User>& user) { netImpl_->startDefriendUser(user); }
void RelationService::cancelDefriendUser() { netImpl_->cancelDefriendUser(); }
void RelationService::startGetMyFans(const std::optional<std::string>& ownerUserId, std::int64_t offset,
                                     std::int64_t limit) {
  netImpl_->startGetMyFans(ownerUserId, offset, limit);
}
void RelationService::cancelGetMyfans() { netImpl_->cancelGetMyFans(); }
void RelationService::startGetMyFollowing(const std::optional<std::string>& ownerUserId, std::int64_t offset,
                                          std::int64_t limit) {
  netImpl_->startGetMyFollowing(ownerUserId, offset, limit);
}
void RelationService::cancelGetMyFollowing() { netImpl_->cancelGetMyFollowing(); }
void RelationService::startGetFollowingForQuestion(std::int64_t offset, std::int64_t limit) {
  netImpl_->startGetFollowingForQuestion(offset, limit);
}
void RelationService::cancelGetFollowingForQuestion() { netImpl_->cancelGetFollowingForQuestion(); }
void RelationService::startGetAddressBookFriends(const ContactList& contacts) {
  netImpl_->startGetAddressBookFriends(contacts);
}
void RelationService::cancelGetAddressBookFriends() { netImpl_->cancelGetAddressBookFriends(); }
void RelationService::startInviteAddressBookFriends(const ContactList& contacts) {
  netImpl_->startInviteAddressBookFriends(contacts);
}
void RelationService::cancelInviteAddressBookFriends() { netImpl_->cancelInviteAddressBookFriends(); }

void RelationService::resultOfFollowUser(const std::shared_ptr<ServiceResultObject>& result,
                                         const std::shared_ptr<User>& user) {
  if (!succeeded(*result)) {
    if (auto delegate = followUserDelegate_.lock()) delegate->didFollowUserFail(result, user);
    return;
  }
  // The state changes whether or not anyone listens.
  setFollowing(user, true);
  if (auto delegate = followUserDelegate_.lock()) delegate->didFollowUserSuccess(user);
}

void RelationService::resultOfDefriendUser(const std::shared_ptr<ServiceResultObject>& result,
                                           const std::shared_ptr<User>& user) {
  if (!succeeded(*result)) {
    if (auto delegate = defriendUserDelegate_.lock()) delegate->didDefriendUserFail(result, user);
    return;
  }
  setFollowing(user, false);
  if (auto delegate = defriendUserDelegate_.lock()) delegate->didDefriendUserSuccess(user);
}

void RelationService::resultOfGetMyFans(const std::shared_ptr<ServiceResultObject>& result,
                                        const std::optional<Users>& fans, std::int64_t offset, std::int64_t limit) {
  auto delegate = getMyFansDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetMyFansSuccess(fans.value_or(Users{}), offset, limit);
  } else {
    delegate->didGetMyFansFail(result, offset, limit);
  }
}

void RelationService::resultOfGetMyFollowing(const std::shared_ptr<ServiceResultObject>& result,
                                             const std::optional<Users>& fans, std::int64_t offset,
                                             std::int64_t limit) {
  auto delegate = getMyFollowingDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetMyFollowingSuccess(fans.value_or(Users{}), offset, limit);
  } else {
    delegate->didGetMyFollowingFail(result, offset, limit);
  }
}

void RelationService::resultOfGetFollowingForQuestion(const std::shared_ptr<ServiceResultObject>& result,
                                                      const Users& objs, std::int64_t offset, std::int64_t limit) {
  auto delegate = getFollowingForQuestionDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetFollowingForQuestionSuccess(objs, offset, limit);
  } else {
    delegate->didGetFollowingForQuestionFail(result, offset, limit);
  }
}

void RelationService::resultOfGetAddressBookFriends(const std::shared_ptr<ServiceResultObject>& result,
                                                    const std::optional<Users>& friends) {
  auto delegate = getAddressBookFriendsDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetAddressBookFriendsSuccess(friends.value_or(Users{}));
  } else {
    delegate->didGetAddressBookFriendsFail(result);
  }
}

void RelationService::resultOfInviteAddressBookFriends(const std::shared_ptr<ServiceResultObject>& result) {
  auto delegate = inviteAddressBookFriendsDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didInviteAddressBookFriendsSuccess();
  } else {
    delegate->didInviteAddressBookFriendsFail(result);
  }
}

}  // namespace kelvo
