// The my-user decoders: the cache key, the cached-text rebuild and the
// key-path decoder's required keys and defaults.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/login/UserInfoProvider.h"
#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "foundation/app/AppDataProvider.h"
#include "messages/model/MessageCnt.h"
#include "platform/foundation/Json.h"
#include "platform/net/ServerConfig.h"
#include "social/WeiboManager.h"

namespace kelvo {
namespace {

Value fullReply() {
  return {{"result",
           {{"resultCode", {{"code", 0}}},
            {"value",
             {{"uId", "7"},
              {"uName", "a&amp;b"},
              {"title", "t"},
              {"level", 2},
              {"exp", 5},
              {"answerRank", 1},
              {"supportRank", 1},
              {"followedCount", 3},
              {"followingCount", 4},
              {"pibbet", 20},
              {"shollo", 2},
              {"talletId", 9001},
              {"wenTiNums", 1},
              {"youJieNum", 1},
              {"adoptedDaAnNum", 1},
              {"daAnNums", 1},
              {"zanNum", 1},
              {"phoneNumber", 13800138000LL},
              {"xlBindingAccount", ""},
              {"remindCountMap", {{"1", 4}, {"3", 2}, {"8", 1}}}}}}}};
}

TEST(UserInfoProvider, TheCacheKeyHoldsTheMyInfoUrlTheBuildAndTheUser) {
  ServerConfig::shared()->setSiteURL("http://site.example");
  EXPECT_EQ(UserInfoProvider::urlKeyOfMyUserInfo(""), "");
  EXPECT_EQ(UserInfoProvider::urlKeyOfMyUserInfo("42"),
            "http://site.example/mobile/myinfo.json_v" +
                std::to_string(AppDataProvider::getInstance()->getVersionCode()) + "_42");
  ServerConfig::shared()->setSiteURL(std::nullopt);
}

TEST(UserInfoProvider, AReplyMissingARequiredKeyChangesNothing) {
  for (const char* key : {"answerRank", "uId", "talletId", "title"}) {
    SCOPED_TRACE(key);
    Value reply = fullReply();
    reply["result"]["value"].erase(key);
    User user;
    user.userId = "old";
    EXPECT_FALSE(UserInfoProvider::generateMyUserInfo(reply, user));
    EXPECT_EQ(user.userId, "old");
    EXPECT_EQ(user.money, nullptr);
  }
}

TEST(UserInfoProvider, OptionalKeysDecodeToTheirDefaults) {
  User user;
  user.expireTime = 5.0;
  ASSERT_TRUE(UserInfoProvider::generateMyUserInfo(fullReply(), user));
  EXPECT_EQ(user.userId, "7");
  EXPECT_EQ(user.username(), "a&b");
  EXPECT_EQ(user.talletId, "9001");
  EXPECT_EQ(user.money->pibbetNum, 20);
  EXPECT_EQ(user.sexType, 0);
  EXPECT_FALSE(user.isMaster);
  EXPECT_FALSE(user.isVip);
  EXPECT_EQ(user.bubbleId, 0);
  EXPECT_EQ(user.expireTime, 5.0);
  // An empty Sina account is still an account for this decoder; a missing
  // Tencent one clears it.
  ASSERT_NE(WeiboManager::sharedManager()->sinaAccount(), nullptr);
  EXPECT_EQ(WeiboManager::sharedManager()->tcAccount(), nullptr);
}

// Whether the user took an invitation code is the server's to say; a reply
// that does not say leaves what the launch knows, so the home's form is
// offered once and not again after it was used.
TEST(UserInfoProvider, TheInvitationTakenComesFromTheReplyOrStaysAsItWas) {
  struct Case {
    const char* name;
    std::optional<int> sent;
    bool before;
    bool after;
  };
  for (const Case& c : {Case{"taken", 1, false, true}, Case{"not taken", 0, true, false},
                        Case{"unsaid, known taken", std::nullopt, true, true},
                        Case{"unsaid, not known", std::nullopt, false, false}}) {
    SCOPED_TRACE(c.name);
    Value reply = fullReply();
    if (c.sent) reply["result"]["value"]["isInvited"] = *c.sent;
    User decoded;
    decoded.isInvited = c.before;
    ASSERT_TRUE(UserInfoProvider::generateMyUserInfo(reply, decoded));
    EXPECT_EQ(decoded.isInvited, c.after);
    // The cached reply a launch restores the user from says the same.
    auto restored = UserInfoProvider::createMyUserWithCache(reply.dump(), std::string("9001"));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->isInvited, c.sent.value_or(0) == 1);
  }
}

TEST(UserInfoProvider, CachedTextThatDoesNotParseGivesTheBareAccount) {
  auto user = UserInfoProvider::createMyUserWithCache(std::string("{\"result\":"), std::string("9001"));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->talletId, "9001");
  EXPECT_EQ(user->userId, "");
  EXPECT_EQ(UserInfoProvider::createMyUserWithCache(std::nullopt, std::string("9001")), nullptr);
  EXPECT_EQ(UserInfoProvider::createMyUserWithCache(std::string("{}"), std::nullopt), nullptr);
}

TEST(UserInfoProvider, MessageCountsReadTheirModulesAndDefaultToZero) {
  MessageCnt count;
  count.bestMsgCnt = 9;
  UserInfoProvider::generateMessageCount(fullReply(), count);
  EXPECT_EQ(count.questionMsgCnt, 4);
  EXPECT_EQ(count.systemMsgCnt, 2);
  EXPECT_EQ(count.discussMsgCnt, 0);
  EXPECT_EQ(count.communityMsgCnt, 1);
  EXPECT_EQ(count.bestMsgCnt, 0);
}

}  // namespace
}  // namespace kelvo
