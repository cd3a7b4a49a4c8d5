#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoAccounts.h"
#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "DemoSite.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo::sitetest {
namespace {

Value userData() {
  return Value{{"user",
                {{{"id", "20817"}, {"uId", "20817"}, {"uName", "小明"}, {"talletId", 90012345678}, {"phone", "13800001234"},
                  {"pwd", kDemoDigest},
                  {"pibbet", 120}, {"level", 3}, {"weiboName", "小明爱学习"}, {"starType", 1},
                  {"starInfo", {{"isStar", 1}, {"starTypeNW", 1}, {"copperNum", 3}, {"expireTimeMinutesAgo", -(12 * 1440 + 60)}}}}}}};
}

class UserRoutes : public ::testing::Test {
 protected:
  DemoSite site{userData(), [](kelvo::testing::FixtureServer& server, DemoStore& store, const DemoContext& context) {
                  addUserRoutes(server, store, context);
                  addPageRoutes(server, store, context);
                }};
};

TEST_F(UserRoutes, APhoneRegistrationLogsInAsTheNewUserWithTheNameGiven) {
  const auto registered = site.post("/mobile/phoneNumberReg.json", {{"phoneNumber", "13800000000"}, {"captcha", "123456"},
                                                                    {"nickName", "小明同学"}, {"pwd", "digest"}});
  ASSERT_EQ(registered.code(), 0) << registered.body;
  const auto account = registered.value()["talletId"].get<long long>();
  EXPECT_NE(account, 90012345678);
  EXPECT_NE(site.post("/mobile/login.json", {{"account", std::to_string(account)}, {"pwd", "other"}}).code(), 0);
  const auto login = site.post("/mobile/login.json", {{"account", std::to_string(account)}, {"pwd", "digest"}});
  ASSERT_EQ(login.code(), 0);
  const std::string id = login.value()["uid"].get<std::string>();
  EXPECT_NE(id, "20817");
  const auto me = site.getWithCookie("/mobile/myinfo.json", {}, login.session);
  EXPECT_EQ(me.value()["uName"], "小明同学");
  EXPECT_EQ(me.value()["talletId"], account);
}

TEST_F(UserRoutes, ARegistrationThatCannotBeIsRefusedAndAddsNoOne) {
  struct Row {
    const char* name;
    Params params;
  } rows[] = {
      {"a short number", {{"phoneNumber", "1380000"}, {"captcha", "1"}, {"nickName", "新同学"}, {"pwd", "p"}}},
      {"a number taken", {{"phoneNumber", "13800001234"}, {"captcha", "1"}, {"nickName", "新同学"}, {"pwd", "p"}}},
      {"a name taken", {{"phoneNumber", "13800000001"}, {"captcha", "1"}, {"nickName", "小明"}, {"pwd", "p"}}},
      {"no code", {{"phoneNumber", "13800000001"}, {"nickName", "新同学"}, {"pwd", "p"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(site.post("/mobile/phoneNumberReg.json", row.params).code(), 0);
  }
  EXPECT_EQ(site.store().list("user").size(), 1u);
}

TEST_F(UserRoutes, TheDemoAccountLogsInByNumberOrPhoneWithItsPasswordAndNothingElseDoes) {
  for (const char* account : {"90012345678", "13800001234"}) {
    SCOPED_TRACE(account);
    const auto login = site.post("/mobile/login.json", {{"account", account}, {"pwd", kDemoDigest}});
    ASSERT_EQ(login.code(), 0);
    EXPECT_EQ(login.value()["uid"], "20817");
    EXPECT_NE(site.post("/mobile/login.json", {{"account", account}, {"pwd", "anything"}}).code(), 0);
  }
  EXPECT_NE(site.post("/mobile/login.json", {{"account", "123"}, {"pwd", "x"}}).code(), 0);
}

// An account whose record has no password is not open to every password:
// none logs in, and its password cannot be changed either.
TEST_F(UserRoutes, AnAccountWithoutAPasswordTakesNone) {
  site.store().put("user", "30000", Value{{"id", "30000"}, {"uName", "学霸小王"}, {"talletId", 90012340123}});
  const std::string his = site.sessionOf("30000");
  for (const char* sent : {"", "anything", kDemoDigest}) {
    SCOPED_TRACE(sent);
    const auto login = site.post("/mobile/login.json", {{"account", "90012340123"}, {"pwd", sent}});
    EXPECT_EQ(login.code(), kRefusedCode);
    EXPECT_EQ(login.json["result"]["resultCode"]["detail"], "密码错误");
    const auto changed = site.send("POST", "/modifyPassWord", {{"talletId", "90012340123"}, {"oldPsd", sent}, {"newPsd", "taken"}}, his);
    EXPECT_NE(changed.json["resultCode"]["code"], 0) << changed.body;
  }
  EXPECT_FALSE(site.store().get("user", "30000")->contains("pwdHash"));
}

TEST_F(UserRoutes, MyDetailsNameTheBoundWeiboUntilItIsUnbound) {
  EXPECT_EQ(site.get("/mobile/myinfo.json").value()["xlBindingAccount"], "小明爱学习");
  EXPECT_EQ(site.get("/mobile/disBinding.json", {{"bindingType", "1"}}).code(), 0);
  EXPECT_FALSE(site.get("/mobile/myinfo.json").value().contains("xlBindingAccount"));
  EXPECT_NE(site.get("/mobile/binding.json", {{"bindingType", "1"}}).code(), 0);
  EXPECT_EQ(site.get("/mobile/binding.json", {{"bindingAccount", "新微博"}, {"bindingType", "1"}}).code(), 0);
  EXPECT_EQ(site.get("/mobile/myinfo.json").value()["xlBindingAccount"], "新微博");
}

TEST_F(UserRoutes, TheExpertStatusEndsAFewDaysAhead) {
  const auto info = site.get("/mobile/starInfo.json").value();
  const auto left = info["starInfoMm"]["expireTime"].get<long long>() - nowMillis();
  EXPECT_GT(left, 12LL * 24 * 3600 * 1000);
  EXPECT_LT(left, 13LL * 24 * 3600 * 1000);
  EXPECT_EQ(info["starInfoMm"]["copperNum"], 3);
}

TEST_F(UserRoutes, ThePhoneBindingPageBindsTheNumberAndTellsTheClient) {
  const auto form = site.get("/wap/chongzhi/redirectToPhoneBinding");
  EXPECT_EQ(form.status, 200);
  EXPECT_NE(form.body.find("138****1234"), std::string::npos);
  EXPECT_NE(form.body.find("action=\"bindPhone\""), std::string::npos);
  const auto refused = site.get("/wap/chongzhi/bindPhone", {{"phone", "1390000"}, {"code", "123456"}});
  EXPECT_NE(refused.body.find("请输入11位手机号"), std::string::npos);
  EXPECT_EQ(site.store().get("user", "20817")->value("phone", ""), "13800001234");
  const auto bound = site.get("/wap/chongzhi/bindPhone", {{"phone", "13900001111"}, {"code", "123456"}});
  EXPECT_NE(bound.body.find("kx://cmd=bindMobile#_#phoneNumber=13900001111"), std::string::npos);
  EXPECT_EQ(site.store().get("user", "20817")->value("phone", ""), "13900001111");
  EXPECT_EQ(site.get("/mobile/myinfo.json").value()["phoneNumber"], 13900001111LL);
}

TEST_F(UserRoutes, TheHomePageActivityRunsNow) {
  const auto activity = site.get("/mobile/indexactconf.json").value();
  const auto now = nowMillis();
  EXPECT_LT(activity["startTime"].get<long long>(), now);
  EXPECT_GT(activity["endTime"].get<long long>(), now);
  EXPECT_FALSE(activity["content"].get<std::string>().empty());
}

TEST_F(UserRoutes, ANewNicknameGradeSchoolAndLocationAreWhatLaterRequestsRead) {
  // The profile replies carry their code and value at the top.
  const auto renamed = site.post("/mobile/updateNickName", {{"newNickName", "小明华"}});
  EXPECT_EQ(renamed.json["resultCode"]["code"], 0) << renamed.body;
  EXPECT_EQ(renamed.json["value"]["newNickName"], "小明华");
  EXPECT_EQ(site.get("/mobile/myinfo.json").value()["uName"], "小明华");

  const Params place{{"grade", "8"},          {"provinceId", "11"}, {"provinceName", "浙江省"}, {"cityId", "1101"},
                     {"cityName", "杭州市"}, {"areaId", "110106"}, {"areaName", "西湖区"}};
  EXPECT_EQ(site.post("/mobile/updateSchoolInfo.json", place).json["resultCode"]["code"], 0);
  Params withSchool = place;
  withSchool.insert(withSchool.end(), {{"schoolId", "41"}, {"schoolName", "文澜小学"}});
  withSchool[0].second = "7";
  EXPECT_EQ(site.post("/mobile/updateSchoolInfo.json", withSchool).json["resultCode"]["code"], 0);
  // Saving the place alone again keeps the school.
  EXPECT_EQ(site.post("/mobile/updateSchoolInfo.json", place).json["resultCode"]["code"], 0);

  const auto info = site.get("/mobile/myExInfo.json").value()["userExInfo"];
  EXPECT_EQ(info["grade"], 8);
  EXPECT_EQ(info["newSchoolName"], "文澜小学");
  EXPECT_EQ(info["schoolId"], 41);
  EXPECT_EQ(info["provinceName"], "浙江省");
  EXPECT_EQ(info["cityId"], 1101);
  EXPECT_EQ(info["areaName"], "西湖区");
}

TEST_F(UserRoutes, ProfileChangesThatCannotBeAreRefusedAndChangeNothing) {
  site.store().put("user", "301", Value{{"id", "301"}, {"uName", "小红"}});
  struct Row {
    const char* name;
    const char* path;
    Params params;
  } rows[] = {
      {"an empty nickname", "/mobile/updateNickName", {{"newNickName", ""}}},
      {"another user's nickname", "/mobile/updateNickName", {{"newNickName", "小红"}}},
      {"no grade", "/mobile/updateSchoolInfo.json", {{"provinceId", "11"}, {"provinceName", "浙江省"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto refused = site.post(row.path, row.params);
    EXPECT_NE(refused.json["resultCode"]["code"], 0) << refused.body;
    EXPECT_FALSE(refused.json["resultCode"]["detail"].get<std::string>().empty());
  }
  const auto me = *site.store().get("user", "20817");
  EXPECT_EQ(me["uName"], "小明");
  EXPECT_FALSE(me.contains("exInfo"));
  // One's own name again is no clash.
  EXPECT_EQ(site.post("/mobile/updateNickName", {{"newNickName", "小明"}}).json["resultCode"]["code"], 0);
}

TEST_F(UserRoutes, AnAccountNumberRegistrationLogsInWithItsPasswordOnly) {
  const auto registered = site.post("/mobile/zhuce.json", {{"nickName", "kelvo"}, {"pwd", "digest-1"}, {"captcha", "7k2x"}});
  ASSERT_EQ(registered.code(), 0) << registered.body;
  const std::string account = std::to_string(registered.value()["talletId"].get<long long>());
  EXPECT_NE(account, "90012345678");
  const auto wrong = site.post("/mobile/login.json", {{"account", account}, {"pwd", "digest-2"}});
  EXPECT_EQ(wrong.code(), kRefusedCode);
  EXPECT_EQ(wrong.json["result"]["resultCode"]["detail"], "密码错误");
  const auto login = site.post("/mobile/login.json", {{"account", account}, {"pwd", "digest-1"}});
  ASSERT_EQ(login.code(), 0);
  const std::string id = login.value()["uid"].get<std::string>();
  EXPECT_EQ(site.getWithCookie("/mobile/myinfo.json", {}, login.session).value()["uName"], "kelvo");

  struct Row {
    const char* name;
    Params params;
  } refusals[] = {
      {"no captcha", {{"nickName", "新同学"}, {"pwd", "p"}}},
      {"no password", {{"nickName", "新同学"}, {"captcha", "1"}}},
      {"a name taken", {{"nickName", "kelvo"}, {"pwd", "p"}, {"captcha", "1"}}},
  };
  for (const auto& row : refusals) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(site.post("/mobile/zhuce.json", row.params).code(), 0);
  }
  EXPECT_EQ(site.store().list("user").size(), 2u);
}

// A password changes only with the session of its own user and the old
// password; a refusal says why in the reply's flat form and changes nothing.
TEST_F(UserRoutes, AChangedPasswordIsTheOneThatLogsIn) {
  auto me = *site.store().get("user", "20817");
  setPassword(me, "old-digest");
  site.store().put("user", "20817", me);
  Value her{{"id", "301"}, {"uName", "小红"}, {"talletId", 90012345679}};
  setPassword(her, "her-digest");
  site.store().put("user", "301", her);
  struct Row {
    const char* name;
    std::string cookie;
    Params params;
    const char* detail;
  } refusals[] = {
      {"no session", "", {{"talletId", "90012345678"}, {"oldPsd", "old-digest"}, {"newPsd", "new-digest"}}, "请先登录"},
      {"another user's session", site.sessionOf("301"),
       {{"talletId", "90012345678"}, {"oldPsd", "old-digest"}, {"newPsd", "new-digest"}}, "只能修改自己账号的密码"},
      {"a wrong old password", site.demoSession(),
       {{"talletId", "90012345678"}, {"oldPsd", "wrong"}, {"newPsd", "new-digest"}}, "原密码错误"},
      {"no new password", site.demoSession(), {{"talletId", "90012345678"}, {"oldPsd", "old-digest"}}, "请输入新密码"},
  };
  for (const auto& row : refusals) {
    SCOPED_TRACE(row.name);
    const auto refused = site.send("POST", "/modifyPassWord", row.params, row.cookie);
    EXPECT_NE(refused.json["resultCode"]["code"], 0) << refused.body;
    EXPECT_EQ(refused.json["resultCode"]["detail"], row.detail);
  }
  EXPECT_EQ(site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", "old-digest"}}).code(), 0);
  EXPECT_EQ(site.post("/mobile/login.json", {{"account", "90012345679"}, {"pwd", "her-digest"}}).code(), 0);

  const auto changed = site.post("/modifyPassWord", {{"talletId", "90012345678"}, {"oldPsd", "old-digest"}, {"newPsd", "new-digest"}});
  EXPECT_EQ(changed.json["resultCode"]["code"], 0) << changed.body;
  EXPECT_NE(site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", "old-digest"}}).code(), 0);
  EXPECT_EQ(site.post("/mobile/login.json", {{"account", "13800001234"}, {"pwd", "new-digest"}}).code(), 0);
}

TEST_F(UserRoutes, AnInvitationCodeIsTakenOncePerAccountAndNeverOnesOwn) {
  EXPECT_EQ(site.get("/mobile/myinfo.json").value()["isInvited"], 0);
  const auto own = site.post("/mobile/adinvinfo.json", {{"inviteCode", "90012345678"}});
  EXPECT_NE(own.code(), 0);
  const auto taken = site.post("/mobile/adinvinfo.json", {{"inviteCode", "12345"}});
  EXPECT_EQ(taken.code(), 0) << taken.body;
  EXPECT_EQ(taken.json["result"]["resultCode"]["detail"], "邀请码填写成功");
  const auto again = site.post("/mobile/adinvinfo.json", {{"inviteCode", "54321"}});
  EXPECT_NE(again.code(), 0);
  EXPECT_EQ(again.json["result"]["resultCode"]["detail"], "你已经填写过邀请码了");
  EXPECT_EQ(site.store().get("user", "20817")->value("invitedBy", ""), "12345");
  // The user's details say so, so the next launch offers no form.
  EXPECT_EQ(site.get("/mobile/myinfo.json").value()["isInvited"], 1);
}

// A session is a token drawn at login; nothing else, a guess at one least
// of all, names a user, and a request without one is answered as a
// logged-out client is, changing nothing.
TEST_F(UserRoutes, OnlyASessionALoginOpenedNamesTheUser) {
  const auto first = site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", kDemoDigest}});
  const auto second = site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", kDemoDigest}});
  ASSERT_EQ(first.code(), 0);
  ASSERT_FALSE(first.session.empty());
  EXPECT_NE(first.session, second.session);
  EXPECT_EQ(first.session.find("20817"), std::string::npos) << first.session;
  EXPECT_EQ(site.getWithCookie("/mobile/myinfo.json", {}, first.session).value()["uName"], "小明");

  const std::string tampered = "KELVO_SESSION=" + first.session.substr(first.session.find('=') + 2);
  for (const std::string& cookie : {std::string(), std::string("KELVO_SESSION=demo-session-20817"),
                                    std::string("KELVO_SESSION=20817"), tampered}) {
    SCOPED_TRACE(cookie);
    const auto me = site.getWithCookie("/mobile/myinfo.json", {}, cookie);
    EXPECT_EQ(me.code(), kRefusedCode) << me.body;
    EXPECT_EQ(me.json["result"]["resultCode"]["detail"], "请先登录");
    const auto invited = site.getWithCookie("/mobile/adinvinfo.json", {{"inviteCode", "12345"}}, cookie);
    EXPECT_EQ(invited.json["result"]["resultCode"]["detail"], "请先登录");
  }
  EXPECT_FALSE(site.store().get("user", "20817")->contains("invitedBy"));
}

// A logout ends the session it is sent with, and no other; a session ends
// by itself a month after its login, and ended sessions leave the store at
// the next login.
TEST_F(UserRoutes, ASessionEndsAtItsLogoutOrAfterAMonth) {
  const auto login = site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", kDemoDigest}});
  ASSERT_EQ(login.code(), 0);
  ASSERT_EQ(site.getWithCookie("/mobile/myinfo.json", {}, login.session).code(), 0);
  const auto out = site.getWithCookie("/mobile/logout.json", {{"token", "device-token"}}, login.session);
  EXPECT_EQ(out.code(), 0) << out.body;
  EXPECT_EQ(site.getWithCookie("/mobile/myinfo.json", {}, login.session).code(), kRefusedCode);
  EXPECT_EQ(site.get("/mobile/myinfo.json").code(), 0) << "the demo session stays";
  EXPECT_EQ(site.getWithCookie("/mobile/logout.json", {{"token", "device-token"}}, "").code(), 0)
      << "a logout without a session has nothing to end";

  const auto now = nowMillis();
  struct Row {
    const char* name;
    Value session;
    bool valid;
  } rows[] = {
      {"ended a moment ago", {{"id", "t-ended"}, {"uId", "20817"}, {"expiresAt", now - 1000}}, false},
      {"with no end (an older store's)", {{"id", "t-endless"}, {"uId", "20817"}}, false},
      {"ending in a minute", {{"id", "t-live"}, {"uId", "20817"}, {"expiresAt", now + 60000}}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    site.store().put(kSessionKind, row.session.value("id", ""), row.session);
    const auto me = site.getWithCookie("/mobile/myinfo.json", {}, "KELVO_SESSION=" + row.session.value("id", ""));
    EXPECT_EQ(me.code(), row.valid ? 0 : kRefusedCode) << me.body;
  }
  const auto next = site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", kDemoDigest}});
  ASSERT_EQ(next.code(), 0);
  EXPECT_FALSE(site.store().get(kSessionKind, "t-ended"));
  EXPECT_FALSE(site.store().get(kSessionKind, "t-endless"));
  EXPECT_TRUE(site.store().get(kSessionKind, "t-live"));
  // The new session lasts as its cookies say.
  const auto opened = *site.store().get(kSessionKind, next.session.substr(next.session.find('=') + 1));
  EXPECT_NEAR(static_cast<double>(opened["expiresAt"].get<long long>() - nowMillis()), kSessionSeconds * 1000.0, 60000.0);
  EXPECT_NE(next.headers.find("Max-Age=" + std::to_string(kSessionSeconds)), std::string::npos) << next.headers;
}

// A changed password ends every other session of the account, wherever it
// was opened, and only those: the session that changed it goes on, and so
// do other users'.
TEST_F(UserRoutes, AChangedPasswordEndsTheAccountsOtherSessions) {
  const auto elsewhere = site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", kDemoDigest}});
  ASSERT_EQ(elsewhere.code(), 0);
  const std::string another = site.sessionOf("20817");
  site.store().put("user", "301", Value{{"id", "301"}, {"uName", "小红"}});
  const std::string hers = site.sessionOf("301");
  const std::string fresh = "0cc175b9c0f1b6a831c399e269772661";
  const auto changed = site.post("/modifyPassWord", {{"talletId", "90012345678"}, {"oldPsd", kDemoDigest}, {"newPsd", fresh}});
  ASSERT_EQ(changed.json["resultCode"]["code"], 0) << changed.body;
  struct Row {
    const char* name;
    std::string cookie;
    bool alive;
  } rows[] = {
      {"the session that changed it", site.demoSession(), true},
      {"a session a login opened", elsewhere.session, false},
      {"another session", another, false},
      {"another user's session", hers, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto me = site.getWithCookie("/mobile/myinfo.json", {}, row.cookie);
    EXPECT_EQ(me.code(), row.alive ? 0 : kRefusedCode) << me.body;
  }
  EXPECT_NE(site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", kDemoDigest}}).code(), 0);
  EXPECT_EQ(site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", fresh}}).code(), 0);
}

// The store keeps a password only salted and stretched: an older record
// (the digest as the client sent it) is turned so on opening, still logs
// in with that digest, and what the store now holds logs no one in.
TEST(UserPasswords, AreKeptSaltedAndWhatTheStoreHoldsLogsNoOneIn) {
  const std::string digest = "fe01ce2a7fbac8fafaed7c982a04e229";
  DemoSite site{Value{{"user",
                       {{{"id", "20817"}, {"uName", "小明"}, {"talletId", 90012345678}, {"pwd", digest}},
                        {{"id", "301"}, {"uName", "小红"}, {"talletId", 90012345679}, {"pwd", digest}}}}},
                addUserRoutes};
  const auto me = *site.store().get("user", "20817");
  const auto her = *site.store().get("user", "301");
  EXPECT_FALSE(me.contains("pwd"));
  EXPECT_NE(me.value("pwdHash", ""), "");
  EXPECT_NE(me.value("pwdHash", ""), digest);
  EXPECT_NE(me.value("pwdHash", ""), her.value("pwdHash", "")) << "each password has a salt of its own";
  EXPECT_EQ(site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", digest}}).code(), 0);
  for (const auto& held : {me.value("pwdHash", ""), me.value("pwdSalt", "")}) {
    EXPECT_NE(site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", held}}).code(), 0);
  }
  // The older login's details, by account and password, answer only to both.
  EXPECT_EQ(site.getWithCookie("/mobile/myinfo.json", {{"account", "90012345679"}, {"pwd", digest}}, "").value()["uName"],
            "小红");
  EXPECT_EQ(site.getWithCookie("/mobile/myinfo.json", {{"account", "90012345679"}, {"pwd", "x"}}, "").code(),
            kRefusedCode);
}

// "My questions" and "my answers" count what their lists hold, whatever
// the user asks.
TEST(UserCounts, AreOfTheQuestionsAndAnswersTheUserPosted) {
  DemoSite site{std::string(KELVO_DEMO_STARTING_DATA),
                [](kelvo::testing::FixtureServer& server, DemoStore& store, const DemoContext& context) {
                  addUserRoutes(server, store, context);
                  addQuestionRoutes(server, store, context);
                }};
  const auto before = site.get("/mobile/myinfo.json").value();
  EXPECT_EQ(before["wenTiNums"], 11);
  EXPECT_EQ(before["daAnNums"], 2);
  ASSERT_EQ(site.post("/mobile/addWenTi.json", {{"content", "勾股定理怎么用？"}, {"grade", "3"}, {"course", "2"}}).code(), 0);
  EXPECT_EQ(site.get("/mobile/myinfo.json").value()["wenTiNums"], 12);
}

// 20817 follows 301; 302 follows 20817 and 301.
Value relationData() {
  return Value{{"user",
                {{{"id", "20817"}, {"uName", "小明"}, {"talletId", 90012345678}, {"title", "学习小达人"}, {"level", 3},
                  {"following", {"301", "20817"}}},
                 {{"id", "301"}, {"uName", "学霸小王"}, {"title", "解题能手"}, {"level", 12}, {"type", 0}, {"zanNum", 356}},
                 {{"id", "302"}, {"uName", "小刚"}, {"following", {"20817", "301"}}}}}};
}

class Relations : public ::testing::Test {
 protected:
  DemoSite site{relationData(), [](kelvo::testing::FixtureServer& server, DemoStore& store, const DemoContext& context) {
                  addUserRoutes(server, store, context);
                }};

  std::vector<std::string> ids(const std::string& path, const Params& params = {}) {
    std::vector<std::string> found;
    const auto answer = site.get(path, params);
    for (const auto& entry : answer.value()["userRelationShips"]) {
      found.push_back(entry["userId"].get<std::string>());
    }
    return found;
  }
};

TEST_F(Relations, FollowingAUserListsEachOnTheOthersSideUntilUnfollowed) {
  using Ids = std::vector<std::string>;
  // The starting lists; no one is his own follower.
  EXPECT_EQ(ids("/mobile/selectFollowing.json"), Ids{"301"});
  EXPECT_EQ(ids("/mobile/selectFollowed.json"), Ids{"302"});
  EXPECT_EQ(site.get("/mobile/followingUser.json", {{"userIdString", "302"}}).code(), 0);
  EXPECT_EQ(ids("/mobile/selectFollowing.json"), (Ids{"301", "302"}));
  EXPECT_EQ(ids("/mobile/selectFollowed.json", {{"userIdString", "302"}}), Ids{"20817"});
  // Another user's lists are his own.
  EXPECT_EQ(ids("/mobile/selectFollowing.json", {{"userIdString", "302"}}), (Ids{"20817", "301"}));
  EXPECT_EQ(ids("/mobile/selectFollowed.json", {{"userIdString", "301"}}), (Ids{"20817", "302"}));
  const auto me = site.get("/mobile/myinfo.json").value();
  EXPECT_EQ(me["followingCount"], 2);
  EXPECT_EQ(me["followedCount"], 1);

  EXPECT_EQ(site.get("/mobile/unFollowingUser.json", {{"userIdString", "301"}}).code(), 0);
  EXPECT_EQ(ids("/mobile/selectFollowing.json"), Ids{"302"});
  EXPECT_EQ(ids("/mobile/selectFollowed.json", {{"userIdString", "301"}}), Ids{"302"});
}

TEST_F(Relations, AListEntryIsTheUserAsTheListsShowOneAPageAtATime) {
  const auto page = site.get("/mobile/selectFollowed.json", {{"userIdString", "301"}, {"offset", "1"}, {"limit", "5"}});
  ASSERT_EQ(page.value()["userRelationShips"].size(), 1u) << page.body;
  const auto& entry = page.value()["userRelationShips"][0];
  EXPECT_EQ(entry["userId"], "302");
  EXPECT_EQ(entry["name"], "小刚");
  EXPECT_EQ(entry["lv"], 1);
  EXPECT_TRUE(entry.contains("picUrl"));
  EXPECT_TRUE(entry.contains("title"));
}

TEST_F(Relations, OneselfAndNoOneCannotBeFollowed) {
  for (const char* target : {"20817", "99999", ""}) {
    SCOPED_TRACE(target);
    EXPECT_NE(site.get("/mobile/followingUser.json", {{"userIdString", target}}).code(), 0);
  }
  EXPECT_EQ(site.store().following("20817"), std::vector<std::string>{"301"});
}

TEST_F(Relations, AnotherUsersDetailsSayWhoFollowsWhomAndHowMany) {
  const auto before = site.get("/mobile/oneinfo.json", {{"userIdString", "302"}}).value();
  EXPECT_EQ(before["uName"], "小刚");
  EXPECT_EQ(before["following"], 0);
  EXPECT_EQ(before["followed"], 1);
  EXPECT_EQ(before["followingCount"], 2);
  EXPECT_EQ(before["followedCount"], 0);
  site.get("/mobile/followingUser.json", {{"userIdString", "302"}});
  const auto after = site.get("/mobile/oneinfo.json", {{"userIdString", "302"}}).value();
  EXPECT_EQ(after["following"], 1);
  EXPECT_EQ(after["followedCount"], 1);
  // Every number the profile reads is there, the record's own where it has one.
  const auto star = site.get("/mobile/oneinfo.json", {{"userIdString", "301"}}).value();
  for (const char* key : {"uType", "level", "exp", "daAnNum", "adoptedDaAnNum", "youJieNum", "zanNum", "answerRank",
                          "supportRank", "following", "followed"}) {
    EXPECT_TRUE(star[key].is_number()) << key;
  }
  EXPECT_EQ(star["level"], 12);
  EXPECT_EQ(star["zanNum"], 356);
  EXPECT_NE(site.get("/mobile/oneinfo.json", {{"userIdString", "99999"}}).code(), 0);
}

}  // namespace
}  // namespace kelvo::demo::sitetest
