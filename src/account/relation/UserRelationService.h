// The newer relation service: follow and unfollow a user, pages of a user's
// fans and followed users, the users I follow for asking them for help, and
// the address-book friend look-up and invitation. Only code 0 is a success
// here (1 is not). Process-wide singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class Contacts;
class ServiceResultObject;
class User;

class UserRelationService : public KXHttpRequestService {
 public:
  using Users = std::vector<std::shared_ptr<User>>;
  using ContactList = std::vector<std::shared_ptr<Contacts>>;
  // Each block is called once per request on the main thread, never after
  // the caller is gone or has stopped the request. Lists are empty on any
  // failure.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;
  using UsersBlock = std::function<void(const Users& users, const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kFollowUserPath = "mobile/followingUser.json";
  static constexpr const char* kDefriendUserPath = "mobile/unFollowingUser.json";
  static constexpr const char* kMyFansPath = "mobile/selectFollowed.json";
  static constexpr const char* kMyFollowingPath = "mobile/selectFollowing.json";
  static constexpr const char* kFollowingForQuestionPath = "mobile/askFollowing4Help.json";
  static constexpr const char* kAddressBookFriendsPath = "mobile/getPhoneBookFriend.json";
  // The server's spelling.
  static constexpr const char* kInviteAddressBookFriendsPath = "mobile/invitePhoneBoolFriend.json";

  static std::shared_ptr<UserRelationService> getInstance();
  ~UserRelationService() override;

  // GET "userIdString". On code 0 the user's relation (when it has one)
  // becomes followed (follow) or not followed (unfollow). Requires: a user
  // with an id (else kelvo::Exception, nothing sent).
  void startFollowUser(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object, ResultBlock block);
  void stopFollowUser(const void* object);
  void startDefriendUser(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object, ResultBlock block);
  void stopDefriendUser(const void* object);

  // GET "offset", "limit" and, when given, "userIdString" (the owner; none
  // for mine). Every entry becomes a user; code 0 without the list: -2049.
  void startGetMyFans(const std::optional<std::string>& ownerUserId, std::int64_t offset, std::int64_t limit,
                      const std::shared_ptr<void>& object, UsersBlock block);
  void stopGetMyfans(const void* object);
  void startGetMyFollowing(const std::optional<std::string>& ownerUserId, std::int64_t offset, std::int64_t limit,
                           const std::shared_ptr<void>& object, UsersBlock block);
  void stopGetMyFollowing(const void* object);
  // GET "offset", "limit": users I follow, each with a followed relation.
  void startGetFollowingForQuestion(std::int64_t offset, std::int64_t limit, const std::shared_ptr<void>& object,
                                    UsersBlock block);
  void stopGetFollowingForQuestion(const void* object);

  // POST "phoneNumbers" (the phones joined by ","). The users are the
  // friend entries whose number matches a contact, each carrying it.
  void startGetAddressBookFriends(const ContactList& contacts, const std::shared_ptr<void>& object, UsersBlock block);
  void stopGetAddressBookFriends(const void* object);
  // POST "phoneNumbers" and "remarkses" (the names joined the same way).
  void startInviteAddressBookFriends(const ContactList& contacts, const std::shared_ptr<void>& object,
                                     ResultBlock block);
  void stopInviteAddressBookFriends(const void* object);

 private:
  UserRelationService();

  void startFollowState(const char* path, bool following, const std::shared_ptr<User>& user,
                        const std::shared_ptr<void>& object, ResultBlock block);
  void startGetMyRelations(const std::optional<std::string>& ownerUserId, std::int64_t offset, std::int64_t limit,
                           const char* path, const std::shared_ptr<void>& object, UsersBlock block);
  static Value getRelationValues(const std::optional<std::string>& ownerUserId, std::int64_t offset,
                                 std::int64_t limit);
};

}  // namespace kelvo
