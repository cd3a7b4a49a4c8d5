// The older user facade's user information operations end to end: my user,
// other users' profiles (with their answers), my extra profile, my expert
// information and the level configurations, the nickname change and the
// reminder counts; each reply decoded and handed to its delegate, the user
// objects untouched on failure.
#include "account/user/UserService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/login/UserInfoProvider.h"
#include "account/master/Master.h"
#include "account/master/MasterConfig.h"
#include "account/model/Location.h"
#include "account/model/School.h"
#include "account/model/StarData.h"
#include "account/model/User.h"
#include "account/model/UserExInfo.h"
#include "account/model/UserGrade.h"
#include "account/model/UserRank.h"
#include "account/model/UserRelation.h"
#include "account/session/UserCenter.h"
#include "account/user/UserServiceTestSupport.h"
#include "capture/model/AudioSource.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "messages/model/MessageCnt.h"
#include "qa/model/Praise.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"

namespace kelvo {
namespace {

using testing::Reply;
using Values = std::map<std::string, std::string>;

class UserServiceInfoTest : public testing::UserServiceOverLoopback {
 protected:
  static std::shared_ptr<User> userWithId(const std::string& id) {
    auto user = std::make_shared<User>();
    user->userId = id;
    user->setUsername("before");
    return user;
  }

  static Value otherUser(const std::string& id = "77") {
    return {{"uId", id},          {"level", 4},       {"exp", 99}, {"upicUrl", "http://img/u.jpg"},
            {"uName", "小李"},    {"answerRank", 3},  {"supportRank", 5}, {"title", "新星"},
            {"starType", 2}};
  }

  static Value otherUserNew(Value answers, const std::string& id = "77") {
    return otherUserDetail(id, std::move(answers));
  }

  // A whole answer entry; callers take parts away.
  static Value answer(long long id, long long grade = 2, long long course = 4) {
    return {{"aId", id},        {"content", "答案"},   {"imgUrl", "http://img/a.jpg"}, {"vioceUrl", ""},
            {"submitTimeString", "2023-11-15 10:00"},  {"zanNum", 6},     {"isGoodAnswer", 1},
            {"qId", "q" + std::to_string(id)},         {"qContent", "问题"}, {"qImgUrl", "http://img/q.jpg"},
            {"grade", grade},   {"course", course}};
  }

