#include "qa/legacy/QuestionService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/model/User.h"
#include "capture/model/PhotoSource.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/legacy/QuestionServiceNetImpl.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/QaOverLoopback.h"
#include "qa/service/QaReply.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectService.h"
#include "social/ShareCenter.h"

namespace kelvo {
namespace {
namespace question_service_test {

using testing::loadReply;
using testing::Reply;

// Takes every question delegate call, as "name:detail" lines.
class Recorder : public ProposeQuestionDelegate,
                 public ProposeVipQuestionDelegate,
                 public SupplyQuestionDelegate,
                 public SearchQuestionsDelegate,
                 public ViewQuestionsDelegate,
                 public GetMyQuestionsDelegate,
                 public GetSupplyQuestionsDelegate,
                 public GetUserQuestionDetailDelegate,
                 public GetUserVipQuestionDetailDelegate,
                 public GetRecommendQuestionsDelegate,
                 public GetKnowledgeQuestionDelegate {
 public:
  std::vector<std::string> calls;

  void add(std::string call) { calls.push_back(std::move(call)); }
  static std::string code(const QuestionServiceResult& result) { return std::to_string(result->code); }

  void didProposeQuestionSuccess(const std::shared_ptr<UserQuestion>& q) override {
    add("propose:" + q->questionId.value_or(""));
  }
  void didProposeQuestionFail(const QuestionServiceResult& r, const std::shared_ptr<UserQuestion>&) override {
    add("propose failed:" + code(r));
  }
  void didProposeVipQuestionSuccess(const std::shared_ptr<UserQuestion>& q) override {
    add("propose vip:" + q->questionId.value_or(""));
  }
  void didProposeVipQuestionFail(const QuestionServiceResult& r, const std::shared_ptr<UserQuestion>&) override {
    add("propose vip failed:" + code(r));
  }
  void didSupplyQuestionSuccess(const std::shared_ptr<SupplyQuestion>& s, const std::shared_ptr<UserQuestion>&) override {
    add("supply:" + std::to_string(s->supplyId));
  }
  void didSupplyQuestionFail(const QuestionServiceResult& r, const std::shared_ptr<SupplyQuestion>&,
                             const std::shared_ptr<UserQuestion>&) override {
    add("supply failed:" + code(r));
  }
  void didSearchQuestionsSuccess(const std::vector<std::shared_ptr<Question>>& list, const std::string& keyword,
                                 std::int64_t, std::int64_t, std::int64_t type, const std::shared_ptr<Page>&,
                                 std::int64_t, std::int64_t) override {
    add("search " + std::to_string(type) + ":" + keyword + ":" + std::to_string(list.size()));
  }
  void didSearchQuestionsFail(const QuestionServiceResult& r, const std::string& keyword, std::int64_t, std::int64_t,
                              std::int64_t) override {
    add("search failed:" + code(r) + ":" + keyword);
  }
  void didViewQuestionsSuccess(const UserQuestionList& list, const SubjectList& filters, std::int64_t offset,
                               std::int64_t, bool upwards) override {
    add(std::string("hall") + (upwards ? " up" : "") + ":" + std::to_string(list.size()) + ":" +
        std::to_string(filters.size()) + ":" + std::to_string(offset));
  }
  void didViewQuestionsFail(const QuestionServiceResult& r, const SubjectList&, std::int64_t, std::int64_t,
                            bool) override {
    add("hall failed:" + code(r));
  }
  void didGetMyQuestionsSuccess(const UserQuestionList& list, std::int64_t, std::int64_t) override {
    add("mine:" + std::to_string(list.size()));
  }
  void didGetMyQuestionsFail(const QuestionServiceResult& r, std::int64_t, std::int64_t) override {
    add("mine failed:" + code(r));
  }
  void didGetSupplyQuestionsSuccess(const std::vector<std::shared_ptr<SupplyQuestion>>& list,
                                    const std::shared_ptr<UserQuestion>&) override {
    add("supplies:" + std::to_string(list.size()));
  }
  void didGetSupplyQuestionsFail(const QuestionServiceResult& r, const std::shared_ptr<UserQuestion>&) override {
    add("supplies failed:" + code(r));
  }
  void didGetUserQuestionDetailSuccess(const std::shared_ptr<UserQuestion>& q) override {
    add("detail:" + q->latelyTime.value_or(""));
  }
  void didGetUserQuestionDetailFail(const QuestionServiceResult& r, const std::shared_ptr<UserQuestion>&) override {
    add("detail failed:" + code(r));
  }
  void didGetUserVipQuestionDetailSuccess(const std::shared_ptr<UserQuestion>& q) override {
    add("vip detail:" + q->latelyTime.value_or(""));
  }
  void didGetUserVipQuestionDetailFail(const QuestionServiceResult& r, const std::shared_ptr<UserQuestion>&) override {
    add("vip detail failed:" + code(r));
  }
  void didGetRecommendQuestionsDelegateSuccess(const std::shared_ptr<KnowledgeQuestion>&,
                                               const std::vector<std::shared_ptr<KnowledgeQuestion>>& related,
                                               const std::shared_ptr<UserQuestion>&) override {
    add("recommend:" + std::to_string(related.size()));
  }
  void didGetRecommendQuestionsDelegateFail(const QuestionServiceResult& r, const std::shared_ptr<UserQuestion>&) override {
    add("recommend failed:" + code(r));
  }
  void didGetKnowledgeQuestionSuccess(const std::string&) override { add("bank"); }
  void didGetKnowledgeQuestionFail(const QuestionServiceResult& r, const std::optional<std::string>&) override {
    add("bank failed:" + code(r));
  }
};

class QuestionServiceOverLoopback : public testing::QaOverLoopback {
 protected:
  QuestionServiceOverLoopback() {
    service->proposeQuestionDelegate = recorder;
    service->proposeVipQuestionDelegate = recorder;
    service->getUserQuestionDetailDelegate = recorder;
    service->getUserVipQuestionDetailDelegate = recorder;
    service->getMyQuestionsDelegate = recorder;
    service->viewQuestionsDelegate = recorder;
    service->searchKnowledgeQuestionsDelegate = recorder;
    service->searchUserQuestionsDelegate = recorder;
    service->searchAllQuestionsDelegate = recorder;
    service->getKnowledgeQuestionDelegate = recorder;
    service->getRecommendQuestionsDelegate = recorder;
    service->getSupplyQuestionsDelegate = recorder;
  }

