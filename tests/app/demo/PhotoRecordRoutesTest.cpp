#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoRoutes.h"
#include "DemoSite.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo::sitetest {
namespace {

// Who sends a request: the demo user, or a client nobody logged in on (on
// the device kPhone unless another is named).
constexpr const char* kMe = "demo user";
constexpr const char* kLoggedOut = "";
constexpr const char* kPhone = "6F1C2A0E-PHONE";
constexpr const char* kOtherPhone = "0B7D9E44-OTHER";

class PhotoRecordRoutes : public ::testing::Test {
 protected:
  // The Cookie header `cookie` stands for.
  std::string cookieOf(const std::string& cookie) { return cookie == kMe ? site.demoSession() : cookie; }
  // A record of the photo at `picture`, made by the user of `cookie`.
  std::string makeRecord(const std::string& picture, const std::string& cookie = kMe,
                         const std::string& device = kPhone) {
    const auto reply = site.getWithCookie("/mobile/addprecord.json", {{"imgUrl", site.server().url(picture)}},
                                          cookieOf(cookie), device);
    EXPECT_EQ(reply.code(), 0) << reply.body;
    return reply.value().value("photographRecordId", "");
  }
  // The record ids of one poll, as the client makes it.
  std::vector<std::string> poll(const std::string& cookie = kMe, const std::string& recordIds = "",
                                const std::string& device = kPhone) {
    Params params{{"offset", "0"}, {"limit", "32767"}};
    if (!recordIds.empty()) params.emplace_back("recordIds", recordIds);
    const auto reply = site.getWithCookie("/mobile/pmsgs.json", params, cookieOf(cookie), device);
    EXPECT_EQ(reply.code(), 0) << reply.body;
    std::vector<std::string> ids;
    for (const auto& message : reply.value()["msgs"]) ids.push_back(message.value("recordId", ""));
    return ids;
  }
  using Ids = std::vector<std::string>;
  DemoSite site{Value::object(), addPhotoRecordRoutes};
  const std::string otherUser = site.sessionOf("d1");
};

TEST_F(PhotoRecordRoutes, ARecordsMessageComesWithTheSecondPollAndStaysUntilClosed) {
  const std::string first = makeRecord("/demo/uploads/a.jpg");
  EXPECT_EQ(first, "P2081712001") << "the record the demo's fixed answers were written for";
  EXPECT_EQ(poll(), Ids{}) << "the recognition is running";
  const auto reply = site.get("/mobile/pmsgs.json", {{"offset", "0"}, {"limit", "20"}});
  const Value& messages = reply.value()["msgs"];
  ASSERT_EQ(messages.size(), 1u) << reply.body;
  EXPECT_EQ(messages[0]["recordId"], first);
  EXPECT_EQ(messages[0]["rcmmSuccess"], true);
  EXPECT_EQ(messages[0]["timeString"], "刚刚");
  EXPECT_EQ(messages[0]["imgUrl"], site.server().url("/demo/uploads/a.jpg"));
  EXPECT_EQ(poll(), Ids{first}) << "an open record is listed by every later poll";

  const std::string second = makeRecord("/demo/uploads/b.jpg");
  poll();
  EXPECT_EQ(poll(), (Ids{second, first})) << "newest first";
}

TEST_F(PhotoRecordRoutes, EachWayOfClosingARecordKeepsItOutOfLaterPolls) {
  struct Row {
    const char* name;
    const char* path;
    Params extra;
  } rows[] = {
      {"rating its answers", "/mobile/adpocr.json", {{"satisfy", "1"}}},
      {"adopting an answer", "/mobile/adpocr.json", {{"satisfy", "1"}, {"resultId", "S30125"}, {"type", "0"}}},
      {"asking others", "/mobile/adpocr.json", {{"satisfy", "3"}}},
      {"reading its message", "/mobile/preadmsg.json", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string kept = makeRecord("/demo/uploads/kept.jpg");
    const std::string closed = makeRecord("/demo/uploads/closed.jpg");
    poll();
    ASSERT_EQ(poll(), (Ids{closed, kept}));
    Params params{{"recordId", closed}};
    params.insert(params.end(), row.extra.begin(), row.extra.end());
    ASSERT_EQ(site.post(row.path, params).code(), 0);
    EXPECT_EQ(poll(), Ids{kept});
    EXPECT_EQ(poll(), Ids{kept});
    EXPECT_EQ(site.post(row.path, params).code(), 0) << "closing again is no fault";
    ASSERT_EQ(site.post("/mobile/preadmsg.json", {{"recordId", kept}}).code(), 0);
    EXPECT_EQ(poll(), Ids{});
  }
}

TEST_F(PhotoRecordRoutes, AnotherUsersRecordsAreNeitherListedNorClosed) {
  const std::string his = makeRecord("/demo/uploads/his.jpg", otherUser);
  const std::string mine = makeRecord("/demo/uploads/mine.jpg");
  poll(otherUser);
  poll();
  EXPECT_EQ(poll(), Ids{mine});
  EXPECT_EQ(poll(kMe, his), Ids{}) << "naming his record does not list it";
  EXPECT_NE(site.post("/mobile/adpocr.json", {{"recordId", his}, {"satisfy", "2"}}).code(), 0);
  EXPECT_EQ(poll(otherUser), Ids{his});
}

TEST_F(PhotoRecordRoutes, ALoggedOutSearchsRecordsAreListedByIdThenBecomeTheUsersWhoLogsIn) {
  const std::string waiting = makeRecord("/demo/uploads/a.jpg", kLoggedOut);
  const std::string other = makeRecord("/demo/uploads/b.jpg", kLoggedOut);
  poll(kLoggedOut, waiting + "," + other);
  EXPECT_EQ(poll(kLoggedOut, waiting), Ids{waiting}) << "only the records the device names";

  const auto bound = site.getWithCookie("/mobile/ploginupd.json", {{"recordIds", waiting}}, otherUser, kPhone);
  ASSERT_EQ(bound.code(), 0) << bound.body;
  EXPECT_EQ(poll(otherUser), Ids{waiting});
  EXPECT_EQ(poll(kLoggedOut, waiting + "," + other), Ids{other});
  EXPECT_EQ(poll(), Ids{}) << "none was the demo user's";
}

// A logged-out search's records are its device's: another device, naming
// them or not, neither lists nor closes them, a client that sends no
// identity makes none, and only a user logging in on the device takes them.
TEST_F(PhotoRecordRoutes, ALoggedOutSearchsRecordsAreListedOnlyToItsDevice) {
  const std::string mine = makeRecord("/demo/uploads/a.jpg", kLoggedOut, kPhone);
  const std::string theirs = makeRecord("/demo/uploads/b.jpg", kLoggedOut, kOtherPhone);
  const std::string both = mine + "," + theirs;
  poll(kLoggedOut, both, kPhone);
  poll(kLoggedOut, both, kOtherPhone);
  EXPECT_EQ(poll(kLoggedOut, both, kPhone), Ids{mine});
  EXPECT_EQ(poll(kLoggedOut, "", kPhone), Ids{mine});
  EXPECT_EQ(poll(kLoggedOut, both, kOtherPhone), Ids{theirs});
  EXPECT_EQ(poll(kLoggedOut, both, ""), Ids{}) << "a client without an identity owns nothing";
  EXPECT_EQ(site.getWithCookie("/mobile/addprecord.json", {{"imgUrl", site.server().url("/demo/uploads/c.jpg")}}, "")
                .code(),
            kRefusedCode);
  EXPECT_NE(site.getWithCookie("/mobile/preadmsg.json", {{"recordId", mine}}, "", kOtherPhone).code(), 0);
  EXPECT_EQ(poll(kLoggedOut, both, kPhone), Ids{mine});

  // Logged in on the other device, the demo user cannot take this device's record.
  const auto taken = site.getWithCookie("/mobile/ploginupd.json", {{"recordIds", both}}, site.demoSession(), kOtherPhone);
  EXPECT_NE(taken.code(), 0) << taken.body;
  EXPECT_EQ(poll(), Ids{});
  ASSERT_EQ(site.getWithCookie("/mobile/ploginupd.json", {{"recordIds", mine}}, site.demoSession(), kPhone).code(), 0);
  EXPECT_EQ(poll(), Ids{mine});
  EXPECT_EQ(poll(kLoggedOut, both, kPhone), Ids{}) << "the device's record is now the user's";
  EXPECT_EQ(poll(kLoggedOut, both, kOtherPhone), Ids{theirs});
  EXPECT_EQ(site.store().list("photoRecord").size(), 2u);
}

TEST_F(PhotoRecordRoutes, BadRequestsAreRefusedAndChangeNothing) {
  const std::string record = makeRecord("/demo/uploads/a.jpg");
  poll();
  struct Row {
    const char* name;
    const char* path;
    Params params;
  } rows[] = {
      {"a record without its picture", "/mobile/addprecord.json", {}},
      {"a poll naming an empty id", "/mobile/pmsgs.json", {{"recordIds", record + ",,P1"}}},
      {"a poll from before the start", "/mobile/pmsgs.json", {{"offset", "-1"}, {"limit", "20"}}},
      {"closing no record", "/mobile/adpocr.json", {{"satisfy", "1"}}},
      {"closing a record never made", "/mobile/preadmsg.json", {{"recordId", "P404"}}},
      {"closing a record of an odd id", "/mobile/adpocr.json", {{"recordId", "P 1"}, {"satisfy", "1"}}},
      {"binding an empty id", "/mobile/ploginupd.json", {{"recordIds", record + ","}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto reply = site.post(row.path, row.params);
    EXPECT_NE(reply.code(), 0) << reply.body;
    EXPECT_FALSE(reply.json["result"]["resultCode"].value("detail", "").empty());
  }
  EXPECT_EQ(poll(), Ids{record});
  EXPECT_EQ(site.store().list("photoRecord").size(), 1u);
}

}  // namespace
}  // namespace kelvo::demo::sitetest
