// The older relation facade end to end: requests through the older request
// manager, replies read by its network side and routed to each operation's
// delegate by their code, and the follow state it changes.
#include "account/relation/RelationService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "account/relation/RelationServiceDelegates.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

using testing::Reply;
using Users = std::vector<std::shared_ptr<User>>;

class Caller : public FollowUserDelegate,
               public DefriendUserDelegate,
               public GetMyFansDelegate,
               public GetMyFollowingDelegate,
               public GetFollowingForQuestionDelegate,
               public GetAddressBookFriendsDelegate,
               public InviteAddressBookFriendsDelegate {
 public:
  struct Call {
    std::string what;
    std::int64_t code = 0;
    std::int64_t offset = 0;
    std::int64_t limit = 0;
    std::shared_ptr<User> user;
    bool following = false;  // the user's follow state when the call came
  };

  void didFollowUserSuccess(const std::shared_ptr<User>& u) override { record("follow ok", 0, u); }
  void didFollowUserFail(const std::shared_ptr<ServiceResultObject>& r, const std::shared_ptr<User>& u) override {
    record("follow fail", r->code, u);
  }
  void didDefriendUserSuccess(const std::shared_ptr<User>& u) override { record("defriend ok", 0, u); }
  void didDefriendUserFail(const std::shared_ptr<ServiceResultObject>& r, const std::shared_ptr<User>& u) override {
    record("defriend fail", r->code, u);
  }
  void didGetMyFansSuccess(const Users& list, std::int64_t offset, std::int64_t limit) override {
    users = list;
    calls.push_back(call("fans ok", 0, offset, limit));
  }
  void didGetMyFansFail(const std::shared_ptr<ServiceResultObject>& r, std::int64_t offset, std::int64_t limit) override {
    calls.push_back(call("fans fail", r->code, offset, limit));
  }
  void didGetMyFollowingSuccess(const Users& list, std::int64_t offset, std::int64_t limit) override {
    users = list;
    calls.push_back(call("following ok", 0, offset, limit));
  }
  void didGetMyFollowingFail(const std::shared_ptr<ServiceResultObject>& r, std::int64_t offset,
                             std::int64_t limit) override {
    calls.push_back(call("following fail", r->code, offset, limit));
  }
  void didGetFollowingForQuestionSuccess(const Users& list, std::int64_t offset, std::int64_t limit) override {
    users = list;
    calls.push_back(call("help ok", 0, offset, limit));
  }
  void didGetFollowingForQuestionFail(const std::shared_ptr<ServiceResultObject>& r, std::int64_t offset,
                                      std::int64_t limit) override {
    calls.push_back(call("help fail", r->code, offset, limit));
  }
  void didGetAddressBookFriendsSuccess(const Users& list) override {
    users = list;
    calls.push_back(call("friends ok"));
  }
  void didGetAddressBookFriendsFail(const std::shared_ptr<ServiceResultObject>& r) override {
    calls.push_back(call("friends fail", r->code));
  }
  void didInviteAddressBookFriendsSuccess() override { calls.push_back(call("invite ok")); }
  void didInviteAddressBookFriendsFail(const std::shared_ptr<ServiceResultObject>& r) override {
    calls.push_back(call("invite fail", r->code));
  }

  std::vector<Call> calls;
  Users users;

 private:
  static Call call(std::string what, std::int64_t code = 0, std::int64_t offset = 0, std::int64_t limit = 0) {
    Call made;
    made.what = std::move(what);
    made.code = code;
    made.offset = offset;
    made.limit = limit;
    return made;
  }

  void record(const char* what, std::int64_t code, const std::shared_ptr<User>& user) {
    Call made = call(what, code);
    made.user = user;
    made.following = user && user->relation && user->relation->isFollowing;
    calls.push_back(made);
  }
};

class RelationServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  RelationServiceOverLoopback() {
    service->setFollowUserDelegate(caller);
    service->setDefriendUserDelegate(caller);
    service->setGetMyFansDelegate(caller);
    service->setGetMyFollowingDelegate(caller);
    service->setGetFollowingForQuestionDelegate(caller);
    service->setGetAddressBookFriendsDelegate(caller);
    service->setInviteAddressBookFriendsDelegate(caller);
  }

  bool waitForCalls(std::size_t count) {
    return waitFor([&] { return caller->calls.size() >= count; });
  }

  static std::shared_ptr<User> userFollowed(bool following) {
    auto user = std::make_shared<User>();
    user->userId = "777";
    user->relation = std::make_shared<UserRelation>();
    user->relation->isFollowing = following;
    return user;
  }

  std::shared_ptr<RelationService> service = RelationService::getInstance();
  std::shared_ptr<Caller> caller = std::make_shared<Caller>();
};

