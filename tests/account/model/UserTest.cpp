#include "account/model/User.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/model/Contacts.h"
#include "account/model/StarData.h"
#include "account/model/UserGrade.h"
#include "account/model/UserMoney.h"
#include "account/model/UserRelation.h"
#include "account/model/UserReminding.h"
#include "account/model/UserStatus.h"
#include "account/model/UserTask.h"
#include "foundation/json/JsonDeserializer.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

TEST(User, ANewUserHasOnlyItsLocalStatus) {
  User user;
  EXPECT_NE(user.status, nullptr);
  EXPECT_FALSE(user.status->isFirstEnterUserCenter);
  EXPECT_EQ(user.grade, nullptr);
  EXPECT_EQ(user.money, nullptr);
  EXPECT_EQ(user.relation, nullptr);
  EXPECT_EQ(user.rank, nullptr);
  EXPECT_EQ(user.userTask, nullptr);
  EXPECT_EQ(user.reminding, nullptr);
  EXPECT_FALSE(user.expireTime.has_value());
}

TEST(User, UsernameIsStoredWithEntitiesDecodedOnce) {
  User user;
  user.setUsername("Tom &amp; Jerry &#20320;");
  EXPECT_EQ(user.username(), "Tom & Jerry 你");

  // Storing the name already held does not decode it a second time.
  user.setUsername("A &amp;amp; B");
  EXPECT_EQ(user.username(), "A &amp; B");
  user.setUsername(user.username());
  EXPECT_EQ(user.username(), "A &amp; B");

  user.setUsername("");
  EXPECT_EQ(user.username(), "");
}

TEST(User, AccountNumberAndExpiryComeFromNumbers) {
  User user;
  user.setTalletNumber(1234567890123);
  EXPECT_EQ(user.talletId, "1234567890123");

  user.setExpireTimestamp(1700000000123);
  ASSERT_TRUE(user.expireTime.has_value());
  EXPECT_DOUBLE_EQ(*user.expireTime, 1700000000.123);
}

TEST(User, TheMapperTurnsAMyUserReplyIntoTheUserAndItsParts) {
  User::registerClass();
  const Value reply = Value::parse(R"({"result": {"resultCode": {"code": 0}, "value": {
      "uId": "20817", "uName": "&lt;小明&gt;", "upicUrl": "http://img.example/a.jpg", "talletId": 90012345678,
      "level": 3, "exp": 57, "title": "学霸", "starType": 2, "starTypeNW": 5, "isStar": 1, "vip": true,
      "daAnNums": 12, "adoptedDaAnNum": 4, "youJieNum": 2, "qiPaoId": 7, "phoneNumber": 13800138000,
      "wenTiNums": 9, "zanNum": 31, "sex": 1, "expireTime": 1700000000500, "collectNum": 6, "eChatNum": 3,
      "followedCount": 8, "followingCount": 11, "pibbet": 120, "shollo": 15,
      "taskNum": 5, "finishedTaskNum": 2, "todayDpBeZanNum": 4, "lvlupRemind": 1, "hasLvlupRemindNote": true,
      "star": [{"id": 1, "value": 30}, {"id": 2, "value": 8}]}}})");
  auto user = std::make_shared<User>();

  JsonDeserializer::shareDeserializer()->deserialize(reply, "getMyUserDetail",
                                                    JsonMappedValue::dictionary({{"user", user}}));

  EXPECT_EQ(user->userId, "20817");
  EXPECT_EQ(user->username(), "<小明>");
  EXPECT_EQ(user->talletId, "90012345678");
  EXPECT_EQ(user->headURL, "http://img.example/a.jpg");
  EXPECT_EQ(user->masterType, 2);
  EXPECT_EQ(user->masterTypeNW, 5);
  EXPECT_TRUE(user->isMaster);
  EXPECT_TRUE(user->isVip);
  EXPECT_EQ(user->answerNum, 12);
  EXPECT_EQ(user->bubbleId, 7);
  ASSERT_TRUE(user->expireTime.has_value());
  EXPECT_DOUBLE_EQ(*user->expireTime, 1700000000.5);
  ASSERT_NE(user->grade, nullptr);
  EXPECT_EQ(user->grade->level(), 3);
  EXPECT_EQ(user->grade->currentExp, 57);
  EXPECT_GT(user->grade->maxExp, 0);  // the bundled table applied
  ASSERT_NE(user->contactsMsg, nullptr);
  EXPECT_EQ(user->contactsMsg->phone, "13800138000");
  ASSERT_NE(user->money, nullptr);
  EXPECT_EQ(user->money->pibbetNum, 120);
  EXPECT_EQ(user->money->sholloNum, 15);
  ASSERT_NE(user->relation, nullptr);
  EXPECT_EQ(user->relation->followedNum, 8);
  EXPECT_EQ(user->relation->followingNum, 11);
  ASSERT_NE(user->userTask, nullptr);
  EXPECT_EQ(user->userTask->finishTaskNumber, 2);
  ASSERT_NE(user->reminding, nullptr);
  EXPECT_EQ(user->reminding->dailySupportedCount, 4u);
  EXPECT_TRUE(user->reminding->hasNote);
  ASSERT_EQ(user->userMasterInfos.size(), 2u);
  EXPECT_EQ(user->userMasterInfos[1]->valueId, 2);
  EXPECT_EQ(user->userMasterInfos[1]->value, 8);
  EXPECT_NE(user->status, nullptr);
}

TEST(User, AnExpiryThatIsNotANumberChangesNothing) {
  User::registerClass();
  User user;
  user.setExpireTimestamp(1700000000000);
  for (const Value& bad : {Value(), Value("soon"), Value::object()}) {
    ClassRegistry::setValueForKey(user, "expireTimestamp", bad);
    ASSERT_TRUE(user.expireTime.has_value());
    EXPECT_DOUBLE_EQ(*user.expireTime, 1700000000.0);
  }
}

}  // namespace
}  // namespace kelvo
