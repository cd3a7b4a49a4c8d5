/*
 * Tests AnswerService against a loopback fixture server: each start call sends its request,
 * delivers the outcome to the delegate set for that operation, updates the models, and logs
 * analytics events. The Recorder acts as every delegate and records each call as a "name:detail"
 * line, together with the event ids logged up to that moment, so tests can tell whether an event
 * came before or after the callback. The fixture builds a question "7101" with answer 901 and
 * discussion entry 31, assigns the Recorder to every delegate slot, and sets eventBase so that
 * only this test's events are counted. Further tests cover cancelling by operation and by holder,
 * clearing one holder's slot, and refusing requests without the needed ids with code -1998.
 */
#include "qa/legacy/AnswerService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/model/UserMoney.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/legacy/AnswerServiceNetImpl.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/Discuss.h"
#include "qa/model/Praise.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/model/VipQuestionStatus.h"
#include "qa/service/QaOverLoopback.h"

namespace kelvo {
namespace {

using testing::loadReply;
using testing::Reply;

// Events before this many (the login's own) are not looked at.
std::size_t eventBase = 0;

// Returns only events at or after eventBase. It also expects every event's label to equal its id;
// a mismatch fails the calling test from inside this helper.
std::vector<std::string> eventIds() {
  std::vector<std::string> ids;
  const auto& events = KXUMSAgent::getInstance()->events();
  for (std::size_t i = eventBase; i < events.size(); ++i) {
    const auto& event = events[i];
    EXPECT_EQ(event.label, event.eventId);
    ids.push_back(event.eventId);
  }
  return ids;
}

// Takes every answer delegate call, as "name:detail" lines, with the events
// logged so far at the time of each call.
class Recorder : public PraiseUserAnswerDelegate,
                 public AdoptBestAnswerDelegate,
                 public ReportAnswerDelegate,
                 public DeleteAnswerDelegate,
                 public ReportDiscussDelegate,
                 public GetVipQSDetailsDelegate,
                 public AddReplyDelegate,
                 public AdoptVipAnswerDelegate,
                 public AppraiseAnswerDelegate,
                 public GetVipQuestionStatusDelegate {
 public:
  // Grows in step with eventsAtCall; entry i of each belongs to the same callback.
  std::vector<std::string> calls;
  // For example, an empty eventsAtCall[0] together with a non-empty eventIds() afterwards shows
  // that the event was logged after the first callback.
  std::vector<std::vector<std::string>> eventsAtCall;

  // Snapshots the events at the moment of the call, so later logging does not change what is
  // recorded.
  void add(std::string call) {
    calls.push_back(std::move(call));
    eventsAtCall.push_back(eventIds());
  }
  // Only the numeric code of the result goes into the line, for example "praise failed:-7".
  static std::string code(const AnswerServiceResult& result) { return std::to_string(result->code); }

  void didPraiseUserAnswerSuccess(const std::shared_ptr<UserAnswer>&) override { add("praise"); }
  void didPraiseUserAnswerFail(const AnswerServiceResult& r, const std::shared_ptr<UserAnswer>&) override {
    add("praise failed:" + code(r));
  }
  void didAdoptBestAnswerSuccess(const std::shared_ptr<UserAnswer>&, const std::shared_ptr<UserQuestion>&,
                                 const std::shared_ptr<UserMoney>&, std::int64_t returned, std::int64_t award) override {
    add("adopt:" + std::to_string(returned) + ":" + std::to_string(award));
  }
  void didAdoptBestAnswerFail(const AnswerServiceResult& r, const std::shared_ptr<UserAnswer>&,
                              const std::shared_ptr<UserQuestion>&) override {
    add("adopt failed:" + code(r));
  }
  void didReportAnswerSuccess(const std::shared_ptr<UserAnswer>&) override { add("report"); }
  void didReportAnswerFail(const AnswerServiceResult& r, const std::shared_ptr<UserAnswer>&) override {
    add("report failed:" + code(r));
  }
  void didDeleteAnswerSuccess(const std::shared_ptr<UserAnswer>&) override { add("delete"); }
  void didDeleteAnswerFail(const AnswerServiceResult& r, const std::shared_ptr<UserAnswer>&) override {
    add("delete failed:" + code(r));
  }
  void didReportDiscussSuccess(const std::shared_ptr<Discuss>&) override { add("report entry"); }
  void didReportDiscussFail(const AnswerServiceResult& r, const std::shared_ptr<Discuss>&) override {
    add("report entry failed:" + code(r));
  }
  void didGetVipQSDetailsSuccess(const DiscussList& replies, const std::shared_ptr<UserAnswer>&,
                                 const std::shared_ptr<VipQuestionStatus>& status, std::int64_t offset,
                                 std::int64_t limit, const std::optional<std::string>&,
                                 const std::optional<std::string>&, const std::shared_ptr<TeacherInfo>& teacher) override {
    // For example, "details:2:status:teacher:0:20" means two replies, a status present, a teacher
    // present, offset 0 and limit 20; a dash marks a part that is missing.
    add("details:" + std::to_string(replies.size()) + ":" + (status ? "status" : "-") + ":" + (teacher ? "teacher" : "-") +
        ":" + std::to_string(offset) + ":" + std::to_string(limit));
  }
  void didGetVipQSDetailsFail(const AnswerServiceResult& r, const std::shared_ptr<UserAnswer>&, std::int64_t offset,
                              std::int64_t limit) override {
    add("details failed:" + code(r) + ":" + std::to_string(offset) + ":" + std::to_string(limit));
  }
  void didAddReplySuccess(const std::shared_ptr<Discuss>& entry, const std::shared_ptr<UserAnswer>&) override {
    add("reply:" + std::to_string(entry->inquiryId));
  }
  void didAddReplyFail(const AnswerServiceResult& r, const std::shared_ptr<Discuss>&,
                       const std::shared_ptr<UserAnswer>&) override {
    add("reply failed:" + code(r));
  }
  void didAdoptVipAnswerSuccess(const std::shared_ptr<UserAnswer>&, const std::shared_ptr<UserQuestion>&) override {
    add("adopt teacher");
  }
  void didAdoptVipAnswerFail(const AnswerServiceResult& r, const std::shared_ptr<UserAnswer>&,
                             const std::shared_ptr<UserQuestion>&) override {
    add("adopt teacher failed:" + code(r));
  }
  void didAppraiseAnswerSuccess(const std::shared_ptr<UserAnswer>&, const std::shared_ptr<UserQuestion>&,
                                const Value& appraise, const std::optional<std::string>& content) override {
    // The appraisal Value is dumped as JSON and a missing reason becomes "-", so an appraisal of 1
    // without a reason gives "appraise:1:-".
    add("appraise:" + appraise.dump() + ":" + content.value_or("-"));
  }
  void didAppraiseAnswerFail(const AnswerServiceResult& r, const std::shared_ptr<UserAnswer>&,
                             const std::shared_ptr<UserQuestion>&, const Value&,
                             const std::optional<std::string>&) override {
    add("appraise failed:" + code(r));
  }
  void didGetVipQuestionStatusSuccess(const std::shared_ptr<VipQuestionStatus>& status) override {
    add("status:" + std::to_string(status->questionState));
  }
  void didGetVipQuestionStatusFail(const AnswerServiceResult& r) override { add("status failed:" + code(r)); }
};

class AnswerServiceOverLoopback : public testing::QaOverLoopback {
 protected:
  // Sets all ten delegate slots of the shared service at once; passing nullptr empties them all,
  // which the no-delegate tests use.
  void setAllDelegates(const std::shared_ptr<Recorder>& to) {
    service->praiseUserAnswerDelegate = to;
    service->adoptBestAnswerDelegate = to;
    service->reportAnswerDelegate = to;
    service->deleteAnswerDelegate = to;
    service->reportDiscussDelegate = to;
    service->getVipQSDetailsDelegate = to;
    service->addReplyDelegate = to;
    service->adoptVipAnswerDelegate = to;
    service->appraiseAnswerDelegate = to;
    service->getVipQuestionStatusDelegate = to;
  }
  // The ids set here are the values that the request rows and parser fixtures expect: question
  // 7101, answer 901 and entry 31.
  AnswerServiceOverLoopback() {
    // The events an earlier test of the process logged are not this test's.
    eventBase = KXUMSAgent::getInstance()->events().size();
    setAllDelegates(recorder);
    question->questionId = "7101";
    answer->answerId = 901;
    answer->question = question;
    // A count of 4 with praising enabled; a praise that reaches the delegate should change this to
    // 5 and disabled.
    answer->praise = Praise::praiseWithCount(4, true);
    entry->inquiryId = 31;
    // The entry points back to the answer, and through it to the question, which is where its
    // report takes qId and aId from.
    entry->answer = answer;
  }

