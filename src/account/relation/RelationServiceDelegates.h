// The callers' side of the older relation facade: one interface per
// operation, with a success and a failure method. Set on RelationService by
// the follow proxies, friend cells and the address-book inviting screen;
// not retained. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class ServiceResultObject;
class User;

class FollowUserDelegate {
 public:
  virtual ~FollowUserDelegate() = default;
  // The user's relation (when it has one) is already marked followed.
  virtual void didFollowUserSuccess(const std::shared_ptr<User>& user) = 0;
  virtual void didFollowUserFail(const std::shared_ptr<ServiceResultObject>& result,
                                 const std::shared_ptr<User>& user) = 0;
};

class DefriendUserDelegate {
 public:
  virtual ~DefriendUserDelegate() = default;
  // The user's relation (when it has one) is already marked not followed.
  virtual void didDefriendUserSuccess(const std::shared_ptr<User>& user) = 0;
  virtual void didDefriendUserFail(const std::shared_ptr<ServiceResultObject>& result,
                                   const std::shared_ptr<User>& user) = 0;
};

class GetMyFansDelegate {
 public:
  virtual ~GetMyFansDelegate() = default;
  virtual void didGetMyFansSuccess(const std::vector<std::shared_ptr<User>>& fans, std::int64_t offset,
                                   std::int64_t limit) = 0;
  virtual void didGetMyFansFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t offset,
                                std::int64_t limit) = 0;
};

class GetMyFollowingDelegate {
 public:
  virtual ~GetMyFollowingDelegate() = default;
  virtual void didGetMyFollowingSuccess(const std::vector<std::shared_ptr<User>>& following, std::int64_t offset,
                                        std::int64_t limit) = 0;
  virtual void didGetMyFollowingFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t offset,
                                     std::int64_t limit) = 0;
};

class GetFollowingForQuestionDelegate {
 public:
  virtual ~GetFollowingForQuestionDelegate() = default;
  virtual void didGetFollowingForQuestionSuccess(const std::vector<std::shared_ptr<User>>& following,
                                                 std::int64_t offset, std::int64_t limit) = 0;
  virtual void didGetFollowingForQuestionFail(const std::shared_ptr<ServiceResultObject>& result,
                                              std::int64_t offset, std::int64_t limit) = 0;
};

class GetAddressBookFriendsDelegate {
 public:
  virtual ~GetAddressBookFriendsDelegate() = default;
  // Empty when the reply held no friend list.
  virtual void didGetAddressBookFriendsSuccess(const std::vector<std::shared_ptr<User>>& friends) = 0;
  virtual void didGetAddressBookFriendsFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class InviteAddressBookFriendsDelegate {
 public:
  virtual ~InviteAddressBookFriendsDelegate() = default;
  virtual void didInviteAddressBookFriendsSuccess() = 0;
  virtual void didInviteAddressBookFriendsFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
