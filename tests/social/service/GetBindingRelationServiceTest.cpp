// Matching Weibo friends with app accounts end to end: the ids sent, which
// friend a relation record binds, and the malformed reply.
#include "social/service/GetBindingRelationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "foundation/service/ServiceResultObject.h"
#include "social/model/SelectSinaFriend.h"
#include "social/model/SinaFriend.h"
#include "social/service/InviteWeiboFriendsService.h"

namespace kelvo {
namespace {

using testing::Reply;
using Friends = GetBindingRelationService::Friends;

// Makes one friend per uid, in order, with duplicates kept and nickname "nick " plus the uid, so
// "u2" gets "nick u2".
Friends friendsWithUids(const std::vector<std::string>& uids) {
  Friends friends;
  for (const auto& uid : uids) {
    auto entry = std::make_shared<SelectSinaFriend>();
    entry->sinaFriend = std::make_shared<SinaFriend>();
    entry->sinaFriend->sinaUid = uid;
    entry->sinaFriend->sinaNickName = "nick " + uid;
    friends.push_back(entry);
  }
  return friends;
}

class GetBindingRelationServiceTest : public testing::SiteOverLoopback {
 protected:
  // Returns nullptr if the wait times out, which is why callers ASSERT_NE on the result. EXPECT is
  // used here because gtest's ASSERT cannot be used in a function that returns a value.
  std::shared_ptr<ServiceResultObject> match(const Friends& friends) {
    std::shared_ptr<ServiceResultObject> outcome;
    GetBindingRelationService::getInstance()->startGetBindingRelation(
        friends, 1, caller, [&](const Friends& given, const std::shared_ptr<ServiceResultObject>& result) {
          // The callback must get the same friends the caller passed; vector equality compares the
          // shared_ptrs element by element.
          EXPECT_EQ(given, friends);
          outcome = result;
        });
    EXPECT_TRUE(waitFor([&] { return outcome != nullptr; }));
    return outcome;
  }

  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(GetBindingRelationServiceTest, PostsTheIdsInOrderAndBindsTheFirstMatchOnly) {
  // "u2" matches a friend, but "nobody" matches none and must be ignored.
  const Value relations = Value::array({
      {{"account", "u2"}, {"userName", "Lin"}, {"userId", "900"}, {"following", 1}},
      {{"account", "nobody"}, {"userName", "Ghost"}, {"userId", "901"}, {"following", 0}},
  });
  server.route("POST", "/mobile/getBindingRelationShips.json",
               Reply::json(envelope(0, {{"bindingRelationShips", relations}})));
  // The second and the fifth friend share the Weibo id.
  const Friends friends = friendsWithUids({"u1", "u2", "u3", "u4", "u2"});
  const auto result = match(friends);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->code, 0);

  const auto sent = server.requestsTo("/mobile/getBindingRelationShips.json");
  ASSERT_EQ(sent.size(), 1u);
  // The ids are joined with commas in list order, and the duplicate "u2" is sent twice.
  EXPECT_EQ(sent[0].formField("bindingAccounts"), "u1,u2,u3,u4,u2");
  EXPECT_EQ(sent[0].formField("bindingType"), "1");

  for (std::size_t i = 0; i < friends.size(); ++i) {
    SCOPED_TRACE(i);
    // Only index 1 is bound, not index 4 with the same uid, so a relation binds just the first
    // friend that matches.
    EXPECT_EQ(friends[i]->sinaFriend->isBinding, i == 1);
    EXPECT_EQ(friends[i]->sinaFriend->user != nullptr, i == 1);
  }
  const auto& user = friends[1]->sinaFriend->user;
  EXPECT_EQ(user->username(), "Lin");
  EXPECT_EQ(user->userId, "900");
  ASSERT_NE(user->relation, nullptr);
  // "following": 1 becomes isFollowing true.
  EXPECT_TRUE(user->relation->isFollowing);
}

TEST_F(GetBindingRelationServiceTest, ACodeZeroReplyWithoutRelationsIsMalformedAndBindsNoOne) {
  struct Row {
    const char* name;
    Value reply;
    std::int64_t code;
  };
  // The first two rows reply with code 0 but carry no usable list, so they are reported as
  // kMalformedReply instead of 0.
  const std::vector<Row> rows = {
      {"no list", envelope(0, {{"other", 1}}), ServiceResultObject::kMalformedReply},
      {"not a list", envelope(0, {{"bindingRelationShips", "u1"}}), ServiceResultObject::kMalformedReply},
      // A refusal keeps the server's code; the list is not read.
      {"refused", envelope(5, {{"bindingRelationShips", Value::array({{{"account", "u1"}}})}}), 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/mobile/getBindingRelationShips.json", Reply::json(row.reply));
    // Fresh friends for each row keep an earlier row's binding from showing up here.
    const Friends friends = friendsWithUids({"u1"});
    const auto result = match(friends);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->code, row.code);
    EXPECT_FALSE(friends[0]->sinaFriend->isBinding);
  }
}

TEST_F(GetBindingRelationServiceTest, AnEmptyListSendsAnEmptyField) {
  server.route("POST", "/mobile/getBindingRelationShips.json",
               Reply::json(envelope(0, {{"bindingRelationShips", Value::array()}})));
  // An empty Friends list still sends bindingAccounts, as an empty string and not as a missing
  // field.
  ASSERT_NE(match({}), nullptr);
  const auto sent = server.requestsTo("/mobile/getBindingRelationShips.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("bindingAccounts"), "");
}

TEST_F(GetBindingRelationServiceTest, InvitingPostsIdsAndNicknamesInTheSameOrder) {
  server.route("POST", "/mobile/inviteFriendsBinding.json", Reply::json(envelope(0)));
  Friends friends = friendsWithUids({"a", "b", "c"});
  // A non-ASCII nickname must arrive intact, as read back by formField.
  friends[1]->sinaFriend->sinaNickName = "小明";
  std::shared_ptr<ServiceResultObject> outcome;
  InviteWeiboFriendsService::getInstance()->startInviteWeiboFriends(
      friends, 1, caller, [&](const std::shared_ptr<ServiceResultObject>& result) { outcome = result; });
  ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
  const auto sent = server.requestsTo("/mobile/inviteFriendsBinding.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("bindingAccounts"), "a,b,c");
  // Nicknames line up with the ids by position, so "b" pairs with "小明".
  EXPECT_EQ(sent[0].formField("remarkses"), "nick a,小明,nick c");
  EXPECT_EQ(sent[0].formField("bindingType"), "1");
}

}  // namespace
}  // namespace kelvo