  void logInThroughTheSession() {
    routeLogin();
    routeMyInfo();
    bool done = false;
    UserCenter::myUserCenter()->login(kAccount, kDigest, [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(UserCenter::myUserCenter()->isLoggedIn());
    server.clearRecords();
  }
};

TEST_F(UserServiceInfoTest, MyUserRequestsSendNothingWhileLoggedOut) {
  service->startGetMyUserInfo();
  service->startGetUserInfoMessageCnt();
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
}

TEST_F(UserServiceInfoTest, MyUserIsFilledInPlaceAnnouncedAndCached) {
  logInThroughTheSession();
  auto me = UserCenter::myUserCenter()->myUser();
  NotificationLog log({UserCenter::kFansQuestionReadStateDidUpdateNotification});
  const auto* call = callWith("GET", "/mobile/myinfo.json", Reply::json(fullMyInfo()), [&] { service->startGetMyUserInfo(); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "my user ok");
  EXPECT_EQ(caller->user, me);
  EXPECT_EQ(me->title, "学霸");
  EXPECT_EQ(log.posted.size(), 1u);
  const auto cached =
      DataManager::getInstance()->fileCacheManager()->jsonWithUrl(UserInfoProvider::urlKeyOfMyUserInfo(kUserId));
  ASSERT_TRUE(cached.has_value());
  EXPECT_NE(cached->find("学霸"), std::string::npos);
  auto restored = service->getMyUserInfoCacheWithTallet(kAccount, kUserId);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->userId, kUserId);
  EXPECT_EQ(service->getMyUserInfoCacheWithTallet(kAccount, ""), nullptr);
}

TEST_F(UserServiceInfoTest, MyUserFailuresLeaveMyUserAsItWas) {
  logInThroughTheSession();
  auto me = UserCenter::myUserCenter()->myUser();
  const std::string nameBefore = me->username();
  Value noTitle = fullMyInfo();
  noTitle["result"]["value"].erase("title");
  noTitle["result"]["value"]["uName"] = "changed";
  for (const auto& [name, body, code] : std::vector<std::tuple<const char*, Value, long long>>{
           {"code one", envelope(1), 1}, {"title missing", noTitle, -2049}}) {
    SCOPED_TRACE(name);
    const auto* call = callWith("GET", "/mobile/myinfo.json", Reply::json(body), [&] { service->startGetMyUserInfo(); });
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->what, "my user fail");
    EXPECT_EQ(call->code, code);
    EXPECT_EQ(me->username(), nameBefore);
  }
}

TEST_F(UserServiceInfoTest, MyUserWithCountsReadsTheReminderModules) {
  logInThroughTheSession();
  const auto* call =
      callWith("GET", "/mobile/myinfo.json", Reply::json(fullMyInfo()), [&] { service->startGetUserInfoMessageCnt(); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "counts user ok");
  EXPECT_EQ(caller->counts->questionMsgCnt, 4);
  EXPECT_EQ(caller->counts->systemMsgCnt, 2);
  EXPECT_EQ(caller->counts->communityMsgCnt, 1);

  const auto* failed =
      callWith("GET", "/mobile/myinfo.json", Reply::json(envelope(0)), [&] { service->startGetUserInfoMessageCnt(); });
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->what, "counts user fail");
  EXPECT_EQ(failed->code, -2049);
}

TEST_F(UserServiceInfoTest, OtherUserIsAskedByIdAndFilledInPlace) {
  auto user = userWithId("77");
  const auto* call = callWith("GET", "/mobile/oneinfo.json", Reply::json(envelope(0, otherUser())),
                              [&] { service->startGetOtherUserInfo(user); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "other ok");
  EXPECT_EQ(valuesOf(server.requestsTo("/mobile/oneinfo.json").at(0)), (Values{{"uid", "77"}}));
  EXPECT_EQ(caller->user, user);
  EXPECT_EQ(user->username(), "小李");
  ASSERT_NE(user->grade, nullptr);
  EXPECT_EQ(user->grade->level(), 4);
  EXPECT_EQ(user->grade->currentExp, 99);
  EXPECT_EQ(user->headURL, "http://img/u.jpg");
  EXPECT_EQ(user->title, "新星");
  EXPECT_NE(user->rank, nullptr);
  EXPECT_EQ(user->masterType, 2);
}

TEST_F(UserServiceInfoTest, OtherUserFailuresLeaveTheUserAsItWas) {
  struct Row {
    const char* name;
    Value body;
    long long code;
  };
  auto without = [](const char* key) {
    Value value = otherUser();
    value.erase(key);
    value["uName"] = "changed";
    return envelope(0, value);
  };
  const std::vector<Row> rows = {
      {"answer rank missing", without("answerRank"), -2049},
      {"title missing", without("title"), -2049},
      {"another user", envelope(0, otherUser("78")), -2048},
      {"code one", envelope(1, otherUser()), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto user = userWithId("77");
    const auto* call = callWith("GET", "/mobile/oneinfo.json", Reply::json(row.body),
                                [&] { service->startGetOtherUserInfo(user); });
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->what, "other fail");
    EXPECT_EQ(call->code, row.code);
    EXPECT_EQ(user->username(), "before");
    EXPECT_EQ(user->grade, nullptr);
  }
}

TEST_F(UserServiceInfoTest, OtherUserWithAnswersFillsTheUserAndItsRelation) {
  auto user = userWithId("77");
  const auto* call = callWith("GET", "/mobile/oneinfo.json", Reply::json(otherUserNew(Value::array())),
                              [&] { service->startGetOtherUserNewInfo(user); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "other new ok");
  EXPECT_EQ(valuesOf(server.requestsTo("/mobile/oneinfo.json").at(0)), (Values{{"userIdString", "77"}}));
  EXPECT_EQ(caller->user, user);
  EXPECT_EQ(user->type, 1);
  EXPECT_EQ(user->answerNum, 30);
  EXPECT_EQ(user->adoptedAnswerNum, 12);
  EXPECT_EQ(user->goodAnswerNum, 4);
  EXPECT_EQ(user->zanNum, 88);
  ASSERT_NE(user->relation, nullptr);
  EXPECT_TRUE(user->relation->isFollowing);
  EXPECT_FALSE(user->relation->isFollowed);
  EXPECT_TRUE(caller->answers.empty());
}

TEST_F(UserServiceInfoTest, OtherUserAnswersKeepWholeEntriesInReplyOrder) {
  Value noAnswerContent = answer(2);
  noAnswerContent.erase("content");
  noAnswerContent.erase("imgUrl");
  Value onlyPictures = answer(3);
  onlyPictures.erase("content");
  onlyPictures.erase("qContent");
  onlyPictures["vioceUrl"] = "http://voice/3.mp3";
  Value noQuestionId = answer(4);
  noQuestionId.erase("qId");
  Value courseIdAsText = answer(9);
  courseIdAsText["course"] = "4";
  const Value answers = {answer(1),
                         noAnswerContent,
                         onlyPictures,
                         noQuestionId,
                         answer(5, 1, 4),  // the primary grade has three courses
                         answer(6, 0, 1),  // grade 0
                         answer(7, 8, 1),  // a grade past the catalogue: no subject
                         "not an entry",
                         courseIdAsText,
                         answer(8, 2, 0)};  // course 0
  auto user = userWithId("77");
  const auto* call = callWith("GET", "/mobile/oneinfo.json", Reply::json(otherUserNew(answers)),
                              [&] { service->startGetOtherUserNewInfo(user); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "other new ok");

  std::vector<std::int64_t> ids;
  for (const auto& kept : caller->answers) ids.push_back(kept->answerId);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 3}));
  ASSERT_EQ(caller->answers.size(), 2u);

  const auto& first = *caller->answers[0];
  EXPECT_EQ(first.latelyTime, "2023-11-15 10:00");
  EXPECT_EQ(first.content->text, "答案");
  EXPECT_EQ(first.content->photoURL, "http://img/a.jpg");
  EXPECT_EQ(first.content->audio, nullptr);  // an empty voice address
  // "zanNum" counts praises, not discussion entries.
  ASSERT_NE(first.praise, nullptr);
  EXPECT_EQ(first.praise->praiseCnt, 6);
  EXPECT_EQ(first.totalZwCnt, 0);
  EXPECT_TRUE(first.isGoodAnswer);
  EXPECT_EQ(first.question->questionId, "q1");
  ASSERT_NE(first.question->subject, nullptr);
  EXPECT_EQ(first.question->subject->gradeName, "初一");
  EXPECT_EQ(first.question->subject->courseName, "物理");

  const auto& pictures = *caller->answers[1];
  EXPECT_EQ(pictures.content->text, "");
  EXPECT_EQ(pictures.question->content->text, "");
  EXPECT_EQ(pictures.question->content->photoURL, "http://img/q.jpg");
  ASSERT_NE(pictures.content->audio, nullptr);
  EXPECT_EQ(pictures.content->audio->netURL(), "http://voice/3.mp3");
}

TEST_F(UserServiceInfoTest, OtherUserWithAnswersFailuresLeaveTheUserAsItWas) {
  struct Row {
    const char* name;
    Value body;
    long long code;
  };
  Value noFollowed = otherUserNew({answer(1)});
  noFollowed["result"]["value"].erase("followed");
  Value typeAsText = otherUserNew({answer(1)});
  typeAsText["result"]["value"]["uType"] = "1";
  const std::vector<Row> rows = {
      {"followed missing", noFollowed, -2049},
      {"type as text", typeAsText, -2049},
      {"value not an object", envelope(0, "oops"), -2049},
      {"another user", otherUserNew({answer(1)}, "78"), -2048},
      {"code one", [] {
         Value body = otherUserNew({answer(1)});
         body["result"]["resultCode"]["code"] = 1;
         return body;
       }(), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto user = userWithId("77");
    const auto* call = callWith("GET", "/mobile/oneinfo.json", Reply::json(row.body),
                                [&] { service->startGetOtherUserNewInfo(user); });
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->what, "other new fail");
    EXPECT_EQ(call->code, row.code);
    EXPECT_EQ(user->username(), "before");
    EXPECT_EQ(user->relation, nullptr);
  }
}

TEST_F(UserServiceInfoTest, ExtraProfileFillsSchoolAndRegionByTheNamesGiven) {
  auto user = userWithId("77");
  const auto* call = callWith("GET", "/mobile/myExInfo.json", Reply::json(myExInfo()),
                              [&] { service->startGetUserExInfo(user); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "ex ok");
  EXPECT_TRUE(server.requestsTo("/mobile/myExInfo.json").at(0).queryParams.empty());
  ASSERT_NE(user->exInfo, nullptr);
  EXPECT_EQ(user->exInfo->signature, "加油");
  EXPECT_EQ(user->exInfo->grade, 8);
  EXPECT_EQ(user->exInfo->school->schoolId, 31);
  EXPECT_EQ(user->exInfo->school->schoolName(), "一中");
  const Location& location = *user->exInfo->location;
  EXPECT_EQ(location.provinceId, 11);
  EXPECT_EQ(location.provinceName(), "浙江");
  EXPECT_EQ(location.cityId, 0);  // an id missing beside its name
  EXPECT_EQ(location.cityName(), "杭州");
  // No area name: the area id is not taken.
  EXPECT_EQ(location.areaId, 0);

  auto bare = userWithId("78");
  callWith("GET", "/mobile/myExInfo.json", Reply::json(envelope(0)), [&] { service->startGetUserExInfo(bare); });
  ASSERT_NE(bare->exInfo, nullptr);
  EXPECT_NE(bare->exInfo->school, nullptr);
  EXPECT_NE(bare->exInfo->location, nullptr);

  auto untouched = userWithId("79");
  Value codeOne = myExInfo();
  codeOne["result"]["resultCode"]["code"] = 1;
  const auto* failed = callWith("GET", "/mobile/myExInfo.json", Reply::json(codeOne),
                                [&] { service->startGetUserExInfo(untouched); });
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->what, "ex fail");
  EXPECT_EQ(untouched->exInfo, nullptr);
}

TEST_F(UserServiceInfoTest, ExpertInformationOfAnExpert) {
  const Value info = {{"isStar", 1},       {"starTypeNW", 3}, {"copperNum", 1}, {"silverNum", 2},
                      {"goldNum", 3},      {"expireTime", 86400000LL},
                      // A star without a value, or with one no integer holds, is left out.
                      {"star",
                       {{{"id", 1}, {"value", 40}},
                        {{"id", 2}},
                        {{"id", 4}, {"value", 1e300}},
                        {{"id", -1e19}, {"value", 5}},
                        {{"id", 3}, {"value", 7}}}}};
  const auto* call = callWith("GET", "/mobile/starInfo.json", Reply::json(envelope(0, {{"starInfoMm", info}, {"starType", 2}})),
                              [&] { service->startGetMyMasterInfo(); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "master ok");
  const Master& master = *caller->master;
  EXPECT_TRUE(master.isMaster);
  EXPECT_EQ(master.type, 3);
  EXPECT_EQ(master.nowType, 2);
  EXPECT_EQ(master.copperNum, 1);
  EXPECT_EQ(master.sliverNum, 2);
  EXPECT_EQ(master.goldNum, 3);
  ASSERT_TRUE(master.expireTime.has_value());
  EXPECT_DOUBLE_EQ(*master.expireTime, 86400);  // 1970-01-02 00:00:00 UTC
  ASSERT_EQ(master.starData.size(), 2u);
  EXPECT_EQ(master.starData[0]->valueId, 1);
  EXPECT_EQ(master.starData[0]->value, 40);
  EXPECT_EQ(master.starData[1]->valueId, 3);
}

TEST_F(UserServiceInfoTest, ExpertInformationFailures) {
  struct Row {
    const char* name;
    Value body;
    long long code;
  };
  const std::vector<Row> rows = {
      {"not an expert without a star list", envelope(0, {{"starInfoMm", {{"isStar", 0}}}}), -2049},
      {"no expert flag", envelope(0, {{"starInfoMm", {{"star", Value::array()}}}}), -2049},
      {"expert without gold count",
       envelope(0, {{"starInfoMm", {{"isStar", 1}, {"starTypeNW", 3}, {"copperNum", 1}, {"silverNum", 2},
                                    {"expireTime", 1}, {"star", Value::array()}}}}),
       -2049},
      {"code one", envelope(1, {{"starInfoMm", {{"isStar", 0}, {"star", Value::array()}}}}), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto* call =
        callWith("GET", "/mobile/starInfo.json", Reply::json(row.body), [&] { service->startGetMyMasterInfo(); });
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->what, "master fail");
    EXPECT_EQ(call->code, row.code);
  }
  const auto* plain = callWith("GET", "/mobile/starInfo.json",
                               Reply::json(envelope(0, {{"starInfoMm", {{"isStar", 0}, {"star", {{{"id", 4}, {"value", 2}}}}}}})),
                               [&] { service->startGetMyMasterInfo(); });
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(plain->what, "master ok");
  EXPECT_FALSE(caller->master->isMaster);
  EXPECT_EQ(caller->master->starData.size(), 1u);
}

TEST_F(UserServiceInfoTest, LevelConfigurationsLeaveOutIncompleteEntries) {
  const Value configs = {
      {{"starType", 1}, {"starName", "铜"}, {"starRequired", {{{"id", 1}, {"name", "回答"}, {"value", 50}}, {{"id", 2}, {"value", 3}}}}},
      {{"starType", 2}, {"starName", "银"}},
      {{"starType", 3}, {"starName", "金"}, {"starRequired", Value::array()}},
  };
  struct Row {
    const char* name;
    const char* path;
    std::function<void()> start;
    const char* okWhat;
    const char* failWhat;
  };
  const std::vector<Row> rows = {
      {"requirements", "/mobile/config/starConfig.json", [&] { service->startGetMasterRequirement(); }, "requirement ok",
       "requirement fail"},
      {"basics", "/mobile/config/starBasicConfig.json", [&] { service->startGetMasterBasic(); }, "basic ok", "basic fail"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto* call = callWith("GET", row.path, Reply::json(envelope(0, {{"configs", configs}})), row.start);
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->what, row.okWhat);
    ASSERT_EQ(caller->configs.size(), 2u);
    EXPECT_EQ(caller->configs[0]->starName, "铜");
    ASSERT_EQ(caller->configs[0]->starRequirement.size(), 1u);
    EXPECT_EQ(caller->configs[0]->starRequirement[0]->name, "回答");
    EXPECT_EQ(caller->configs[0]->starRequirement[0]->value, 50);
    EXPECT_EQ(caller->configs[1]->starType, 3);
    EXPECT_TRUE(caller->configs[1]->starRequirement.empty());

    const auto* missing = callWith("GET", row.path, Reply::json(envelope(0)), row.start);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->what, row.failWhat);
    EXPECT_EQ(missing->code, -2049);
    const auto* codeOne = callWith("GET", row.path, Reply::json(envelope(1, {{"configs", configs}})), row.start);
    ASSERT_NE(codeOne, nullptr);
    EXPECT_EQ(codeOne->what, row.failWhat);
  }
}

TEST_F(UserServiceInfoTest, NicknameChangeReportsTheNameTheServerStored) {
  auto flat = [](long long code, Value value) {
    return Value{{"resultCode", {{"code", code}, {"detail", "d"}}}, {"value", std::move(value)}};
  };
  const auto* call = callWith("POST", "/mobile/updateNickName", Reply::json(flat(0, {{"newNickName", "小王_1"}})),
                              [&] { service->startModifyUserName("小王"); });
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->what, "name ok");
  EXPECT_EQ(call->args, std::vector<std::string>{"小王_1"});
  const auto sent = server.requestsTo("/mobile/updateNickName");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(valuesOf(sent[0]), (Values{{"newNickName", "小王"}}));

