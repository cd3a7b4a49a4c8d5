// The older relation facade that the follow proxies, friend cells and the
// address-book inviting screen call. Each reply goes to the delegate of its
// operation: code 0 to the success call, any other code (1 included) to the
// failure call; with no delegate the reply is dropped. Follow and unfollow
// mark the user's relation before telling the delegate. Process-wide
// singleton (getInstance), the delegate of RelationServiceNetImpl; main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/relation/RelationServiceNetImplDelegate.h"
#include "platform/foundation/WeakOwner.h"

namespace kelvo {

class Contacts;
class DefriendUserDelegate;
class FollowUserDelegate;
class GetAddressBookFriendsDelegate;
class GetFollowingForQuestionDelegate;
class GetMyFansDelegate;
class GetMyFollowingDelegate;
class InviteAddressBookFriendsDelegate;
class RelationServiceNetImpl;

class RelationService : public RelationServiceNetImplDelegate, public std::enable_shared_from_this<RelationService> {
 public:
  using ContactList = std::vector<std::shared_ptr<Contacts>>;

  // Created on first use, becoming the network side's delegate.
  static std::shared_ptr<RelationService> getInstance();
  ~RelationService() override;

  // Delegates, one per operation; not retained. The caller that set one
  // last hears its results.
  std::shared_ptr<FollowUserDelegate> followUserDelegate() const { return followUserDelegate_.lock(); }
  void setFollowUserDelegate(const std::shared_ptr<FollowUserDelegate>& d) { followUserDelegate_ = d; }
  void setDefriendUserDelegate(const std::shared_ptr<DefriendUserDelegate>& d) { defriendUserDelegate_ = d; }
  void setGetMyFansDelegate(const std::shared_ptr<GetMyFansDelegate>& d) { getMyFansDelegate_ = d; }
  void setGetMyFollowingDelegate(const std::shared_ptr<GetMyFollowingDelegate>& d) { getMyFollowingDelegate_ = d; }
  void setGetFollowingForQuestionDelegate(const std::shared_ptr<GetFollowingForQuestionDelegate>& d) {
    getFollowingForQuestionDelegate_ = d;
  }
  void setGetAddressBookFriendsDelegate(const std::shared_ptr<GetAddressBookFriendsDelegate>& d) {
    getAddressBookFriendsDelegate_ = d;
  }
  void setInviteAddressBookFriendsDelegate(const std::shared_ptr<InviteAddressBookFriendsDelegate>& d) {
    inviteAddressBookFriendsDelegate_ = d;
  }

  // Whether the operation's slot still holds `d` (compared by owner, so a
  // caller going away can ask about itself): a caller clears a slot and
  // cancels only while it is the one that started the operation.
  bool holdsFollowUserDelegate(const std::weak_ptr<FollowUserDelegate>& d) const {
    return sameWeakOwner(d, followUserDelegate_);
  }
  bool holdsDefriendUserDelegate(const std::weak_ptr<DefriendUserDelegate>& d) const {
    return sameWeakOwner(d, defriendUserDelegate_);
  }
  bool holdsGetAddressBookFriendsDelegate(const std::weak_ptr<GetAddressBookFriendsDelegate>& d) const {
    return sameWeakOwner(d, getAddressBookFriendsDelegate_);
  }
  bool holdsInviteAddressBookFriendsDelegate(const std::weak_ptr<InviteAddressBookFriendsDelegate>& d) const {
    return sameWeakOwner(d, inviteAddressBookFriendsDelegate_);
  }

  // Requires: a user with an id (else kelvo::Exception).
  void startFollowUser(const std::shared_ptr<User>& user);
  void cancelFollowUser();
  void startDefriendUser(const std::shared_ptr<User>& user);
  void cancelDefriendUser();
  // `ownerUserId`: whose fans (followed users); none for mine.
  void startGetMyFans(const std::optional<std::string>& ownerUserId, std::int64_t offset, std::int64_t limit);
  void cancelGetMyfans();
  void startGetMyFollowing(const std::optional<std::string>& ownerUserId, std::int64_t offset, std::int64_t limit);
  void cancelGetMyFollowing();
  void startGetFollowingForQuestion(std::int64_t offset, std::int64_t limit);
  void cancelGetFollowingForQuestion();
  void startGetAddressBookFriends(const ContactList& contacts);
  void cancelGetAddressBookFriends();
  void startInviteAddressBookFriends(const ContactList& contacts);
  void cancelInviteAddressBookFriends();

  // RelationServiceNetImplDelegate.
  void resultOfFollowUser(const std::shared_ptr<ServiceResultObject>& result,
                          const std::shared_ptr<User>& user) override;
  void resultOfDefriendUser(const std::shared_ptr<ServiceResultObject>& result,
                            const std::shared_ptr<User>& user) override;
  void resultOfGetMyFans(const std::shared_ptr<ServiceResultObject>& result, const std::optional<Users>& fans,
                         std::int64_t offset, std::int64_t limit) override;
  void resultOfGetMyFollowing(const std::shared_ptr<ServiceResultObject>& result, const std::optional<Users>& fans,
                              std::int64_t offset, std::int64_t limit) override;
  void resultOfGetFollowingForQuestion(const std::shared_ptr<ServiceResultObject>& result, const Users& objs,
                                       std::int64_t offset, std::int64_t limit) override;
  void resultOfGetAddressBookFriends(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::optional<Users>& friends) override;
  void resultOfInviteAddressBookFriends(const std::shared_ptr<ServiceResultObject>& result) override;

 private:
  RelationService();

  std::shared_ptr<RelationServiceNetImpl> netImpl_;
  std::weak_ptr<FollowUserDelegate> followUserDelegate_;
  std::weak_ptr<DefriendUserDelegate> defriendUserDelegate_;
  std::weak_ptr<GetMyFansDelegate> getMyFansDelegate_;
  std::weak_ptr<GetMyFollowingDelegate> getMyFollowingDelegate_;
  std::weak_ptr<GetFollowingForQuestionDelegate> getFollowingForQuestionDelegate_;
  std::weak_ptr<GetAddressBookFriendsDelegate> getAddressBookFriendsDelegate_;
  std::weak_ptr<InviteAddressBookFriendsDelegate> inviteAddressBookFriendsDelegate_;
};

}  // namespace kelvo
