#include "account/relation/UserRelationService.h"

#include <utility>

#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "account/relation/RelationEntryReader.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

constexpr const char* kRelationListPath = "result.value.userRelationShips";
constexpr const char* kFriendListPath = "result.value.phoneBookFriend";

// The relation services count only code 0 as a success.
bool succeeded(const ServiceResultObject& result) { return result.code == 0; }

void markMalformed(ServiceResultObject& result) {
  result.code = ServiceResultObject::kMalformedReply;
  result.detail = ServiceResultObject::kMalformedReplyDetail;
}

// The array at `path` of a successful reply; null (and -2049) when absent.
const Value* listOf(const ServiceReply& reply, const char* path, ServiceResultObject& result) {
  const Value* list = reply.json ? DataServiceTool::arrayFromJsonObject(*reply.json, path) : nullptr;
  if (!list) markMalformed(result);
  return list;
}

// The handler of a request whose reply is a list of users, each entry read
// by `read`; every entry becomes a user.
template <typename Read>
HttpRequestHandler usersHandler(const std::shared_ptr<void>& caller, UserRelationService::UsersBlock block,
                                Read read) {
  return ServiceReply::whenFinished(caller, [block = std::move(block), read](const ServiceReply& reply) {
    if (!block) return;
    auto result = reply.result;
    UserRelationService::Users users;
    if (succeeded(*result)) {
      if (const Value* list = listOf(reply, kRelationListPath, *result)) {
        for (const Value& entry : *list) users.push_back(read(entry));
      }
    }
    block(users, result);
  });
}

}  // namespace

std::shared_ptr<UserRelationService> UserRelationService::getInstance() {
  return sharedInstance<UserRelationService>([] { return new UserRelationService; });
}

UserRelationService::UserRelationService() { User::registerClass(); }
UserRelationService::~UserRelationService() = default;

// ---- Follow state ----

void UserRelationService::startFollowUser(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object,
                                          ResultBlock block) {
  startFollowState(kFollowUserPath, true, user, object, std::move(block));
}

void UserRelationService::stopFollowUser(const void* object) { stopHttpRequest(getRequestUrl(kFollowUserPath), object); }

void UserRelationService::startDefriendUser(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object,
                                            ResultBlock block) {
  startFollowState(kDefriendUserPath, false, user, object, std::move(block));
}

void UserRelationService::stopDefriendUser(const void* object) {
  stopHttpRequest(getRequestUrl(kDefriendUserPath), object);
}

void UserRelationService::startFollowState(const char* path, bool following, const std::shared_ptr<User>& user,
                                           const std::shared_ptr<void>& object, ResultBlock block) {
  if (!user || user->userId.empty()) throw Exception(kInvalidArgumentException, "the user to follow has no id");
  // The user is kept until the reply, as the screen showing it expects its
  // follow state to change; it holds nothing of the request.
  startHttpRequest(getRequestUrl(path), Value{{"userIdString", user->userId}}, object,
                   ServiceReply::whenFinished(object, [user, following, block = std::move(block)](
                                                          const ServiceReply& reply) {
                     auto result = reply.result;
                     // The follow state changes only on the server's word.
                     if (succeeded(*result)) {
                       if (user->relation) user->relation->isFollowing = following;
                     }
                     if (block) block(result);
                   }));
}

// ---- Pages ----

Value UserRelationService::getRelationValues(const std::optional<std::string>& ownerUserId, std::int64_t offset,
                                             std::int64_t limit) {
  Value values = Value::object();
  values["offset"] = offset;
  values["limit"] = limit;
  if (ownerUserId) values["userIdString"] = *ownerUserId;
  return values;
}

void UserRelationService::startGetMyRelations(const std::optional<std::string>& ownerUserId, std::int64_t offset,
                                              std::int64_t limit, const char* path,
                                              const std::shared_ptr<void>& object, UsersBlock block) {
  startHttpRequest(getRequestUrl(path), getRelationValues(ownerUserId, offset, limit), object,
                   usersHandler(object, std::move(block), &RelationEntryReader::userFromRelationEntry));
}

void UserRelationService::startGetMyFans(const std::optional<std::string>& ownerUserId, std::int64_t offset,
                                         std::int64_t limit, const std::shared_ptr<void>& object, UsersBlock block) {
  startGetMyRelations(ownerUserId, offset, limit, kMyFansPath, object, std::move(block));
}

void UserRelationService::stopGetMyfans(const void* object) { stopHttpRequest(getRequestUrl(kMyFansPath), object); }

void UserRelationService::startGetMyFollowing(const std::optional<std::string>& ownerUserId, std::int64_t offset,
                                              std::int64_t limit, const std::shared_ptr<void>& object,
                                              UsersBlock block) {
  startGetMyRelations(ownerUserId, offset, limit, kMyFollowingPath, object, std::move(block));
}

void UserRelationService::stopGetMyFollowing(const void* object) {
  stopHttpRequest(getRequestUrl(kMyFollowingPath), object);
}

void UserRelationService::startGetFollowingForQuestion(std::int64_t offset, std::int64_t limit,
                                                       const std::shared_ptr<void>& object, UsersBlock block) {
  startHttpRequest(getRequestUrl(kFollowingForQuestionPath), getRelationValues(std::nullopt, offset, limit), object,
                   usersHandler(object, std::move(block), &RelationEntryReader::userFromAskingHelpEntry));
}

void UserRelationService::stopGetFollowingForQuestion(const void* object) {
  stopHttpRequest(getRequestUrl(kFollowingForQuestionPath), object);
}

// ---- Address book ----

void UserRelationService::startGetAddressBookFriends(const ContactList& contacts, const std::shared_ptr<void>& object,
                                                     UsersBlock block) {
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kAddressBookFriendsPath),
                   Value{{"phoneNumbers", RelationEntryReader::joinedPhones(contacts)}}, object,
                   ServiceReply::whenFinished(object, [contacts, block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     auto result = reply.result;
                     Users friends;
                     if (succeeded(*result)) {
                       if (const Value* list = listOf(reply, kFriendListPath, *result)) {
                         friends = RelationEntryReader::friendsFromEntries(*list, contacts);
                       }
                     }
                     block(friends, result);
                   }));
}

void UserRelationService::stopGetAddressBookFriends(const void* object) {
  stopHttpRequest(getRequestUrl(kAddressBookFriendsPath), object);
}

void UserRelationService::startInviteAddressBookFriends(const ContactList& contacts,
                                                        const std::shared_ptr<void>& object, ResultBlock block) {
  Value values = Value::object();
  values["phoneNumbers"] = RelationEntryReader::joinedPhones(contacts);
  values["remarkses"] = RelationEntryReader::joinedNames(contacts);
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kInviteAddressBookFriendsPath),
                   values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     block(reply.result);
                   }));
}

void UserRelationService::stopInviteAddressBookFriends(const void* object) {
  stopHttpRequest(getRequestUrl(kInviteAddressBookFriendsPath), object);
}

}  // namespace kelvo