  struct Row {
    const char* name;
    Value body;
    long long code;
  };
  const std::vector<Row> rows = {
      {"empty name", flat(0, {{"newNickName", ""}}), -2049},
      {"no name", flat(0, Value::object()), -2049},
      {"code one", flat(1, {{"newNickName", "x"}}), 1},
      // The code is read at the top level only.
      {"code in the usual envelope", envelope(0, {{"newNickName", "x"}}), -2048},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto* failed = callWith("POST", "/mobile/updateNickName", Reply::json(row.body),
                                  [&] { service->startModifyUserName("小王"); });
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->what, "name fail");
    EXPECT_EQ(failed->code, row.code);
    EXPECT_EQ(failed->args, std::vector<std::string>{"<none>"});
  }
}

TEST_F(UserServiceInfoTest, ReminderCountsAreReadWithNothingRequired) {
  const auto* call = callWith("GET", "/mobile/queryMsgRemindCountsMap.json",
                              Reply::json(envelope(0, {{"remindCountMap", {{"5", 3}, {"7", 2}}}})),
                              [&] { service->startGetUserMessage(); });
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->what, "reminders ok");
  EXPECT_EQ(caller->counts->discussMsgCnt, 3);
  EXPECT_EQ(caller->counts->adoptMsgCnt, 2);
  EXPECT_EQ(caller->counts->questionMsgCnt, 0);

  const auto* failed = callWith("GET", "/mobile/queryMsgRemindCountsMap.json", Reply::json(envelope(1)),
                                [&] { service->startGetUserMessage(); });
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->what, "reminders fail");
  EXPECT_EQ(failed->code, 1);
}

}  // namespace
}  // namespace kelvo