  // True once the recorder holds at least count calls, counting calls already there.
  bool waitForCalls(std::size_t count) {
    return waitFor([&] { return recorder->calls.size() >= count; });
  }
  // The network manager's operation count shows whether a cancelled request is still queued.
  static std::size_t inFlight() { return DataManager::getInstance()->dataNetManager()->getOperationCount(); }

  // getInstance returns one shared service, so the constructor must reassign every slot for each
  // test.
  std::shared_ptr<AnswerService> service = AnswerService::getInstance();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  std::shared_ptr<UserQuestion> question = std::make_shared<UserQuestion>();
  std::shared_ptr<UserAnswer> answer = std::make_shared<UserAnswer>();
  std::shared_ptr<Discuss> entry = std::make_shared<Discuss>();
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(AnswerServiceOverLoopback, EachOperationSendsItsRequest) {
  logIn();
  auto noReward = std::make_shared<UserMoney>();
  auto reply = std::make_shared<Discuss>();
  reply->content = UserTalking::talkingWithText(std::string("谢谢"), std::string());
  struct Row {
    const char* name;
    std::function<void(AnswerService&)> start;
    const char* method;
    const char* path;
    Pairs values;
  };
  // Every row must send exactly one request with exactly these fields; for example, a reward
  // object with nothing set still sends extPibbet 0, and a nullptr reward omits the field.
  const std::vector<Row> rows = {
      {"praise", [&](AnswerService& s) { EXPECT_TRUE(s.startPraiseUserAnswer(answer)); }, "POST", "/mobile/commend.json",
       {{"aid", "901"}, {"qid", "7101"}}},
      // An extra reward of 0 Pibbet still goes.
      {"adopt with a reward", [&](AnswerService& s) { s.startAdoptBestAnswer(answer, question, noReward); }, "GET",
       "/mobile/adoptBestAnswer.json", {{"wenTiId", "7101"}, {"daAnId", "901"}, {"extPibbet", "0"}}},
      {"adopt without a reward", [&](AnswerService& s) { s.startAdoptBestAnswer(answer, question, nullptr); }, "GET",
       "/mobile/adoptBestAnswer.json", {{"wenTiId", "7101"}, {"daAnId", "901"}}},
      {"report an answer", [&](AnswerService& s) { s.startReportAnswer(answer, "广告"); }, "POST",
       "/mobile/jubaoDaAn.json", {{"qId", "7101"}, {"aId", "901"}, {"cause", "广告"}}},
      {"delete an answer", [&](AnswerService& s) { s.startDeleteAnswer(answer); }, "GET", "/mobile/deleteDaAn.json",
       {{"qId", "7101"}, {"aId", "901"}}},
      {"report an entry", [&](AnswerService& s) { s.startReportDiscuss(entry, "骂人"); }, "POST",
       "/mobile/jubaoHuifu.json", {{"qId", "7101"}, {"aId", "901"}, {"recommendId", "31"}, {"cause", "骂人"}}},
      {"teacher answer", [&](AnswerService& s) { s.startGetVipQSDetails(answer, 20, 10); }, "GET",
       "/mobile/answerFromTeacherWithReply.json", {{"wenTiId", "7101"}, {"limit", "10"}, {"offset", "20"}}},
      // An empty picture address still goes.
      {"teacher reply", [&](AnswerService& s) { EXPECT_TRUE(s.startAddReply(reply, answer)); }, "POST",
       "/mobile/addReply.json", {{"wenTiId", "7101"}, {"daAnId", "901"}, {"content", "谢谢"}, {"imgUrl", ""}}},
      {"adopt the teacher answer", [&](AnswerService& s) { s.startAdoptVipAnswer(answer, question); }, "GET",
       "/mobile/adoptTeacherAnswer.json", {{"wenTiId", "7101"}, {"daAnId", "901"}}},
      {"appraise with a reason", [&](AnswerService& s) { s.startAppraiseAnswer(answer, question, "2", "太快"); }, "POST",
       "/mobile/appraise.json", {{"wenTiId", "7101"}, {"daAnId", "901"}, {"appraise", "2"}, {"appraiseContent", "太快"}}},
      {"appraise without a reason", [&](AnswerService& s) { s.startAppraiseAnswer(answer, question, 1, std::nullopt); },
       "POST", "/mobile/appraise.json", {{"wenTiId", "7101"}, {"daAnId", "901"}, {"appraise", "1"}}},
      {"status", [&](AnswerService& s) { s.startGetVipQuestionStatus("7101"); }, "GET",
       "/mobile/getAnswerVipQStatus.json", {{"qIdStr", "7101"}}},
  };
  // Every /mobile/ path answers with code -7, so each operation ends quickly in its fail callback,
  // which gives waitForCalls(1) something to wait for.
  server.routePrefix(testing::FixtureServer::kAnyMethod, "/mobile/", Reply::json(envelope(-7)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing both records per row keeps earlier rows from counting toward this row's single
    // request and single call.
    server.clearRecords();
    recorder->calls.clear();
    row.start(*service);
    ASSERT_TRUE(waitForCalls(1));
    const auto sent = server.requestsTo(row.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, row.method);
    // GET rows are matched on query parameters, POST rows on form fields.
    EXPECT_EQ(testing::byKey(std::string(row.method) == "GET" ? sent[0].queryParams : sent[0].formFields),
              testing::byKey(row.values));
  }
  // Starting the reply sets its inquirer to the logged-in user.
  EXPECT_EQ(reply->inquirer, UserCenter::myUserCenter()->myUser());
}

TEST_F(AnswerServiceOverLoopback, PraiseNeedsALoginAndADelegateAndLogsAfterTheSuccessCall) {
  server.route("POST", "/mobile/commend.json", Reply::json(envelope(0)));
  // Before logIn both calls return false and nothing is queued.
  EXPECT_FALSE(service->startPraiseUserAnswer(answer));
  EXPECT_FALSE(service->startAddReply(entry, answer));
  EXPECT_EQ(inFlight(), 0u);

  logIn();
  // Moved forward so that the login's own events are not counted.
  eventBase = KXUMSAgent::getInstance()->events().size();
  // With no praise delegate, the posted notification is the only sign that the reply arrived.
  NotificationLog replies({AnswerServiceNetImpl::kPraiseUserAnswerKey});
  service->praiseUserAnswerDelegate.reset();
  ASSERT_TRUE(service->startPraiseUserAnswer(answer));
  ASSERT_TRUE(waitFor([&] { return replies.posted.size() == 1; }));
  // A praise with no delegate leaves the model as it was (still 4 and enabled) and logs nothing.
  EXPECT_EQ(answer->praise->praiseCnt, 4);
  EXPECT_TRUE(answer->praise->isEnablePraise);
  EXPECT_TRUE(eventIds().empty());

  service->praiseUserAnswerDelegate = recorder;
  ASSERT_TRUE(service->startPraiseUserAnswer(answer));
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"praise"}));
  // The event was not logged yet when the callback ran, but it is there afterwards, so it is
  // logged after the success call.
  EXPECT_TRUE(recorder->eventsAtCall[0].empty());
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"1308"}));
  // 4 + 1 = 5, and praising is now disabled for this answer.
  EXPECT_EQ(answer->praise->praiseCnt, 5);
  EXPECT_FALSE(answer->praise->isEnablePraise);
}