TEST_F(RelationServiceOverLoopback, FollowStateChangesBeforeTheSuccessCallAndNotOnFailure) {
  struct Row {
    const char* name;
    bool follow;
    Reply reply;
    const char* what;
    std::int64_t code;
    bool after;
  };
  const Row rows[] = {
      {"follow ok", true, Reply::json(envelope(0)), "follow ok", 0, true},
      {"follow code one", true, Reply::json(envelope(1)), "follow fail", 1, false},
      {"follow dropped", true, Reply::closed(), "follow fail", ServiceResultObject::kNoNetwork, false},
      {"unfollow ok", false, Reply::json(envelope(0)), "defriend ok", 0, false},
      {"unfollow refused", false, Reply::json(envelope(-6)), "defriend fail", -6, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    caller->calls.clear();
    server.clearRecords();
    const char* path = row.follow ? "/mobile/followingUser.json" : "/mobile/unFollowingUser.json";
    server.route("GET", path, row.reply);
    auto user = userFollowed(!row.follow);
    if (row.follow) {
      service->startFollowUser(user);
    } else {
      service->startDefriendUser(user);
    }
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_EQ(caller->calls.size(), 1u);
    EXPECT_EQ(caller->calls[0].what, std::string(row.what));
    if (row.reply.closeWithoutReply) {
      EXPECT_TRUE(caller->calls[0].code == ServiceResultObject::kNoNetwork ||
                  caller->calls[0].code == ServiceResultObject::kNetworkFailure);
    } else {
      EXPECT_EQ(caller->calls[0].code, row.code);
    }
    EXPECT_EQ(caller->calls[0].user, user);
    EXPECT_EQ(caller->calls[0].following, row.after);
    EXPECT_EQ(user->relation->isFollowing, row.after);
    EXPECT_EQ(server.requestsTo(path).at(0).queryParam("userIdString"), "777");
  }
}

TEST_F(RelationServiceOverLoopback, OlderPagesKeepOnlyCompleteEntriesAndReportOffsetAndLimit) {
  server.route("GET", "/mobile/selectFollowed.json",
               Reply::json(envelope(0, {{"userRelationShips",
                                         {{{"userId", "1"}, {"name", "甲"}, {"picUrl", "u"}, {"title", "t"}, {"lv", 3}},
                                          // No avatar: the older page leaves it out.
                                          {{"userId", "2"}, {"name", "乙"}, {"title", "t"}, {"lv", 1}}}}})));
  service->startGetMyFans(std::string("42"), 40, 20);
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(caller->calls[0].what, "fans ok");
  EXPECT_EQ(caller->calls[0].offset, 40);
  EXPECT_EQ(caller->calls[0].limit, 20);
  ASSERT_EQ(caller->users.size(), 1u);
  EXPECT_EQ(caller->users[0]->userId, "1");
  const auto sent = server.requestsTo("/mobile/selectFollowed.json").at(0);
  EXPECT_EQ(sent.queryParam("userIdString"), "42");
  EXPECT_EQ(sent.queryParam("offset"), "40");
  EXPECT_EQ(sent.queryParam("limit"), "20");

  // Without the list: -2049 with the request's offset and limit.
  server.route("GET", "/mobile/selectFollowing.json", Reply::json(envelope(0)));
  service->startGetMyFollowing(std::nullopt, 60, 20);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(caller->calls[1].what, "following fail");
  EXPECT_EQ(caller->calls[1].code, -2049);
  EXPECT_EQ(caller->calls[1].offset, 60);
  EXPECT_EQ(caller->calls[1].limit, 20);
  EXPECT_EQ(server.requestsTo("/mobile/selectFollowing.json").at(0).queryParam("userIdString"), std::nullopt);
}

TEST_F(RelationServiceOverLoopback, OlderAskingHelpNeedsItsRequiredFields) {
  server.route("GET", "/mobile/askFollowing4Help.json",
               Reply::json(envelope(0, {{"userRelationShips",
                                         {{{"userId", "1"}, {"name", "甲"}, {"title", "t"}, {"lv", 4}, {"starType", 1}},
                                          {{"userId", "2"}, {"name", "乙"}, {"title", "t"}, {"lv", 1}}}}})));
  service->startGetFollowingForQuestion(0, 20);
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(caller->calls[0].what, "help ok");
  ASSERT_EQ(caller->users.size(), 1u);
  EXPECT_EQ(caller->users[0]->headURL, "");
  EXPECT_TRUE(caller->users[0]->relation->isFollowing);

  server.route("GET", "/mobile/askFollowing4Help.json", Reply::json(envelope(1, {{"userRelationShips", Value::array()}})));
  service->startGetFollowingForQuestion(20, 20);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(caller->calls[1].what, "help fail");
  EXPECT_EQ(caller->calls[1].code, 1);
  EXPECT_EQ(caller->calls[1].offset, 20);
}

TEST_F(RelationServiceOverLoopback, OlderAddressBookFriendsWithoutAListStillSucceed) {
  const std::vector<std::shared_ptr<Contacts>> contacts = {Contacts::contactsWithName("张三", "13800000001"),
                                                           Contacts::contactsWithName("李四", "13800000002")};
  server.route("POST", "/mobile/getPhoneBookFriend.json",
               Reply::json(envelope(0, {{"phoneBookFriend",
                                         {{{"userId", "9"}, {"userName", "n"}, {"picUrl", "p"}, {"following", 0},
                                           {"phoneNumber", 13800000002LL}}}}})));
  service->startGetAddressBookFriends(contacts);
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(caller->calls[0].what, "friends ok");
  ASSERT_EQ(caller->users.size(), 1u);
  EXPECT_EQ(caller->users[0]->contactsMsg, contacts[1]);
  EXPECT_EQ(server.requestsTo("/mobile/getPhoneBookFriend.json").at(0).formField("phoneNumbers"),
            "13800000001,13800000002");

  server.route("POST", "/mobile/getPhoneBookFriend.json", Reply::json(envelope(0)));
  service->startGetAddressBookFriends(contacts);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(caller->calls[1].what, "friends ok");
  EXPECT_TRUE(caller->users.empty());

  server.route("POST", "/mobile/getPhoneBookFriend.json", Reply::text("{"));
  service->startGetAddressBookFriends(contacts);
  ASSERT_TRUE(waitForCalls(3));
  EXPECT_EQ(caller->calls[2].what, "friends fail");
  EXPECT_EQ(caller->calls[2].code, -2049);
}

TEST_F(RelationServiceOverLoopback, OlderInvitationSucceedsOnlyOnCodeZero) {
  const std::vector<std::shared_ptr<Contacts>> contacts = {Contacts::contactsWithName("张三", "1"),
                                                           Contacts::contactsWithName("李四", "2")};
  server.route("POST", "/mobile/invitePhoneBoolFriend.json", std::vector<Reply>{Reply::json(envelope(0)), Reply::json(envelope(1))});
  service->startInviteAddressBookFriends(contacts);
  ASSERT_TRUE(waitForCalls(1));
  service->startInviteAddressBookFriends(contacts);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(caller->calls[0].what, "invite ok");
  EXPECT_EQ(caller->calls[1].what, "invite fail");
  EXPECT_EQ(caller->calls[1].code, 1);
  const auto sent = server.requestsTo("/mobile/invitePhoneBoolFriend.json").at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.formField("phoneNumbers"), "1,2");
  EXPECT_EQ(sent.formField("remarkses"), "张三,李四");
}

TEST_F(RelationServiceOverLoopback, CancelledFollowReportsNothingAndChangesNothing) {
  Reply slow = Reply::json(envelope(0));
  slow.delaySeconds = 1;
  server.route("GET", "/mobile/followingUser.json", std::vector<Reply>{slow, Reply::json(envelope(-1))});
  auto first = userFollowed(false);
  service->startFollowUser(first);
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  service->cancelFollowUser();
  auto second = userFollowed(false);
  service->startFollowUser(second);
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(caller->calls.size(), 1u);
  EXPECT_EQ(caller->calls[0].user, second);
  EXPECT_FALSE(first->relation->isFollowing);
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
}

}  // namespace
}  // namespace kelvo
