/*
 * Drives DailyService's delegate calls over the loopback server and checks them as text. Recorder
 * implements all nine delegate interfaces and turns each callback into one line, its values joined
 * by colons, so a test compares a single vector of strings. Recorder also keeps the last home days
 * and comments for closer checks. The fixture points every slot at one recorder in SetUp, and
 * answered waits until enough lines have come. The tests cover what each operation sends, which
 * replies count as success, how home and comment replies are filtered, and comments tied to the
 * signed-in user. They also cover how cancel and clear behave when two screens share a slot.
 */
#include "daily/service/DailyService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "daily/model/DailyComment.h"
#include "daily/model/DailyHomeItemKeys.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/service/QaOverLoopback.h"

namespace kelvo {
namespace {

// Takes every daily delegate call as one line; keeps the last comments.
class Recorder : public GetDailyHomeDelegate,
                 public GetDailyPraiseSpitDelegate,
                 public MakeDailyPraiseDelegate,
                 public MakeDailySpitDelegate,
                 public GetDailySwitchStateDelegate,
                 public SetDailySwitchStateDelegate,
                 public ProposeDailyCommentDelegate,
                 public GetDailyCommentsDelegate,
                 public PraiseDailyCommentDelegate {
 public:
  // Lines arrive in the order the callbacks run. Tests clear this list before each row.
  std::vector<std::string> calls;
  // The days value of the last successful home call, replaced on every success.
  Value days;
  DailyComments comments;

  static std::string code(const DailyServiceResult& r) { return std::to_string(r->code); }
  // Bools are passed through this too, so true prints as 1 and false as 0. For example, canComment
  // 0 shows as ":0:" in the counts line.
  static std::string n(std::int64_t v) { return std::to_string(v); }

  void didGetDailyHomeSuccess(const Value& d, std::int64_t offset, std::int64_t limit) override {
    days = d;
    calls.push_back("home:" + n(offset) + ":" + n(limit));
  }
  void didGetDailyHomeFail(const DailyServiceResult& r, std::int64_t offset, std::int64_t limit) override {
    calls.push_back("home failed:" + code(r) + ":" + n(offset) + ":" + n(limit));
  }
  void didGetDailyPraiseSpitSuccess(std::int64_t id, std::int64_t praise, std::int64_t spit, bool enabled,
                                    std::int64_t type, std::int64_t count) override {
    calls.push_back("counts:" + n(id) + ":" + n(praise) + ":" + n(spit) + ":" + n(enabled) + ":" + n(type) + ":" +
                    n(count));
  }
  void didGetDailyPraiseSpitFail(const DailyServiceResult& r, std::int64_t id) override {
    calls.push_back("counts failed:" + code(r) + ":" + n(id));
  }
  void didMakeDailyPraiseSuccess(std::int64_t id) override { calls.push_back("praise:" + n(id)); }
  void didMakeDailyPraiseFail(const DailyServiceResult& r, std::int64_t id) override {
    calls.push_back("praise failed:" + code(r) + ":" + n(id));
  }
  void didMakeDailySpitSuccess(std::int64_t id) override { calls.push_back("spit:" + n(id)); }
  void didMakeDailySpitFail(const DailyServiceResult& r, std::int64_t id) override {
    calls.push_back("spit failed:" + code(r) + ":" + n(id));
  }
  void didGetDailySwitchStateSuccess(bool state) override { calls.push_back("switch:" + n(state)); }
  void didGetDailySwitchStateFail(const DailyServiceResult& r) override { calls.push_back("switch failed:" + code(r)); }
  void didSetDailySwitchStateSuccess(bool state) override { calls.push_back("set switch:" + n(state)); }
  // The failure line also gives the state that was asked for. The set-switch row expects 0 after
  // asking for false.
  void didSetDailySwitchStateFail(const std::shared_ptr<ServiceResultObject>& r, bool state) override {
    calls.push_back("set switch failed:" + code(r) + ":" + n(state));
  }
  void didProposeDailyCommentSuccess(const std::shared_ptr<DailyComment>& c) override {
    // The line shows the id and time text the service wrote into the posted comment, not the
    // values it was started with.
    calls.push_back("posted:" + n(c->commentID) + ":" + c->timeString);
  }
  void didProposeDailyCommentFail(const DailyServiceResult& r) override { calls.push_back("post failed:" + code(r)); }
  void didGetDailyCommentsSuccess(const DailyComments& c, std::int64_t offset, std::int64_t limit) override {
    comments = c;
    calls.push_back("comments:" + n(c.size()) + ":" + n(offset) + ":" + n(limit));
  }
  void didGetDailyCommentsFail(const DailyServiceResult& r, std::int64_t offset, std::int64_t limit) override {
    calls.push_back("comments failed:" + code(r) + ":" + n(offset) + ":" + n(limit));
  }
  void didPraiseDailyCommentSuccess(const std::shared_ptr<DailyComment>& c) override {
    // praiseEnabled is read after the praise has been handled, and the praise-comment row expects
    // 0.
    calls.push_back("praised comment:" + n(c->praiseEnabled));
  }
  void didPraiseDailyCommentFail(const DailyServiceResult& r, const std::shared_ptr<DailyComment>&) override {
    calls.push_back("praise comment failed:" + code(r));
  }
};

class DailyServiceOverLoopback : public testing::QaOverLoopback {
 protected:
  void SetUp() override {
    service = DailyService::getInstance();
    recorder = std::make_shared<Recorder>();
    // Every slot points at the same recorder, so any operation's callback lands in one calls list.
    setAll(recorder);
  }
  void setAll(const std::shared_ptr<Recorder>& to) {
    service->setGetDailyHomeDelegate(to);
    service->setGetDailyPraiseSpitDelegate(to);
    service->setMakeDailyPraiseDelegate(to);
    service->setMakeDailySpitDelegate(to);
    service->setGetDailySwitchStateDelegate(to);
    service->setSetDailySwitchStateDelegate(to);
    service->setProposeDailyCommentDelegate(to);
    service->setGetDailyCommentsDelegate(to);
    service->setPraiseDailyCommentDelegate(to);
  }
  // Waits until at least the given number of lines exist, one by default. It says nothing about
  // more lines arriving later.
  bool answered(std::size_t calls = 1) {
    return waitFor([&] { return recorder->calls.size() >= calls; });
  }
  // Builds a comment with only its ids and content set. Content goes through setContent rather
  // than a field.
  static std::shared_ptr<DailyComment> comment(std::int64_t dailyId, std::int64_t commentId, std::string text) {
    auto c = std::make_shared<DailyComment>();
    c->dailyID = dailyId;
    c->commentID = commentId;
    c->setContent(std::move(text));
    return c;
  }