  static std::shared_ptr<UserQuestion> question(const char* id) {
    auto made = std::make_shared<UserQuestion>();
    if (id) made->questionId = id;
    made->subject = SubjectService::getInstance()->getSubject(2, 3);
    made->content = UserTalking::talkingWithText(std::string("题目"), std::nullopt);
    made->content->photoURL.reset();
    return made;
  }
  bool waitForCalls(std::size_t count) {
    return waitFor([&] { return recorder->calls.size() >= count; });
  }
  static std::size_t inFlight() { return DataManager::getInstance()->dataNetManager()->getOperationCount(); }

  std::shared_ptr<QuestionService> service = QuestionService::getInstance();
  std::shared_ptr<QuestionServiceNetImpl> netImpl = QuestionServiceNetImpl::getInstance();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(QuestionServiceOverLoopback, EachOperationSendsItsRequest) {
  logIn();
  struct Row {
    const char* name;
    std::function<void(QuestionService&, QuestionServiceNetImpl&)> start;
    const char* method;
    const char* path;
    Pairs values;
  };
  auto supply = std::make_shared<SupplyQuestion>();
  // A question with every optional value: the older posts carry only those
  // of their own request, never the newer post's photo-search values.
  const auto full = [] {
    auto made = question(nullptr);
    auto photo = std::make_shared<PhotoSource>();
    photo->setNetURL(std::string("http://img/p.jpg"));
    made->content->photo = photo;
    made->audioAnswerEnable = false;
    made->accelerateWord = "快";
    for (const char* id : {"u7", "u8"}) {
      auto user = std::make_shared<User>();
      user->userId = id;
      made->atUsers.push_back(user);
    }
    made->pibbetCnt = 15;
    return made;
  };
  auto picturedSupply = std::make_shared<SupplyQuestion>();
  picturedSupply->content = UserTalking::talkingWithText(std::string("补充"), std::nullopt);
  picturedSupply->content->photoURL.reset();
  picturedSupply->content->photo = std::make_shared<PhotoSource>();
  picturedSupply->content->photo->setNetURL(std::string("http://img/s.jpg"));
  const std::vector<Row> rows = {
      {"post a question", [](QuestionService& s, QuestionServiceNetImpl&) { s.startProposeQuestion(question(nullptr)); },
       "POST", "/mobile/addWenTi.json", {{"course", "2"}, {"grade", "3"}, {"content", "题目"}, {"acceptVoice", "1"}}},
      {"post a teacher question",
       [](QuestionService& s, QuestionServiceNetImpl&) { s.startProposeVipQuestion(question(nullptr)); }, "POST",
       "/mobile/addVipWenTi.json", {{"course", "2"}, {"grade", "3"}, {"content", "题目"}, {"acceptVoice", "1"}}},
      {"post a question with every value", [full](QuestionService& s, QuestionServiceNetImpl&) { s.startProposeQuestion(full()); },
       "POST", "/mobile/addWenTi.json",
       {{"course", "2"}, {"grade", "3"}, {"content", "题目"}, {"imgUrl", "http://img/p.jpg"}, {"acceptVoice", "0"},
        {"qiuZhuUserIdStrings", "u7,u8"}, {"adwardPibbet", "15"}}},
      {"post a teacher question with every value",
       [full](QuestionService& s, QuestionServiceNetImpl&) { s.startProposeVipQuestion(full()); }, "POST",
       "/mobile/addVipWenTi.json",
       {{"course", "2"}, {"grade", "3"}, {"content", "题目"}, {"imgUrl", "http://img/p.jpg"}, {"acceptVoice", "0"}}},
      {"post a supplement with a picture",
       [this, picturedSupply](QuestionService& s, QuestionServiceNetImpl&) {
         s.startSupplyQuestion(picturedSupply, question("5001"), recorder);
       },
       "POST", "/mobile/aqex.json", {{"qid", "5001"}, {"content", "补充"}, {"imgUrl", "http://img/s.jpg"}}},
      {"post a supplement",
       [this, supply](QuestionService& s, QuestionServiceNetImpl&) { s.startSupplyQuestion(supply, question("5001"), recorder); },
       "POST", "/mobile/aqex.json", {{"qid", "5001"}, {"content", ""}}},
      // The keyword arrives as typed: encoded once, by the request itself.
      {"search", [](QuestionService& s, QuestionServiceNetImpl&) { s.startSearchQuestions("a b&c=100%", 10, 20, 2, 3, 4); },
       "GET", "/mobile/searchBeforeTiWen.json",
       {{"kw", "a b&c=100%"}, {"offset", "10"}, {"limit", "20"}, {"type", "2"}, {"grade", "3"}, {"subject", "4"}}},
      {"hall downwards",
       [](QuestionService& s, QuestionServiceNetImpl&) {
         s.startViewQuestions({SubjectService::getInstance()->getSubject(2, 3), nullptr,
                               SubjectService::getInstance()->getSubject(1, 1)},
                              0, 20, false, true, false);
       },
       "GET", "/mobile/qs-down.json",
       {{"offset", "0"}, {"limit", "20"}, {"forAward", "1"}, {"withoutAnswer", "0"}, {"filters", "3-2"}, {"filters", "1-1"}}},
      {"hall upwards", [](QuestionService& s, QuestionServiceNetImpl&) { s.startViewQuestions({}, 5, 20, true, false, true); },
       "GET", "/mobile/qs-up.json",
       {{"offset", "5"}, {"limit", "20"}, {"forAward", "0"}, {"withoutAnswer", "1"}, {"filters", "0-0"}}},
      {"own questions", [](QuestionService& s, QuestionServiceNetImpl&) { s.startGetMyQuestions(0, 15); }, "GET",
       "/mobile/onesWenTi.json", {{"userIdString", kUserId}, {"offset", "0"}, {"limit", "15"}}},
      {"teacher detail", [](QuestionService& s, QuestionServiceNetImpl&) { s.startGetUserVipQuestionDetail(question("7101")); },
       "GET", "/mobile/vipWenTiDetail.json", {{"wenTiId", "7101"}}},
      {"recommendations", [](QuestionService& s, QuestionServiceNetImpl&) { s.startGetRecommendQuestions(question("5001")); },
       "GET", "/mobile/recommend.json", {{"qid", "5001"}}},
      {"bank question", [](QuestionService& s, QuestionServiceNetImpl&) { s.startGetKnowledgeQuestion("s1"); }, "GET",
       "/mobile/sysq4a2.json", {{"sysqid", "s1"}}},
      {"detail", [](QuestionService&, QuestionServiceNetImpl& n) { n.startGetUserQuestionDetail(question("5001")); }, "GET",
       "/mobile/qq4a5.json", {{"qid", "5001"}}},
      {"supplements", [](QuestionService&, QuestionServiceNetImpl& n) { n.startGetSupplyQuestions(question("5001")); },
       "GET", "/mobile/qex.json", {{"qid", "5001"}, {"offset", "0"}, {"limit", "4"}}},
  };
  server.routePrefix(testing::FixtureServer::kAnyMethod, "/mobile/", Reply::json(envelope(-7)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    recorder->calls.clear();
    row.start(*service, *netImpl);
    ASSERT_TRUE(waitForCalls(1));
    const auto sent = server.requestsTo(row.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, row.method);
    EXPECT_EQ(testing::byKey(std::string(row.method) == "GET" ? sent[0].queryParams : sent[0].formFields),
              testing::byKey(row.values));
  }
}

TEST_F(QuestionServiceOverLoopback, AReplyGoesToTheDelegateSetWhenItArrives) {
  auto later = std::make_shared<Recorder>();
  service->viewQuestionsDelegate.reset();
  server.route("GET", "/mobile/qs-down.json", Reply::json(loadReply("hall-page.json")));
  service->startViewQuestions({}, 0, 20, false, false, false);
  service->viewQuestionsDelegate = later;
  ASSERT_TRUE(waitFor([&] { return !later->calls.empty(); }));
  EXPECT_EQ(later->calls, (std::vector<std::string>{"hall:2:0:0"}));

  // With none set the reply is dropped.
  service->viewQuestionsDelegate.reset();
  service->startViewQuestions({}, 0, 20, false, false, false);
  ASSERT_TRUE(waitFor([] { return inFlight() == 0; }));
  EXPECT_EQ(later->calls.size(), 1u);
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(QuestionServiceOverLoopback, SuccessIsCodeZeroOnly) {
  Value one = loadReply("hall-page.json");
  one["result"]["resultCode"]["code"] = 1;
  server.route("GET", "/mobile/qs-down.json", Reply::json(one));
  service->startViewQuestions({}, 0, 20, false, false, false);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"hall failed:1"}));
}

TEST_F(QuestionServiceOverLoopback, LoggedInOnlyOperationsSendNothingWhileLoggedOut) {
  server.routePrefix(testing::FixtureServer::kAnyMethod, "/mobile/", Reply::json(envelope(0)));
  auto asked = question(nullptr);
  service->startProposeQuestion(asked);
  service->startProposeVipQuestion(asked);
  service->startSupplyQuestion(std::make_shared<SupplyQuestion>(), question("5001"), recorder);
  service->startGetMyQuestions(0, 10);
  EXPECT_EQ(inFlight(), 0u);
  EXPECT_EQ(asked->proposer, nullptr);
  EXPECT_EQ(netImpl->pendingSupplyCount(), 0u);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(QuestionServiceOverLoopback, ARequestWithoutItsValueIsRefusedAndNothingSent) {
  service->startGetUserVipQuestionDetail(question(nullptr));
  service->startSearchQuestions(std::nullopt, 0, 10, 2, 0, 0);
  service->startGetRecommendQuestions(nullptr);
  EXPECT_EQ(inFlight(), 0u);
  ASSERT_TRUE(waitForCalls(3));
  const std::string refused = std::to_string(QaReply::kMissingValue);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"vip detail failed:" + refused, "search failed:" + refused + ":",
                                                       "recommend failed:" + refused}));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(QuestionServiceOverLoopback, APostedQuestionCountsForTodayOnceWithOrWithoutADelegate) {
  logIn();
  server.route("POST", "/mobile/addWenTi.json", Reply::json(loadReply("propose-question.json")));
  const auto before = ShareCenter::getInstance()->getTodayAskTimes();
  auto first = question(nullptr);
  service->startProposeQuestion(first);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"propose:7001"}));
  EXPECT_EQ(first->proposer, UserCenter::myUserCenter()->myUser());
  EXPECT_EQ(ShareCenter::getInstance()->getTodayAskTimes(), before + 1);

  service->proposeQuestionDelegate.reset();
  auto second = question(nullptr);
  service->startProposeQuestion(second);
  ASSERT_TRUE(waitFor([&] { return second->questionId.has_value(); }));
  EXPECT_EQ(ShareCenter::getInstance()->getTodayAskTimes(), before + 2);
}

