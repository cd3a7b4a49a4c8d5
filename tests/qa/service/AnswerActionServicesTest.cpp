// The discussion detail and pages, the answer actions (adopt, recommend,
// thank) and the user answer lists against the loopback server.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/RunLoop.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/AdoptAnswerService.h"
#include "qa/service/AppreciateAnswerService.h"
#include "qa/service/GetDiscussDetailService.h"
#include "qa/service/GetUserAnswersService.h"
#include "qa/service/QaOverLoopback.h"
#include "qa/service/QaReply.h"
#include "qa/service/RecommendAnswerService.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace answer_action_services_test {

using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;

class AnswerActionsOverLoopback : public testing::QaOverLoopback {
 protected:
  AnswerActionsOverLoopback() {
    question->questionId = "401";
    question->adoptCnt = 2;
    answer->answerId = 61;
    answer->question = question;
  }

  static Value entry(const std::string& id) { return {{"zhuiWen", {{"mId", id}, {"uId", "u1"}}}}; }

  std::shared_ptr<UserQuestion> question = std::make_shared<UserQuestion>();
  std::shared_ptr<UserAnswer> answer = std::make_shared<UserAnswer>();
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(AnswerActionsOverLoopback, DetailFillsAnswerQuestionAndEntriesAndAnEmptyAnswerListLeavesTheAnswer) {
  struct Row {
    const char* name;
    Value answers;
    bool answerFilled;
  };
  const Row rows[] = {{"with the answer", Value::array({{{"aId", 61}, {"content", "答"}}}), true},
                      {"without it", Value::array(), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    answer->content = nullptr;
    question->content = nullptr;
    server.route("GET", "/mobile/pinglunsiheyi.json",
                 Reply::json(envelope(0, {{"daAnMms", row.answers},
                                          {"wenTi", {{"id", "401"}, {"content", "题"}}},
                                          {"questionEx", Value::array({{{"wentiExId", 3}}})},
                                          {"recommend", Value::array({entry("81"), entry("82")})}})));
    std::optional<std::vector<std::shared_ptr<Discuss>>> entries;
    GetDiscussDetailService::getInstance()->startGetDiscussDetail(
        answer, caller, [&](const auto&, const auto& e, const Result&) { entries = e; });
    ASSERT_TRUE(waitFor([&] { return entries.has_value(); }));
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0]->inquiryState, Discuss::kLoaded);
    EXPECT_EQ((*entries)[0]->answer, answer);
    EXPECT_EQ(answer->content != nullptr, row.answerFilled);
    ASSERT_TRUE(question->content && question->content->text);
    EXPECT_EQ(question->supplyQuestions.size(), 1u);
  }
  const auto sent = server.requestsTo("/mobile/pinglunsiheyi.json").back();
  EXPECT_EQ(sent.queryParam("wenTiId"), "401");
  EXPECT_EQ(sent.queryParam("daAnId"), "61");
  EXPECT_EQ(sent.queryParam("offset"), "0");
  EXPECT_EQ(sent.queryParam("limit"), "10");
}

