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

void addEveryRoute(kelvo::testing::FixtureServer& server, DemoStore& store, const DemoContext& context) {
  addQuestionRoutes(server, store, context);
  addSearchRoutes(server, store, context);
  addAnswerRoutes(server, store, context);
  addDailyRoutes(server, store, context);
  addMessageRoutes(server, store, context);
  addUserRoutes(server, store, context);
  addPhotoRecordRoutes(server, store, context);
}

// The detail of a refusal, in the service's envelope or the flat one.
std::string refusalOf(const Answer& answer) {
  if (answer.json.contains("result")) return answer.json["result"]["resultCode"].value("detail", "");
  return answer.json.contains("resultCode") ? answer.json["resultCode"].value("detail", "") : "";
}

long anyCodeOf(const Answer& answer) {
  if (answer.json.contains("resultCode")) return answer.json["resultCode"].value("code", -99999L);
  return answer.code();
}

// Every request that writes for a user needs a session a login opened and
// that has not ended: without one it is answered as a logged-out client is
// and the records it would write stay as they were. With the demo user's
// session each is taken.
TEST(DemoSessions, EveryWriteForAUserNeedsALiveSession) {
  DemoSite site{std::string(KELVO_DEMO_STARTING_DATA), addEveryRoute};
  const auto login = site.post("/mobile/login.json", {{"account", "90012345678"}, {"pwd", kDemoDigest}});
  ASSERT_EQ(login.code(), 0);
  ASSERT_EQ(site.getWithCookie("/mobile/logout.json", {{"token", ""}}, login.session).code(), 0);
  site.store().put(kSessionKind, "ended",
                   Value{{"id", "ended"}, {"uId", "20817"}, {"expiresAt", nowMillis() - 1000}});
  site.store().put(kSessionKind, "endless", Value{{"id", "endless"}, {"uId", "20817"}});
  const std::vector<std::pair<const char*, std::string>> sessions = {
      {"no session", ""},
      {"a made-up token", "KELVO_SESSION=" + randomHex(32)},
      {"a session logged out", login.session},
      {"a session that ended", "KELVO_SESSION=ended"},
      {"a session without an end", "KELVO_SESSION=endless"},
  };
  struct Row {
    const char* path;
    const char* method;
    Params params;
    const char* kind;  // of the records the request writes
  } rows[] = {
      {"/mobile/dailyPaperDoZan.json", "GET", {{"dailyPaperId", "501"}}, "article"},
      {"/mobile/dailyPaperDoTuCao.json", "GET", {{"dailyPaperId", "502"}}, "article"},
      {"/mobile/readMsgById.json", "GET", {{"msgId", "8110"}}, "message"},
      {"/mobile/readMsgByModuleIds4a4.json", "GET", {{"moduleIds", "3"}}, "message"},
      {"/mobile/adocr.json", "GET", {{"wenTiId", "7102"}, {"sysQaId", "S1024"}, {"satisfy", "1"}}, "rating"},
      {"/mobile/addVoice.json", "POST", {{"seconds", "4"}, {"fileUrl", site.server().url("/demo/uploads/voice-1.mp3")}},
       "voice"},
      {"/mobile/ocrlx.json", "GET", {{"wenTiId", "7101"}}, "recognition"},
      {"/modifyPassWord", "POST", {{"talletId", "90012345678"}, {"oldPsd", kDemoDigest}, {"newPsd", kDemoDigest}}, "user"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const Value before = site.store().list(row.kind);
    for (const auto& [name, cookie] : sessions) {
      SCOPED_TRACE(name);
      const auto refused = site.send(row.method, row.path, row.params, cookie);
      EXPECT_EQ(anyCodeOf(refused), kRefusedCode) << refused.body;
      EXPECT_EQ(refusalOf(refused), "请先登录");
      EXPECT_EQ(site.store().list(row.kind), before);
    }
    const auto taken = site.send(row.method, row.path, row.params, site.demoSession());
    EXPECT_EQ(anyCodeOf(taken), 0) << taken.body;
  }
}

}  // namespace
}  // namespace kelvo::demo::sitetest