TEST_F(AnswerServiceOverLoopback, AdoptionLogsWhateverTheOutcomeAndUpdatesWithoutADelegate) {
  server.route("GET", "/mobile/adoptBestAnswer.json", Reply::json(envelope(-3)));
  service->startAdoptBestAnswer(answer, question, nullptr);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(recorder->calls.back(), "adopt failed:-3");
  // A failed adoption still logs its event.
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"1311"}));
  EXPECT_FALSE(answer->isAdopted);

  // Code 1 is no success here.
  Value one = loadReply("adopt-best-answer.json");
  // The full fixture with code 1 still counts as a failure, so adoptCnt stays 0.
  one["result"]["resultCode"]["code"] = 1;
  server.route("GET", "/mobile/adoptBestAnswer.json", Reply::json(one));
  service->startAdoptBestAnswer(answer, question, nullptr);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(recorder->calls.back(), "adopt failed:1");
  EXPECT_EQ(question->adoptCnt, 0);

  service->adoptBestAnswerDelegate.reset();
  server.route("GET", "/mobile/adoptBestAnswer.json", Reply::json(loadReply("adopt-best-answer.json")));
  service->startAdoptBestAnswer(answer, question, nullptr);
  // With no delegate the models are still updated, and the event list shows a third adoption
  // event.
  ASSERT_TRUE(waitFor([&] { return answer->isAdopted; }));
  EXPECT_EQ(question->adoptCnt, 1);
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"1311", "1311", "1311"}));

  service->adoptBestAnswerDelegate = recorder;
  service->startAdoptBestAnswer(answer, question, std::make_shared<UserMoney>());
  ASSERT_TRUE(waitForCalls(3));
  // 10 and 3 are the fixture's returned and awarded values, the same ones the parser test reads.
  EXPECT_EQ(recorder->calls.back(), "adopt:10:3");
}