  std::shared_ptr<DailyService> service;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(DailyServiceOverLoopback, EachOperationSendsItsPathAndValuesAndReportsBySuccessRule) {
  struct Row {
    const char* name;
    const char* method;
    const char* path;
    Value reply;
    std::function<void(DailyService&)> start;
    std::map<std::string, std::string> sent;
    std::string call;
  };
  // Each row gives the method, path, reply, start call, the form or query values the request must
  // carry, and the single expected line. In the counts row, zanNum 12, tucaoNum 3, canComment 0,
  // commentType 2 and pinglunNum 40 become "77:12:3:0:2:40". In the switch row, a dailyPaperSwitch
  // of 2 is reported as 1. The post row expects the server's Id 901 and a fixed time text.
  const std::vector<Row> rows = {
      {"home", "GET", "/mobile/browseDailyPapers.json", envelope(0, {{"dailyPapers", Value::array()}}),
       [](DailyService& s) { s.startGetDailyHome(4, 2); }, {{"dateOffset", "4"}, {"dateLimit", "2"}}, "home:4:2"},
      {"counts", "GET", "/mobile/getDailyPaperDetailExtInfo.json",
       envelope(0, {{"zanNum", 12}, {"tucaoNum", 3}, {"canComment", 0}, {"commentType", 2}, {"pinglunNum", 40}}),
       [](DailyService& s) { s.startGetDailyPraiseSpit(77); }, {{"dailyPaperId", "77"}}, "counts:77:12:3:0:2:40"},
      {"praise", "GET", "/mobile/dailyPaperDoZan.json", envelope(0), [](DailyService& s) { s.startMakeDailyPraise(5); },
       {{"dailyPaperId", "5"}}, "praise:5"},
      // Code 1 is a failure for the daily facade.
      {"spit", "GET", "/mobile/dailyPaperDoTuCao.json", envelope(1), [](DailyService& s) { s.startMakeDailySpit(6); },
       {{"dailyPaperId", "6"}}, "spit failed:1:6"},
      {"read switch", "GET", "/mobile/getIosDevices.json", envelope(0, {{"dailyPaperSwitch", 2}}),
       [](DailyService& s) { s.startGetDailySwitchState(); }, {}, "switch:1"},
      {"set switch", "POST", "/mobile/setIosDevices.json", envelope(3001),
       [](DailyService& s) { s.startSetDailySwitchState(false, "ab12"); }, {{"iosToken", "ab12"}, {"dailyPaper", "0"}},
       "set switch failed:3001:0"},
      {"post comment", "POST", "/mobile/addDpPingLun.json", envelope(0, {{"Id", 901}}),
       [](DailyService& s) { s.startProposeDailyComment(comment(8, 0, "好 文")); },
       {{"articleId", "8"}, {"content", "好 文"}}, "posted:901:刚刚"},
      {"read comments", "GET", "/mobile/getDpPingLun.json", envelope(0, {{"dailyPaperPingLuns", Value::array()}}),
       [](DailyService& s) { s.startGetDailyComments(8, 10, 11); },
       {{"articleId", "8"}, {"offset", "10"}, {"limit", "11"}}, "comments:0:10:11"},
      {"praise comment", "GET", "/mobile/doZan2DpPingLun.json", envelope(0),
       [](DailyService& s) { s.startPraiseDailyComment(comment(8, 33, "x")); },
       {{"articleId", "8"}, {"dpPingLunId", "33"}}, "praised comment:0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    recorder->calls.clear();
    // Clearing old records lets the size check below count only this row's request.
    server.clearRecords();
    server.route(row.method, row.path, testing::Reply::json(row.reply));
    row.start(*service);
    ASSERT_TRUE(answered());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{row.call});
    const auto sent = server.requestsTo(row.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, row.method);
    for (const auto& [name, value] : row.sent) {
      // POST operations are checked by form field and GET operations by query parameter. The name
      // is printed when a value differs.
      EXPECT_EQ(std::string(row.method) == "POST" ? sent[0].formField(name) : sent[0].queryParam(name), value)
          << name;
    }
  }
}

TEST_F(DailyServiceOverLoopback, HomeRepliesKeepCompleteDaysAndArticles) {
  // Article 31 is complete with two image URLs. Article 32 has no imageUrls key, and article 33
  // has an empty image list.
  const Value article = {{"id", 31}, {"title", "猫 &amp; 狗"}, {"linkUrl", "http://site/31"},
                         {"imageUrls", {"http://img/a.jpg", "http://img/b.jpg"}}};
  Value noImages = {{"id", 32}, {"title", "无图"}, {"linkUrl", "http://site/32"}};
  Value emptyImages = {{"id", 33}, {"title", "空图"}, {"linkUrl", "http://site/33"}, {"imageUrls", Value::array()}};
  const Value reply = envelope(
      0, {{"dailyPapers",
           {{{"date", {{"mdStr", "12月13日"}, {"weekStr", "星期日"}}},
             {"date2DailyPapers", {article, noImages, emptyImages}}},
            // No weekday: the whole day is left out.
            {{"date", {{"mdStr", "12月12日"}}}, {"date2DailyPapers", {article}}}}}});
  server.route("GET", "/mobile/browseDailyPapers.json", testing::Reply::json(reply));
  service->startGetDailyHome(0, 2);
  ASSERT_TRUE(answered());
  // Only the day with a weekday is kept. Article 32, without imageUrls, is dropped, while 33, with
  // an empty list, stays but has no image key. Article 31 keeps the second of its two URLs, and
  // its title has "&amp;" decoded.
  const Value expected = Value::array({{{DailyHomeItemKeyDate, "12月13日"},
                                        {DailyHomeItemKeyWeek, "星期日"},
                                        {DailyHomeItemKeyPapers,
                                         {{{DailyHomeItemKeyPaperId, 31},
                                           {DailyHomeItemKeyPaperTitle, "猫 & 狗"},
                                           {DailyHomeItemKeyPaperLinkUrl, "http://site/31"},
                                           {DailyHomeItemKeyPaperImageUrl, "http://img/b.jpg"}},
                                          {{DailyHomeItemKeyPaperId, 33},
                                           {DailyHomeItemKeyPaperTitle, "空图"},
                                           {DailyHomeItemKeyPaperLinkUrl, "http://site/33"}}}}}});
  EXPECT_EQ(recorder->days, expected);
}

TEST_F(DailyServiceOverLoopback, MissingValuesAreFailuresWithTheRequestsOwnValues) {
  struct Row {
    const char* name;
    const char* path;
    Value reply;
    std::function<void(DailyService&)> start;
    std::string call;
  };
  // A home reply without days still succeeds with its request's offset and limit. Counts without
  // canComment, a switch reply without its value and comments without their list all fail with
  // code -2049. Each failure line carries the request's own id or offset and limit, and a body
  // that is not JSON fails the same way.
  const std::vector<Row> rows = {
      {"home without days is an empty success", "/mobile/browseDailyPapers.json", envelope(0),
       [](DailyService& s) { s.startGetDailyHome(0, 2); }, "home:0:2"},
      {"counts without canComment", "/mobile/getDailyPaperDetailExtInfo.json",
       envelope(0, {{"zanNum", 12}, {"tucaoNum", 3}}), [](DailyService& s) { s.startGetDailyPraiseSpit(77); },
       "counts failed:-2049:77"},
      {"switch without its value", "/mobile/getIosDevices.json", envelope(0),
       [](DailyService& s) { s.startGetDailySwitchState(); }, "switch failed:-2049"},
      {"comments without their list", "/mobile/getDpPingLun.json", envelope(0),
       [](DailyService& s) { s.startGetDailyComments(8, 0, 11); }, "comments failed:-2049:0:11"},
      {"a reply that is not JSON", "/mobile/browseDailyPapers.json", Value(),
       [](DailyService& s) { s.startGetDailyHome(2, 2); }, "home failed:-2049:2:2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    recorder->calls.clear();
    // A null row reply is served as an HTML text body, so the service gets a body it cannot parse
    // as JSON.
    server.route("*", row.path,
                 row.reply.is_null() ? testing::Reply::text("<html>") : testing::Reply::json(row.reply));
    row.start(*service);
    ASSERT_TRUE(answered());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{row.call});
  }
}

TEST_F(DailyServiceOverLoopback, PostWithoutIdFailsAndTheCommentKeepsNoId) {
  server.route("POST", "/mobile/addDpPingLun.json", testing::Reply::json(envelope(0)));
  // The reply below has no Id, so the post fails and the comment keeps commentID 0.
  auto posted = comment(8, 0, "hello");
  service->startProposeDailyComment(posted);
  ASSERT_TRUE(answered());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"post failed:-2049"});
  EXPECT_EQ(posted->commentID, 0);
}

TEST_F(DailyServiceOverLoopback, CommentsNameTheSignedInUserByTheSameObject) {
  // The signed-in user must exist before the reply is decoded, so the comment by that user can be
  // matched to it.
  logIn();
  const auto me = UserCenter::myUserCenter()->myUser();
  ASSERT_TRUE(me);
  const Value full = {{"articleId", 8}, {"id", 1}, {"content", "a &lt; b"}, {"userName", "小红"},
                      {"userId", "555"}, {"submitTimeString", "3分钟前"}, {"zanNum", 4}, {"hasZan", 1},
                      {"userPicUrl", "http://img/h.jpg"}};
  // This comment's userId is the signed-in user's id, and it has no hasZan field.
  const Value mine = {{"articleId", 8}, {"id", 2}, {"content", "我的"}, {"userName", "x"},
                      {"userId", me->userId}, {"submitTimeString", "刚才"}};
  const Value noHead = {{"articleId", 8}, {"id", 3}, {"content", "c"}, {"userName", "小刚"},
                        {"userId", "556"}, {"submitTimeString", "1天前"}};
  // No time text: left out.
  const Value incomplete = {{"articleId", 8}, {"id", 4}, {"content", "d"}, {"userName", "e"}, {"userId", "557"}};
  server.route("GET", "/mobile/getDpPingLun.json",
               testing::Reply::json(envelope(0, {{"dailyPaperPingLuns", {full, mine, incomplete, noHead}}})));
  service->startGetDailyComments(8, 0, 11);
  ASSERT_TRUE(answered());
  const auto& got = recorder->comments;
  // Four comments are sent and the one without submitTimeString is dropped, so noHead moves to
  // index 2.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0]->content(), "a < b");
  EXPECT_EQ(got[0]->praiseNum, 4);
  // hasZan 1 makes praiseEnabled false, while the comment without hasZan stays praiseable.
  EXPECT_FALSE(got[0]->praiseEnabled);
  EXPECT_EQ(got[0]->timeString, "3分钟前");
  EXPECT_EQ(got[0]->user->headURL, "http://img/h.jpg");
  // The comment by the signed-in user points at the same User object, not a copy with the same id.
  EXPECT_EQ(got[1]->user.get(), me.get());
  EXPECT_TRUE(got[1]->praiseEnabled);
  EXPECT_EQ(got[2]->commentID, 3);
  EXPECT_EQ(got[2]->user->username(), "小刚");
  // A comment without userPicUrl is kept, with an empty head URL.
  EXPECT_EQ(got[2]->user->headURL, "");
}

TEST_F(DailyServiceOverLoopback, APostedCommentIsCompletedWithTheSignedInAuthor) {
  logIn();
  server.route("POST", "/mobile/addDpPingLun.json", testing::Reply::json(envelope(0, {{"Id", 42}})));
  auto posted = comment(8, 0, "x");
  // The time text is set beforehand so the check below shows the service overwrites it.
  posted->timeString = "old";
  service->startProposeDailyComment(posted);
  ASSERT_TRUE(answered());
  // On success the posted object itself is changed: it gets the server's Id 42, the signed-in user
  // object and a fixed time text.
  EXPECT_EQ(posted->commentID, 42);
  EXPECT_EQ(posted->user.get(), UserCenter::myUserCenter()->myUser().get());
  EXPECT_EQ(posted->timeString, "刚刚");
}

TEST_F(DailyServiceOverLoopback, ACancelledRequestCallsNothing) {
  server.route("GET", "/mobile/getDpPingLun.json",
               testing::Reply::json(envelope(0, {{"dailyPaperPingLuns", Value::array()}})));
  server.route("GET", "/mobile/getIosDevices.json", testing::Reply::json(envelope(0, {{"dailyPaperSwitch", 0}})));
  service->startGetDailyComments(8, 0, 11);
  // The comments request is cancelled before its reply can come. The switch request started next
  // gives answered something to wait for.
  service->cancelGetDailyComments();
  service->startGetDailySwitchState();
  ASSERT_TRUE(answered());
  // Let any reply still on its way arrive.
  ASSERT_TRUE(waitFor([] { return DataManager::getInstance()->dataNetManager()->getOperationCount() == 0; }));
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"switch:0"});
}

