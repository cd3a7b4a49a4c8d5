// My user's detail, another user's detail and my extra profile end to end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/login/GetUserDetailService.h"
#include "account/login/UserInfoProvider.h"
#include "account/model/Location.h"
#include "account/model/School.h"
#include "account/model/User.h"
#include "account/model/UserGrade.h"
#include "account/model/UserRank.h"
#include "account/model/UserRelation.h"
#include "account/model/UserExInfo.h"
#include "account/model/UserMoney.h"
#include "account/session/SessionOverLoopback.h"
#include "account/session/UserCenter.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"

namespace kelvo {
namespace {

using testing::Reply;

class GetUserDetailOverLoopback : public testing::SessionOverLoopback {
 protected:
  std::shared_ptr<GetUserDetailService> service = GetUserDetailService::getInstance();
  std::shared_ptr<int> caller = std::make_shared<int>(0);

  std::shared_ptr<ServiceResultObject> fetchMyUser(const std::shared_ptr<User>& user) {
    std::shared_ptr<ServiceResultObject> outcome;
    service->startGetMyUserDetail(
        user, caller,
        [&](const std::shared_ptr<User>&, const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });
    EXPECT_TRUE(waitFor([&] { return outcome != nullptr; }));
    return outcome;
  }
  static std::optional<std::string> cached(const std::string& userId) {
    return DataManager::getInstance()->fileCacheManager()->jsonWithUrl(UserInfoProvider::urlKeyOfMyUserInfo(userId));
  }
};

TEST_F(GetUserDetailOverLoopback, ASuccessfulFetchFillsMyUserAndKeepsTheReplyForTheNextLaunch) {
  WeiboManager::sharedManager()->saveAccount(WeiboAccount::weiboAccountWithType(WeiboAccount::kTencentWeibo, "tc"));
  Value reply = myInfo();
  reply["result"]["value"]["txBindingAccount"] = "";
  routeMyInfo(reply);
  auto user = std::make_shared<User>();

  ASSERT_TRUE(fetchMyUser(user)->success());

  EXPECT_EQ(user->userId, kUserId);
  EXPECT_EQ(user->username(), "小明");
  auto text = cached(kUserId);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(Value::parse(*text), reply);
  // An empty account in the reply leaves the saved one alone.
  ASSERT_NE(WeiboManager::sharedManager()->tcAccount(), nullptr);
  EXPECT_EQ(WeiboManager::sharedManager()->tcAccount()->weiboAccount, "tc");
  EXPECT_EQ(WeiboManager::sharedManager()->sinaAccount()->weiboAccount, "sina-1");
}

TEST_F(GetUserDetailOverLoopback, WithoutAGivenUserTheSessionsMyUserIsFilled) {
  routeLogin();
  routeMyInfo();
  std::shared_ptr<ServiceResultObject> login;
  UserCenter::myUserCenter()->login(kAccount, kDigest, [&](const std::shared_ptr<ServiceResultObject>& r) { login = r; });
  ASSERT_TRUE(waitFor([&] { return login != nullptr; }));
  ASSERT_TRUE(login->success());
  routeMyInfo(myInfo(kUserId, 88));

  std::shared_ptr<User> filled;
  std::shared_ptr<ServiceResultObject> outcome;
  service->startGetMyUserDetail(caller, [&](const std::shared_ptr<User>& user,
                                            const std::shared_ptr<ServiceResultObject>& r) {
    filled = user;
    outcome = r;
  });
  ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
  ASSERT_TRUE(outcome->success());
  EXPECT_EQ(filled, UserCenter::myUserCenter()->myUser());
  EXPECT_EQ(filled->money->pibbetNum, 88);
}

TEST_F(GetUserDetailOverLoopback, AFailedFetchLeavesTheUserAndTheCacheAsTheyWere) {
  UserInfoProvider::saveMyUserInfo("{\"kept\": 1}", kUserId);
  routeMyInfo(envelope(-4, {{"uId", kUserId}, {"uName", "other"}}));
  auto user = std::make_shared<User>();
  user->userId = kUserId;
  user->setUsername("before");

  EXPECT_EQ(fetchMyUser(user)->code, -4);

  EXPECT_EQ(user->username(), "before");
  EXPECT_EQ(cached(kUserId), "{\"kept\": 1}");
}

TEST_F(GetUserDetailOverLoopback, AnotherUsersDetailIsAskedByIdAndMappedIntoThatUser) {
  server.route("GET", "/mobile/oneinfo.json", Reply::json(otherUserDetail("555")));
  auto user = std::make_shared<User>();
  user->userId = "555";
  std::shared_ptr<ServiceResultObject> outcome;
  service->startGetOtherUserDetail(user, caller,
                                   [&](const std::shared_ptr<User>& u, const std::shared_ptr<ServiceResultObject>& r) {
                                     EXPECT_EQ(u, user);
                                     outcome = r;
                                   });
  ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
  ASSERT_TRUE(outcome->success());
  const auto sent = server.requestsTo("/mobile/oneinfo.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("userIdString"), "555");
  EXPECT_EQ(user->username(), "小李");
  EXPECT_EQ(user->type, 1);
  EXPECT_EQ(user->answerNum, 30);
  EXPECT_EQ(user->adoptedAnswerNum, 12);
  EXPECT_EQ(user->goodAnswerNum, 4);
  EXPECT_EQ(user->zanNum, 88);
  EXPECT_EQ(user->masterType, 2);
  ASSERT_NE(user->grade, nullptr);
  EXPECT_EQ(user->grade->level(), 4);
  ASSERT_NE(user->relation, nullptr);
  EXPECT_TRUE(user->relation->isFollowing);
  EXPECT_FALSE(user->relation->isFollowed);
}

// A user opened from a leaderboard is the board's own entry: his profile
// carries no score, so the place and score he came with stay his.
TEST_F(GetUserDetailOverLoopback, AnotherUsersDetailKeepsTheLeaderboardPlaceHeCameWith) {
  server.route("GET", "/mobile/oneinfo.json", Reply::json(otherUserDetail("555")));
  auto user = std::make_shared<User>();
  user->userId = "555";
  user->rank = std::make_shared<UserRank>();
  user->rank->score = 2000;
  user->rank->position = 1;
  const auto entry = user->rank;
  std::shared_ptr<ServiceResultObject> outcome;
  service->startGetOtherUserDetail(
      user, caller, [&](const std::shared_ptr<User>&, const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });
  ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
  ASSERT_TRUE(outcome->success());
  EXPECT_EQ(user->username(), "小李") << "the profile was mapped";
  EXPECT_EQ(user->rank, entry);
  EXPECT_EQ(user->rank->score, 2000);
  EXPECT_EQ(user->rank->position, 1);
}

TEST_F(GetUserDetailOverLoopback, MyExtraProfileFillsSignatureSchoolAndRegion) {
  server.route("GET", "/mobile/myExInfo.json", Reply::json(myExInfo()));
  auto user = std::make_shared<User>();
  std::shared_ptr<ServiceResultObject> outcome;
  service->startGetUserExInfo(user, caller, [&](const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });
  ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
  ASSERT_TRUE(outcome->success());
  ASSERT_NE(user->exInfo, nullptr);
  EXPECT_EQ(user->exInfo->signature, "加油");
  EXPECT_EQ(user->exInfo->grade, 8);
  ASSERT_NE(user->exInfo->school, nullptr);
  EXPECT_EQ(user->exInfo->school->schoolId, 31);
  EXPECT_EQ(user->exInfo->school->schoolName(), "一中");
  ASSERT_NE(user->exInfo->location, nullptr);
  EXPECT_EQ(user->exInfo->location->provinceName(), "浙江");
  EXPECT_EQ(user->exInfo->location->cityName(), "杭州");
}

}  // namespace
}  // namespace kelvo