TEST_F(AnswerServiceOverLoopback, TeacherAdoptionAndAppraisalUpdateAndLogEvenWithoutADelegate) {
  setAllDelegates(nullptr);
  server.route("GET", "/mobile/adoptTeacherAnswer.json", Reply::json(envelope(0)));
  server.route("POST", "/mobile/appraise.json", Reply::json(envelope(0)));
  service->startAdoptVipAnswer(answer, question);
  // Checked before any wait: the adoption event is logged when the call starts, not when the reply
  // arrives.
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"2501"}));
  ASSERT_TRUE(waitFor([&] { return answer->isAdopted; }));
  EXPECT_EQ(question->adoptCnt, 1);
  // Adopting the teacher answer also sets appraisedType to 1.
  EXPECT_EQ(question->appraisedType, 1);

  service->startAppraiseAnswer(answer, question, "2", "太快");
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"2501", "2502"}));
  ASSERT_TRUE(waitFor([&] { return question->appraisedType == 2; }));
  // 2502 is logged at the start of the appraisal and 2504 after the reply to appraisal "2".
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"2501", "2502", "2504"}));

  service->appraiseAnswerDelegate = recorder;
  // The appraisal is passed as the number 1 here, where the earlier call passed the string "2";
  // the later event differs too, 2503 instead of 2504.
  service->startAppraiseAnswer(answer, question, 1, std::nullopt);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"appraise:1:-"}));
  EXPECT_EQ(question->appraisedType, 1);
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"2501", "2502", "2504", "2502", "2503"}));
}