TEST_F(DailyServiceOverLoopback, AScreenLeavingASharedSlotLeavesTheOtherScreensSlotAndRequest) {
  server.route("GET", "/mobile/getDpPingLun.json",
               testing::Reply::json(envelope(0, {{"dailyPaperPingLuns", Value::array()}})));
  auto first = std::make_shared<Recorder>();
  auto second = recorder;
  // The first screen takes the slot and starts a request for article 8. The second then takes the
  // slot and asks for article 9 at offset 20.
  service->setGetDailyCommentsDelegate(first);
  service->startGetDailyComments(8, 0, 11);
  service->setGetDailyCommentsDelegate(second);
  service->startGetDailyComments(9, 20, 11);
  // The first screen goes away.
  service->clearGetDailyCommentsDelegate(first.get());
  service->cancelGetDailyComments(first.get());
  first.reset();
  ASSERT_TRUE(answered());
  ASSERT_TRUE(waitFor([] { return DataManager::getInstance()->dataNetManager()->getOperationCount() == 0; }));
  EXPECT_EQ(service->getDailyCommentsDelegate(), second);
  // Only the second screen's reply arrives, with its offset 20 and limit 11.
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"comments:0:20:11"});
  // Its own teardown empties the slot.
  service->clearGetDailyCommentsDelegate(second.get());
  EXPECT_EQ(service->getDailyCommentsDelegate(), nullptr);
}

}  // namespace
}  // namespace kelvo
