// The newer relation service end to end: what each operation sends, how the
// reply becomes users, and the follow state changing only on code 0.
#include "account/relation/UserRelationService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/model/UserGrade.h"
#include "account/model/UserRelation.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"

namespace kelvo {
namespace {

using testing::Reply;
using Users = UserRelationService::Users;

class UserRelationServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  struct Outcome {
    bool called = false;
    Users users;
    std::shared_ptr<ServiceResultObject> result;
  };

  UserRelationService::UsersBlock collect(Outcome& outcome) {
    return [&outcome](const Users& users, const std::shared_ptr<ServiceResultObject>& result) {
      outcome = {true, users, result};
    };
  }
  bool waitForOutcome(const Outcome& outcome) {
    return waitFor([&] { return outcome.called; });
  }

  static std::shared_ptr<User> followedUser(bool following) {
    auto user = std::make_shared<User>();
    user->userId = "777";
    user->relation = std::make_shared<UserRelation>();
    user->relation->isFollowing = following;
    return user;
  }

  static UserRelationService::ContactList threeContacts() {
    return {Contacts::contactsWithName("张三", "13800000001"), Contacts::contactsWithName("李四", "13800000002"),
            Contacts::contactsWithName("王五", "13800000003")};
  }

  std::shared_ptr<UserRelationService> service = UserRelationService::getInstance();
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(UserRelationServiceOverLoopback, FollowAndUnfollowChangeTheRelationOnlyOnCodeZero) {
  struct Row {
    const char* name;
    bool follow;
    long long code;
    bool before;
    bool after;
  };
  const Row rows[] = {
      {"follow ok", true, 0, false, true},
      // Code 1 is not a success for the relation services.
      {"follow code one", true, 1, false, false},
      {"follow refused", true, -9, false, false},
      {"unfollow ok", false, 0, true, false},
      {"unfollow code one", false, 1, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    const char* path = row.follow ? "/mobile/followingUser.json" : "/mobile/unFollowingUser.json";
    server.route("GET", path, Reply::json(envelope(row.code)));
    auto user = followedUser(row.before);
    std::shared_ptr<ServiceResultObject> result;
    auto block = [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; };
    if (row.follow) {
      service->startFollowUser(user, owner, block);
    } else {
      service->startDefriendUser(user, owner, block);
    }
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, row.code);
    EXPECT_EQ(user->relation->isFollowing, row.after);
    const auto sent = server.requestsTo(path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].queryParam("userIdString"), "777");
  }
}

TEST_F(UserRelationServiceOverLoopback, FollowLeavesAUserWithoutARelationRecordAlone) {
  server.route("GET", "/mobile/followingUser.json", Reply::json(envelope(0)));
  auto user = std::make_shared<User>();
  user->userId = "5";
  std::shared_ptr<ServiceResultObject> result;
  service->startFollowUser(user, owner, [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 0);
  EXPECT_EQ(user->relation, nullptr);
}

TEST_F(UserRelationServiceOverLoopback, FollowingAUserWithoutAnIdIsACallerError) {
  EXPECT_THROW(service->startFollowUser(std::make_shared<User>(), owner, nullptr), Exception);
  EXPECT_THROW(service->startDefriendUser(nullptr, owner, nullptr), Exception);
  EXPECT_TRUE(service->observables().empty());
}

TEST_F(UserRelationServiceOverLoopback, PagesSendOffsetLimitAndTheOwnerOnlyWhenGiven) {
  server.route("GET", "/mobile/selectFollowed.json",
               Reply::json(envelope(0, {{"userRelationShips",
                                         {{{"userId", "1"}, {"name", "甲"}, {"picUrl", "http://p/1"}, {"title", "学霸"}, {"lv", 3}},
                                          // No avatar: still a user.
                                          {{"userId", "2"}, {"name", "乙"}, {"title", "t"}, {"lv", 1}},
                                          // The id as a number counts as absent.
                                          {{"userId", 3}, {"name", "丙"}}}}})));
  Outcome outcome;
  service->startGetMyFans(std::nullopt, 20, 20, owner, collect(outcome));
  ASSERT_TRUE(waitForOutcome(outcome));
  EXPECT_EQ(outcome.result->code, 0);
  ASSERT_EQ(outcome.users.size(), 3u);
  EXPECT_EQ(outcome.users[0]->userId, "1");
  EXPECT_EQ(outcome.users[0]->username(), "甲");
  EXPECT_EQ(outcome.users[0]->headURL, "http://p/1");
  EXPECT_EQ(outcome.users[0]->title, "学霸");
  ASSERT_NE(outcome.users[0]->grade, nullptr);
  EXPECT_EQ(outcome.users[0]->grade->level(), 3);
  EXPECT_EQ(outcome.users[1]->headURL, "");
  EXPECT_EQ(outcome.users[2]->userId, "");
  // Without "lv" the user still has a grade, of level 0.
  ASSERT_NE(outcome.users[2]->grade, nullptr);
  EXPECT_EQ(outcome.users[2]->grade->level(), 0);
  auto sent = server.requestsTo("/mobile/selectFollowed.json").at(0);
  EXPECT_EQ(sent.queryParam("offset"), "20");
  EXPECT_EQ(sent.queryParam("limit"), "20");
  EXPECT_EQ(sent.queryParam("userIdString"), std::nullopt);

  server.route("GET", "/mobile/selectFollowing.json", Reply::json(envelope(0, {{"userRelationShips", Value::array()}})));
  Outcome following;
  service->startGetMyFollowing(std::string("42"), 0, 20, owner, collect(following));
  ASSERT_TRUE(waitForOutcome(following));
  EXPECT_EQ(following.result->code, 0);
  EXPECT_TRUE(following.users.empty());
  sent = server.requestsTo("/mobile/selectFollowing.json").at(0);
  EXPECT_EQ(sent.queryParam("userIdString"), "42");
  EXPECT_EQ(sent.queryParam("offset"), "0");
}

TEST_F(UserRelationServiceOverLoopback, PageFailuresGiveAnEmptyList) {
  const Value entries = {{"userRelationShips", {{{"userId", "1"}, {"name", "甲"}, {"lv", 2}}}}};
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  const Row rows[] = {
      {"no list", Reply::json(envelope(0, {{"other", 1}})), -2049},
      {"list not an array", Reply::json(envelope(0, {{"userRelationShips", {{"userId", "1"}}}})), -2049},
      {"code one", Reply::json(envelope(1, entries)), 1},
      {"server code", Reply::json(envelope(-4, entries)), -4},
      {"not json", Reply::text("oops"), -2049},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", "/mobile/selectFollowed.json", row.reply);
    Outcome outcome;
    service->startGetMyFans(std::nullopt, 0, 20, owner, collect(outcome));
    ASSERT_TRUE(waitForOutcome(outcome));
    EXPECT_EQ(outcome.result->code, row.code);
    EXPECT_TRUE(outcome.users.empty());
  }
}

TEST_F(UserRelationServiceOverLoopback, AskingHelpUsersAreFollowedWithTheirOptionalFields) {
  server.route("GET", "/mobile/askFollowing4Help.json",
               Reply::json(envelope(0, {{"userRelationShips",
                                         {{{"userId", "1"}, {"name", "甲"}, {"picUrl", "u"}, {"title", "t"}, {"lv", 4},
                                           {"talletId", 90012345678LL}, {"starType", 2}, {"isOnline", 1}},
                                          {{"userId", "2"}, {"name", "乙"}, {"title", "t"}, {"lv", 1}, {"starType", 0}}}}})));
  Outcome outcome;
  service->startGetFollowingForQuestion(0, 20, owner, collect(outcome));
  ASSERT_TRUE(waitForOutcome(outcome));
  ASSERT_EQ(outcome.users.size(), 2u);
  EXPECT_EQ(outcome.users[0]->talletId, "90012345678");
  EXPECT_EQ(outcome.users[0]->masterType, 2);
  EXPECT_TRUE(outcome.users[0]->isOnline);
  EXPECT_EQ(outcome.users[1]->talletId, "");
  EXPECT_EQ(outcome.users[1]->headURL, "");
  EXPECT_FALSE(outcome.users[1]->isOnline);
  for (const auto& user : outcome.users) {
    ASSERT_NE(user->relation, nullptr);
    EXPECT_TRUE(user->relation->isFollowing);
  }
  const auto sent = server.requestsTo("/mobile/askFollowing4Help.json").at(0);
  EXPECT_EQ(sent.queryParam("offset"), "0");
  EXPECT_EQ(sent.queryParam("limit"), "20");
  EXPECT_EQ(sent.queryParam("userIdString"), std::nullopt);
}

TEST_F(UserRelationServiceOverLoopback, AddressBookFriendsMatchTheFirstContactWithTheirNumber) {
  auto contacts = threeContacts();
  contacts.push_back(Contacts::contactsWithName("张三手机二", "13800000001"));
  const auto entry = [](const char* id, Value phone, int following) {
    return Value{{"userId", id}, {"userName", std::string("u") + id}, {"picUrl", "p"}, {"following", following},
                 {"phoneNumber", std::move(phone)}};
  };
  server.route("POST", "/mobile/getPhoneBookFriend.json",
               Reply::json(envelope(0, {{"phoneBookFriend",
                                         {entry("1", 13800000001LL, 1), entry("2", 13800000001LL, 0),
                                          entry("3", "13800000002", 1),  // number as text: left out
                                          entry("4", 13900000000LL, 1),  // no such contact
                                          {{"userId", "5"}, {"phoneNumber", 13800000003LL}}}}})));
  Outcome outcome;
  service->startGetAddressBookFriends(contacts, owner, collect(outcome));
  ASSERT_TRUE(waitForOutcome(outcome));
  EXPECT_EQ(outcome.result->code, 0);
  ASSERT_EQ(outcome.users.size(), 2u);
  EXPECT_EQ(outcome.users[0]->userId, "1");
  EXPECT_EQ(outcome.users[0]->username(), "u1");
  EXPECT_EQ(outcome.users[0]->contactsMsg, contacts[0]);
  EXPECT_TRUE(outcome.users[0]->relation->isFollowing);
  EXPECT_EQ(outcome.users[1]->userId, "2");
  EXPECT_EQ(outcome.users[1]->contactsMsg, contacts[0]);
  EXPECT_FALSE(outcome.users[1]->relation->isFollowing);
  const auto sent = server.requestsTo("/mobile/getPhoneBookFriend.json").at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.formField("phoneNumbers"), "13800000001,13800000002,13800000003,13800000001");
}

TEST_F(UserRelationServiceOverLoopback, AddressBookEdgeCases) {
  server.route("POST", "/mobile/getPhoneBookFriend.json",
               Reply::json(envelope(0, {{"phoneBookFriend", Value::array()}})));
  Outcome empty;
  service->startGetAddressBookFriends({}, owner, collect(empty));
  ASSERT_TRUE(waitForOutcome(empty));
  EXPECT_EQ(empty.result->code, 0);
  EXPECT_TRUE(empty.users.empty());
  EXPECT_EQ(server.requestsTo("/mobile/getPhoneBookFriend.json").at(0).formField("phoneNumbers"), "");

  server.route("POST", "/mobile/getPhoneBookFriend.json", Reply::json(envelope(0, {{"friends", Value::array()}})));
  Outcome missing;
  service->startGetAddressBookFriends(threeContacts(), owner, collect(missing));
  ASSERT_TRUE(waitForOutcome(missing));
  EXPECT_EQ(missing.result->code, -2049);
  EXPECT_TRUE(missing.users.empty());
}

TEST_F(UserRelationServiceOverLoopback, InvitationSendsPhonesAndNamesInListOrder) {
  server.route("POST", "/mobile/invitePhoneBoolFriend.json", Reply::json(envelope(1)));
  std::shared_ptr<ServiceResultObject> result;
  service->startInviteAddressBookFriends(threeContacts(), owner,
                                         [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 1);
  const auto sent = server.requestsTo("/mobile/invitePhoneBoolFriend.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].formField("phoneNumbers"), "13800000001,13800000002,13800000003");
  EXPECT_EQ(sent[0].formField("remarkses"), "张三,李四,王五");
}

TEST_F(UserRelationServiceOverLoopback, StoppedRequestsCallNoBlock) {
  Reply slow = Reply::json(envelope(0));
  slow.delaySeconds = 1;
  server.route("GET", "/mobile/followingUser.json", slow);
  auto user = followedUser(false);
  bool called = false;
  service->startFollowUser(user, owner, [&](const std::shared_ptr<ServiceResultObject>&) { called = true; });
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  service->stopFollowUser(owner.get());
  EXPECT_TRUE(service->observables().empty());
  EXPECT_FALSE(called);
  EXPECT_FALSE(user->relation->isFollowing);
}

}  // namespace
}  // namespace kelvo