TEST_F(AnswerServiceOverLoopback, TeacherAnswerRepliesReachTheDelegateWithTheirPaging) {
  server.route("GET", "/mobile/answerFromTeacherWithReply.json", Reply::json(loadReply("teacher-answer.json")));
  service->startGetVipQSDetails(answer, 0, 20);
  ASSERT_TRUE(waitForCalls(1));
  // Two replies, because the fixture's third reply has no id.
  EXPECT_EQ(recorder->calls.back(), "details:2:status:teacher:0:20");

  // A teacher answer without its time: success with nothing but the paging.
  Value partial = loadReply("teacher-answer.json");
  partial["result"]["value"]["daAns"][0].erase("submitTime");
  server.route("GET", "/mobile/answerFromTeacherWithReply.json", Reply::json(partial));
  service->startGetVipQSDetails(answer, 20, 20);
  ASSERT_TRUE(waitForCalls(2));
  // The teacher answer lacks its time, yet the call still succeeds; no replies, status or teacher
  // come through, only the offset and limit that were asked for.
  EXPECT_EQ(recorder->calls.back(), "details:0:-:-:20:20");

  Value other = loadReply("teacher-answer.json");
  other["result"]["value"]["wenTi"]["id"] = "5001";
  server.route("GET", "/mobile/answerFromTeacherWithReply.json", Reply::json(other));
  service->startGetVipQSDetails(answer, 40, 20);
  ASSERT_TRUE(waitForCalls(3));
  // A reply for another question fails with -2048, and the failure still carries the request's
  // offset and limit.
  EXPECT_EQ(recorder->calls.back(), "details failed:-2048:40:20");
}

TEST_F(AnswerServiceOverLoopback, StatusWithoutItsExpiryFails) {
  Value json = loadReply("vip-question-status.json");
  json["result"]["value"].erase("expiredMilSecond");
  server.route("GET", "/mobile/getAnswerVipQStatus.json", Reply::json(json));
  service->startGetVipQuestionStatus("7101");
  ASSERT_TRUE(waitForCalls(1));
  // Without expiredMilSecond the status reply fails with -2049 and no success call is made.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"status failed:-2049"}));
}

TEST_F(AnswerServiceOverLoopback, ACancelStopsEveryRequestOfItsKindOnly) {
  Reply slow = Reply::json(envelope(0));
  slow.delaySeconds = 0.05;
  Reply slower = Reply::json(envelope(0));
  slower.delaySeconds = 0.3;
  server.route("GET", "/mobile/deleteDaAn.json", slow);
  server.route("POST", "/mobile/jubaoDaAn.json", slower);
  service->startDeleteAnswer(answer);
  service->startDeleteAnswer(answer);
  service->startReportAnswer(answer, "广告");
  // Cancels both deletions but not the report. Uncancelled deletions, replying after 0.05 s, would
  // beat the 0.3 s report, so the report being the only first call shows both were dropped.
  service->cancelDeleteAnswer();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"report"}));
  // The report has been answered and the deletions were cancelled, so nothing is left queued.
  EXPECT_EQ(inFlight(), 0u);
}