// The discussion draws a question-bank answerer's answer as a web page: the
// detail's answerer must carry the flag just as the answer list's does.
TEST_F(AnswerActionsOverLoopback, DetailTellsAQuestionBankAnswerer) {
  struct Row {
    const char* name;
    Value flag;
    bool bank;
  };
  const Row rows[] = {{"bank answerer", 1, true}, {"ordinary answerer", 0, false}, {"no flag", nullptr, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    answer->answerer = nullptr;
    Value record{{"aId", 61}, {"content", "答"}, {"uId", "u9"}, {"uName", "题库"}};
    if (!row.flag.is_null()) record["offerSysQA"] = row.flag;
    server.route("GET", "/mobile/pinglunsiheyi.json",
                 Reply::json(envelope(0, {{"daAnMms", Value::array({record})},
                                          {"wenTi", {{"id", "401"}, {"content", "题"}}},
                                          {"recommend", Value::array()}})));
    bool done = false;
    GetDiscussDetailService::getInstance()->startGetDiscussDetail(answer, caller,
                                                                  [&](const auto&, const auto&, const Result&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(answer->answerer);
    EXPECT_EQ(answer->answerer->userId, "u9");
    EXPECT_EQ(answer->answerer->offerSysQA, row.bank);
  }
}

TEST_F(AnswerActionsOverLoopback, FailedDetailAndPageGiveEmptyEntriesAndChangeNothing) {
  server.route("GET", "/mobile/pinglunsiheyi.json",
               Reply::json(envelope(1, {{"wenTi", {{"content", "x"}}}, {"recommend", Value::array({entry("1")})}})));
  server.route("POST", "/mobile/PingLun4a5.json", Reply::json(envelope(1, {{"recommend", Value::array({entry("1")})}})));
  std::optional<std::size_t> detail, page;
  auto service = GetDiscussDetailService::getInstance();
  service->startGetDiscussDetail(answer, caller, [&](const auto&, const auto& e, const Result&) { detail = e.size(); });
  service->startGetDiscusses(answer, 10, 20, caller, [&](const auto& e, const Result&) { page = e.size(); });
  ASSERT_TRUE(waitFor([&] { return detail && page; }));
  EXPECT_EQ(*detail, 0u);
  EXPECT_EQ(*page, 0u);
  EXPECT_FALSE(question->content);
  const auto sent = server.requestsTo("/mobile/PingLun4a5.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("aid"), "61");
  EXPECT_EQ(sent[0].formField("qid"), "401");
  EXPECT_EQ(sent[0].formField("offset"), "10");
  EXPECT_EQ(sent[0].formField("limit"), "20");
}

TEST_F(AnswerActionsOverLoopback, AdoptionByReplyCode) {
  struct Row {
    const char* name;
    std::int64_t code;
    Value value;
    std::shared_ptr<UserMoney> extra;
    bool adopted;
    std::int64_t returned;
    std::int64_t award;
  };
  auto twenty = std::make_shared<UserMoney>();
  twenty->pibbetNum = 20;
  const Row rows[] = {
      {"adopted with values", 0, {{"returnPibBetNum", 5}, {"awardJiFen", 3}}, twenty, true, 5, 3},
      {"code 1 without values", 1, Value::object(), nullptr, true, 0, 0},
      {"refused", -4, {{"returnPibBetNum", 5}}, nullptr, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    answer->isAdopted = false;
    question->adoptCnt = 2;
    server.route("GET", "/mobile/adoptBestAnswer.json", Reply::json(envelope(row.code, row.value)));
    Result result;
    std::int64_t returned = -1, award = -1;
    AdoptAnswerService::getInstance()->startAdoptBestAnswer(answer, question, row.extra, caller,
                                                            [&](const Result& r, std::int64_t m, std::int64_t a) {
                                                              result = r;
                                                              returned = m;
                                                              award = a;
                                                            });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(answer->isAdopted, row.adopted);
    EXPECT_EQ(question->adoptCnt, row.adopted ? 3 : 2);
    EXPECT_EQ(returned, row.returned);
    EXPECT_EQ(award, row.award);
    const auto sent = server.requestsTo("/mobile/adoptBestAnswer.json").back();
    EXPECT_EQ(sent.queryParam("wenTiId"), "401");
    EXPECT_EQ(sent.queryParam("daAnId"), "61");
    EXPECT_EQ(sent.queryParam("extPibbet"), row.extra ? std::optional<std::string>("20") : std::nullopt);
  }
}

// The documented reply of the adoption the older answer service shares.
TEST_F(AnswerActionsOverLoopback, AdoptionReadsTheDocumentedReply) {
  server.route("GET", "/mobile/adoptBestAnswer.json", Reply::json(testing::loadReply("adopt-best-answer.json")));
  Result result;
  std::int64_t returned = -1, award = -1;
  AdoptAnswerService::getInstance()->startAdoptBestAnswer(answer, question, nullptr, caller,
                                                          [&](const Result& r, std::int64_t m, std::int64_t a) {
                                                            result = r;
                                                            returned = m;
                                                            award = a;
                                                          });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 0);
  EXPECT_TRUE(answer->isAdopted);
  EXPECT_EQ(returned, 10);
  EXPECT_EQ(award, 3);
}

TEST_F(AnswerActionsOverLoopback, RecommendAndThanksMarkTheAnswerOnlyWhenTheySucceed) {
  for (const std::int64_t code : {1, -2}) {
    SCOPED_TRACE(code);
    answer->isRecommended = false;
    answer->isBeAppreciated = false;
    server.route("GET", "/mobile/garecommendation.json", Reply::json(envelope(code, {{"awardJiFen", 4}})));
    server.route("GET", "/mobile/appreciateda.json", Reply::json(envelope(code)));
    std::optional<std::int64_t> award;
    Result thanked;
    RecommendAnswerService::getInstance()->startRecommendAnswer(answer, question, caller,
                                                                [&](const Result&, std::int64_t a) { award = a; });
    AppreciateAnswerService::getInstance()->startAppreciateAnswerOnly(answer, question, caller,
                                                                      [&](const Result& r) { thanked = r; });
    ASSERT_TRUE(waitFor([&] { return award && thanked; }));
    const bool succeeded = code == 1;
    EXPECT_EQ(answer->isRecommended, succeeded);
    EXPECT_EQ(answer->isBeAppreciated, succeeded);
    EXPECT_EQ(*award, succeeded ? 4 : 0);
  }
  EXPECT_EQ(server.requestsTo("/mobile/appreciateda.json").back().queryParam("daAnId"), "61");
}

TEST_F(AnswerActionsOverLoopback, OwnAnswersCountOnlyCodeZeroAnotherUsersAlsoCodeOne) {
  logIn();
  const Value page = envelope(1, {{"daAns", Value::array({{{"aId", 71}, {"qId", "5"}}})}});
  server.route("GET", "/mobile/myAnswer4a4.json", Reply::json(page));
  server.route("GET", "/mobile/onesDaAn.json", Reply::json(page));
  auto other = std::make_shared<User>();
  other->userId = "u88";
  std::optional<GetUserAnswersService::Answers> mine, theirs;
  auto service = GetUserAnswersService::getInstance();
  service->startGetMyAnswers(0, 10, caller, [&](const Result&, const auto& a) { mine = a; });
  service->startGetOtherAnswers(other, Page::pageWithOffset(20, 10), caller,
                                [&](const auto& a, const Result&) { theirs = a; });
  ASSERT_TRUE(waitFor([&] { return mine && theirs; }));
  EXPECT_FALSE(mine->has_value());
  ASSERT_TRUE(theirs->has_value());
  ASSERT_EQ((*theirs)->size(), 1u);
  EXPECT_EQ((**theirs)[0]->answerer, other);
  const auto sent = server.requestsTo("/mobile/onesDaAn.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("userIdString"), "u88");
  EXPECT_EQ(sent[0].queryParam("offset"), "20");
  EXPECT_EQ(sent[0].queryParam("limit"), "10");

  server.route("GET", "/mobile/myAnswer4a4.json",
               Reply::json(envelope(0, {{"daAns", Value::array({{{"aId", 72}}})}})));
  mine.reset();
  service->startGetMyAnswers(0, 10, caller, [&](const Result&, const auto& a) { mine = a; });
  ASSERT_TRUE(waitFor([&] { return mine.has_value(); }));
  ASSERT_TRUE(mine->has_value());
  ASSERT_EQ((*mine)->size(), 1u);
  ASSERT_TRUE((**mine)[0]->answerer);
  EXPECT_EQ((**mine)[0]->answerer->userId, kUserId);
}

TEST_F(AnswerActionsOverLoopback, ActionsOnAnAnswerWithoutItsQuestionAreRefusedWithNothingSent) {
  auto orphan = std::make_shared<UserAnswer>();
  std::vector<Result> results;
  GetDiscussDetailService::getInstance()->startGetDiscussDetail(
      orphan, caller, [&](const auto&, const auto&, const Result& r) { results.push_back(r); });
  AdoptAnswerService::getInstance()->startAdoptBestAnswer(orphan, nullptr, nullptr, caller,
                                                          [&](const Result& r, auto, auto) { results.push_back(r); });
  GetUserAnswersService::getInstance()->startGetOtherAnswers(
      std::make_shared<User>(), Page::pageWithOffset(0, 10), caller,
      [&](const auto&, const Result& r) { results.push_back(r); });
  ASSERT_TRUE(waitFor([&] { return results.size() == 3; }));
  for (const auto& r : results) EXPECT_EQ(r->code, QaReply::kMissingValue);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AnswerActionsOverLoopback, AStoppedDetailCallsNothing) {
  server.route("GET", "/mobile/pinglunsiheyi.json", Reply::json(envelope(0)));
  bool called = false;
  auto service = GetDiscussDetailService::getInstance();
  service->startGetDiscussDetail(answer, caller, [&](const auto&, const auto&, const Result&) { called = true; });
  service->stopGetDiscussDetail(caller.get());
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(called);
}

}  // namespace answer_action_services_test
}  // namespace
}  // namespace kelvo
