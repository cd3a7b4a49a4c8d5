#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "DemoSite.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo::sitetest {
namespace {

// Two unread replies and a read one (module 1), an unread adoption (7).
Value messageData() {
  const auto message = [](int id, int module, int unread, int minutesAgo) {
    return Value{{"id", id}, {"moduleId", module}, {"msgTypeId", 1}, {"msgTitle", "m" + std::to_string(id)},
                 {"unReadedNum", unread}, {"msgSendTimeMinutesAgo", minutesAgo}, {"mapMsg", {{"qId", "7003"}}}};
  };
  return Value{{"message", {message(1, 1, 1, 30), message(2, 1, 1, 5), message(3, 1, 0, 90), message(4, 7, 1, 10)}}};
}

class MessageRoutes : public ::testing::Test {
 protected:
  // The unread counts the user of `cookie` sees (the demo user's by default).
  Value counts(const std::string& cookie) {
    return site.getWithCookie("/mobile/queryMsgRemindCountsMap.json", {}, cookie).value()["remindCountMap"];
  }
  Value counts() { return counts(site.demoSession()); }
  DemoSite site{messageData(), addMessageRoutes};
};

TEST_F(MessageRoutes, AModulesListIsItsOwnMessagesNewestFirst) {
  const auto replies = site.get("/mobile/msgBox.json", {{"moduleId", "1"}, {"offset", "0"}, {"limit", "20"}});
  ASSERT_EQ(replies.code(), 0);
  std::vector<long long> ids;
  for (const auto& message : replies.value()["msgMms"]) ids.push_back(message["msgId"].get<long long>());
  EXPECT_EQ(ids, (std::vector<long long>{2, 1, 3}));
  const Value& newest = replies.value()["msgMms"][0];
  EXPECT_EQ(newest["msgSendTimeString"], "5分钟前");
  EXPECT_EQ(newest["mapMsg"]["qId"], "7003");
  EXPECT_FALSE(newest.contains("moduleId"));
  const auto second = site.get("/mobile/msgBox.json", {{"moduleId", "1"}, {"offset", "1"}, {"limit", "1"}});
  EXPECT_EQ(second.value()["msgMms"][0]["msgId"], 1);
  EXPECT_TRUE(site.get("/mobile/msgBox.json", {{"moduleId", "5"}}).value()["msgMms"].empty());
}

TEST_F(MessageRoutes, ReadMarksClearTheCountsTheyName) {
  EXPECT_EQ(counts(), (Value{{"1", 2}, {"7", 1}}));
  EXPECT_EQ(site.get("/mobile/readMsgById.json", {{"msgId", "2"}}).code(), 0);
  EXPECT_EQ(counts(), (Value{{"1", 1}, {"7", 1}}));
  // A list of modules goes out as one field per module.
  EXPECT_EQ(site.get("/mobile/readMsgByModuleIds4a4.json", {{"moduleIds", "1"}, {"moduleIds", "7"}}).code(), 0);
  EXPECT_EQ(counts(), (Value{{"1", 0}, {"7", 0}}));
  EXPECT_EQ(site.get("/mobile/msgBox.json", {{"moduleId", "7"}}).value()["msgMms"][0]["unReadedNum"], 0);
}

// Read marks are each user's own: another user, and a logged-out client,
// still see the counts the messages came with, and a read mark without a
// session is refused.
TEST_F(MessageRoutes, OneUsersReadMarksLeaveTheOthersCounts) {
  const std::string her = site.sessionOf("301");
  ASSERT_EQ(site.get("/mobile/readMsgById.json", {{"msgId", "2"}}).code(), 0);
  ASSERT_EQ(site.get("/mobile/readMsgByModuleIds4a4.json", {{"moduleIds", "7"}}).code(), 0);
  EXPECT_EQ(counts(), (Value{{"1", 1}, {"7", 0}}));
  for (const std::string& cookie : {her, std::string()}) {
    SCOPED_TRACE(cookie.empty() ? "logged out" : "another user");
    EXPECT_EQ(counts(cookie), (Value{{"1", 2}, {"7", 1}}));
    const auto box = site.getWithCookie("/mobile/msgBox.json", {{"moduleId", "7"}}, cookie);
    EXPECT_EQ(box.value()["msgMms"][0]["unReadedNum"], 1);
    EXPECT_FALSE(box.value()["msgMms"][0].contains("readBy"));
  }
  for (const char* path : {"/mobile/readMsgById.json", "/mobile/readMsgByModuleIds4a4.json"}) {
    SCOPED_TRACE(path);
    const auto refused = site.getWithCookie(path, {{"msgId", "1"}, {"moduleIds", "1"}}, "");
    EXPECT_EQ(refused.code(), kRefusedCode);
    EXPECT_EQ(refused.json["result"]["resultCode"]["detail"], "请先登录");
  }
  EXPECT_EQ(counts(her), (Value{{"1", 2}, {"7", 1}}));
  ASSERT_EQ(site.getWithCookie("/mobile/readMsgByModuleIds4a4.json", {{"moduleIds", "1"}}, her).code(), 0);
  EXPECT_EQ(counts(her), (Value{{"1", 0}, {"7", 1}}));
  EXPECT_EQ(counts(), (Value{{"1", 1}, {"7", 0}}));
}

TEST_F(MessageRoutes, AReadMarkOfNothingKnownIsRefusedAndChangesNothing) {
  EXPECT_NE(site.get("/mobile/readMsgById.json", {{"msgId", "404"}}).code(), 0);
  EXPECT_NE(site.get("/mobile/readMsgByModuleIds4a4.json").code(), 0);
  EXPECT_EQ(counts(), (Value{{"1", 2}, {"7", 1}}));
}

}  // namespace
}  // namespace kelvo::demo::sitetest