// Two menus share the delete slot: the first starts a deletion and lets
// its turn go to the second, whose own deletion is still running when the
// first is torn down.
TEST_F(AnswerServiceOverLoopback, OneHoldersTeardownLeavesTheOthersRequestAndSlot) {
  Reply slow = Reply::json(envelope(0));
  slow.delaySeconds = 0.3;
  server.route("GET", "/mobile/deleteDaAn.json", slow);
  auto first = std::make_shared<Recorder>();
  auto second = std::make_shared<Recorder>();
  service->deleteAnswerDelegate = first;
  service->startDeleteAnswer(answer);
  service->deleteAnswerDelegate = second;
  auto other = std::make_shared<UserAnswer>();
  other->answerId = 902;
  other->question = question;
  service->startDeleteAnswer(other);
  // Both deletions must reach the server before teardown, so that the cancel hits a request
  // already in flight.
  ASSERT_TRUE(server.waitForRequestCount(2, kWaitSeconds));

  // The first goes away as a handler does: its requests, then its slot.
  service->cancelDeleteAnswer(first.get());
  // Clears the slot only if it still holds first; here it holds second, so it stays.
  service->clearDeleteAnswerDelegate(first.get());
  EXPECT_EQ(service->deleteAnswerDelegate.lock(), second) << "the slot is not the first's to clear";
  // Cancelling with a holder drops only that holder's request, so the second deletion is still
  // queued.
  EXPECT_EQ(inFlight(), 1u) << "the second's deletion runs on";
  ASSERT_TRUE(waitFor([&] { return !second->calls.empty(); }));
  EXPECT_EQ(second->calls, std::vector<std::string>{"delete"});
  // The first holder's cancelled request never calls back to it.
  EXPECT_TRUE(first->calls.empty());

  service->clearDeleteAnswerDelegate(second.get());
  // Cleared by its own holder, the slot is now empty.
  EXPECT_EQ(service->deleteAnswerDelegate.lock(), nullptr);
}

TEST_F(AnswerServiceOverLoopback, AnAnswerWithoutItsQuestionIsRefusedAndNothingSent) {
  logIn();
  auto lone = std::make_shared<UserAnswer>();
  // An answer without a question is refused before sending: the call returns false and the fail
  // callback gets -1998.
  EXPECT_FALSE(service->startPraiseUserAnswer(lone));
  service->startDeleteAnswer(lone);
  // A status request with no question id is refused the same way, with -1998.
  service->startGetVipQuestionStatus(std::nullopt);
  ASSERT_TRUE(waitForCalls(3));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"praise failed:-1998", "delete failed:-1998", "status failed:-1998"}));
  for (const char* path : {"/mobile/commend.json", "/mobile/deleteDaAn.json", "/mobile/getAnswerVipQStatus.json"}) {
    EXPECT_TRUE(server.requestsTo(path).empty()) << path;
  }
}

TEST_F(AnswerServiceOverLoopback, OnlyADiscussionEntryWithItsIdIsReported) {
  // Every row of a discussion carries the discussed answer; only an entry
  // has the id a report names.
  struct Row {
    const char* name;
    std::int32_t type;
    std::int64_t id;
  };
  // Only the entry type with a non-zero id may be reported; the fixture's entry 31 passes in the
  // first request test, while every row here fails.
  const std::vector<Row> rows = {{"the asker's supplement", Discuss::kSupplyType, 0},
                                 {"the question", Discuss::kQuestionType, 0},
                                 {"the answer", Discuss::kAnswerType, 0},
                                 {"an entry not yet sent", Discuss::kEntryType, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    recorder->calls.clear();
    auto refused = std::make_shared<Discuss>();
    refused->answer = answer;
    refused->inquiryType = row.type;
    refused->inquiryId = row.id;
    service->startReportDiscuss(refused, "骂人");
    ASSERT_TRUE(waitForCalls(1));
    // Each refusal reaches the fail callback with -1998 without any request, as checked for the
    // path below.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"report entry failed:-1998"});
  }
  EXPECT_TRUE(server.requestsTo("/mobile/jubaoHuifu.json").empty());
}

}  // namespace
}  // namespace kelvo