TEST_F(QuestionServiceOverLoopback, CancellingTheTeacherDetailStopsItAndNoOther) {
  Reply vip = Reply::json(loadReply("vip-question-detail.json"));
  vip.delaySeconds = 0.05;
  Reply detail = Reply::json(loadReply("question-detail.json"));
  detail.delaySeconds = 0.3;
  server.route("GET", "/mobile/vipWenTiDetail.json", vip);
  server.route("GET", "/mobile/qq4a5.json", detail);
  service->startGetUserVipQuestionDetail(question("7101"));
  netImpl->startGetUserQuestionDetail(question("5001"));
  service->cancelGetUserVipQuestionDetail();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"detail:刚刚"}));
  EXPECT_EQ(inFlight(), 0u);
}

TEST_F(QuestionServiceOverLoopback, CancellingSupplementsStopsBothOfADelegateAndLeavesNothingPending) {
  logIn();
  auto other = std::make_shared<Recorder>();
  Reply slow = Reply::json(loadReply("supply-question.json"));
  slow.delaySeconds = 0.2;
  server.route("POST", "/mobile/aqex.json", slow);
  service->startSupplyQuestion(std::make_shared<SupplyQuestion>(), question("5001"), recorder);
  service->startSupplyQuestion(std::make_shared<SupplyQuestion>(), question("5002"), recorder);
  service->startSupplyQuestion(std::make_shared<SupplyQuestion>(), question("5003"), other);
  EXPECT_EQ(netImpl->pendingSupplyCount(), 3u);
  NotificationLog replies({QuestionServiceNetImpl::kSupplyQuestionKey});

  service->cancelSupplyQuestion(recorder.get());
  EXPECT_EQ(netImpl->pendingSupplyCount(), 1u);
  ASSERT_TRUE(waitFor([&] { return !other->calls.empty(); }));
  EXPECT_EQ(other->calls, (std::vector<std::string>{"supply:88"}));
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(replies.posted.size(), 1u);
  EXPECT_EQ(netImpl->pendingSupplyCount(), 0u);
}

TEST_F(QuestionServiceOverLoopback, EachSearchTypeReachesItsOwnDelegateAndTypeFiveNobody) {
  server.route("GET", "/mobile/searchBeforeTiWen.json", Reply::json(loadReply("search.json")));
  auto bank = std::make_shared<Recorder>();
  auto users = std::make_shared<Recorder>();
  service->searchKnowledgeQuestionsDelegate = bank;
  service->searchUserQuestionsDelegate = users;
  for (std::int64_t type : {0, 1, 2, 5}) service->startSearchQuestions("方程", 0, 10, type, 0, 0);
  ASSERT_TRUE(waitFor([] { return inFlight() == 0; }));
  EXPECT_EQ(server.requestsTo("/mobile/searchBeforeTiWen.json").size(), 4u);
  EXPECT_EQ(bank->calls, (std::vector<std::string>{"search 0:方程:2"}));
  EXPECT_EQ(users->calls, (std::vector<std::string>{"search 1:方程:2"}));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"search 2:方程:2"}));
}

}  // namespace question_service_test
}  // namespace
}  // namespace kelvo
