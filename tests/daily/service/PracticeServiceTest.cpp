/*
 * Tests PracticeService, which fetches a daily question and adds a score through two delegate
 * slots, both held by one PracticeRecorder that writes each callback as a line. The helpers build
 * the two reply shapes. Low level has a dialyPractice with choiceA to choiceD and a letter answer,
 * and high level has an sysQa with answers and options arrays. The level passed to
 * startGetDailyPractice picks the path. Levels 1 and 2 use the low path, sending type and grade 0.
 * Levels 3 and 4 use the high path, sending the grade and no type. The remaining tests check
 * decoding edge cases, cancelling both question kinds, per-holder cancel and clear, and how
 * add-score replies are routed by code.
 */
#include "daily/service/PracticeService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "daily/service/PracticeServiceNetImpl.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/model/Practice.h"
#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"
#include "qa/service/QaOverLoopback.h"

namespace kelvo {
namespace {

// Takes every practice delegate call as one line; keeps the last question.
class PracticeRecorder : public GetPracticeDelegate, public AddScoreDelegate {
 public:
  std::vector<std::string> calls;
  std::shared_ptr<Practice> practice;

  void didGetDailyPracticeSuccess(const std::shared_ptr<Practice>& p) override {
    practice = p;
    calls.push_back("question");
  }
  void didGetDailyPracticeFail(const PracticeServiceResult& r) override {
    calls.push_back("question failed:" + std::to_string(r->code));
  }
  void didAddScoreSuccess() override { calls.push_back("score"); }
  void didAddScoreFail(const PracticeServiceResult& r) override {
    calls.push_back("score failed:" + std::to_string(r->code));
  }
};

// The answer numbers of a question, in order.
std::vector<std::int64_t> answerNumbers(const Practice& p) {
  std::vector<std::int64_t> numbers;
  // std::get throws std::bad_variant_access if a content is not an int64, so this helper fits only
  // questions whose answers decoded to numbers.
  for (const auto& c : p.answer->contents) numbers.push_back(std::get<std::int64_t>(c));
  return numbers;
}

std::vector<std::string> optionTexts(const Practice& p) {
  std::vector<std::string> texts;
  // Each option's text is dereferenced, so every option must carry a text.
  for (const auto& o : p.options->contents) texts.push_back(*o->text);
  return texts;
}

// The reply envelope the site wraps every value in.
Value practiceEnvelope(long long code, Value value = Value::object()) {
  // Success is code 0. The detail text is the same for every reply here.
  return {{"result", {{"resultCode", {{"code", code}, {"detail", "d"}}}, {"value", std::move(value)}}}};
}

// The count, 321 by default, is what decodes into userCount. The dialyPractice key is spelled as
// the service reads it.
Value lowLevel(Value practice, int count = 321) {
  return practiceEnvelope(0, {{"dialyPractice", std::move(practice)}, {"dailyPracticeCount", count}});
}

Value lowPractice() {
  // Answer "C" decodes to answer number 3, and the four choices become options "1" to "4".
  return {{"practiceId", 41}, {"question", "1+1=?"}, {"analyse", "<p>因为</p>"}, {"answer", "C"}, {"type", 2},
          {"choiceA", "1"},   {"choiceB", "2"},      {"choiceC", "3"},           {"choiceD", "4"}};
}

Value highLevel(Value answers, Value options) {
  // The high-level reply has no type field. Answers and options are arrays, with the count fixed
  // at 12.
  return practiceEnvelope(
      0, {{"sysQa",
           {{"id", 9}, {"question", "选出质数"}, {"analysis", "略"}, {"answers", std::move(answers)},
            {"options", std::move(options)}}},
          {"dailyPracticeCount", 12}});
}

class PracticeServiceOverLoopback : public testing::QaOverLoopback {
 protected:
  // The routes keep the leading double slash of the paths the service requests, so a request to a
  // single-slash path would not match.
  static constexpr const char* kLow = "//mobile/dailyPracetice.json";
  static constexpr const char* kHigh = "//mobile/dailyPracetice3rd.json";
  static constexpr const char* kScore = "//mobile/dailyPraceticeRight.json";

  void SetUp() override {
    service = PracticeService::getInstance();
    recorder = std::make_shared<PracticeRecorder>();
    service->setGetPracticeDelegate(recorder);
    service->setAddScoreDelegate(recorder);
  }
  // Every reply still on its way has arrived.
  static bool settled() {
    return waitFor([] { return DataManager::getInstance()->dataNetManager()->getOperationCount() == 0; });
  }
  bool answered(std::size_t calls = 1) {
    return waitFor([&] { return recorder->calls.size() >= calls; });
  }

  std::shared_ptr<PracticeService> service;
  std::shared_ptr<PracticeRecorder> recorder;
};

TEST_F(PracticeServiceOverLoopback, LevelsChooseTheirPathAndGradeWithTheDoubleSlash) {
  struct Row {
    const char* name;
    std::int64_t type;
    const char* path;
    std::map<std::string, std::string> sent;
  };
  // Each call passes number 7 and grade 8. Levels 1 and 2 still send grade 0 with their type,
  // while levels 3 and 4 send grade 8 and no type.
  const Row rows[] = {
      {"level 1 sends grade 0", 1, kLow, {{"number", "7"}, {"type", "1"}, {"grade", "0"}}},
      {"level 2 sends grade 0", 2, kLow, {{"number", "7"}, {"type", "2"}, {"grade", "0"}}},
      {"level 3 sends the grade", 3, kHigh, {{"number", "7"}, {"grade", "8"}}},
      {"level 4 is high-level too", 4, kHigh, {{"number", "7"}, {"grade", "8"}}},
  };
  server.route("GET", kLow, testing::Reply::json(lowLevel(lowPractice())));
  server.route("GET", kHigh, testing::Reply::json(highLevel({"A"}, {"x", "y"})));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    recorder->calls.clear();
    server.clearRecords();
    service->startGetDailyPractice(7, row.type, 8);
    ASSERT_TRUE(answered());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"question"});
    const auto sent = server.requestsTo(row.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    for (const auto& [name, value] : row.sent) EXPECT_EQ(sent[0].queryParam(name), value) << name;
    // row.path is a pointer, so it is compared to kHigh as a string.
    if (row.path == std::string(kHigh)) {
      // The high path must not carry a type parameter at all.
      EXPECT_FALSE(sent[0].queryParam("type"));
    }
  }
}

TEST_F(PracticeServiceOverLoopback, LowLevelReplyDecodesItsValues) {
  server.route("GET", kLow, testing::Reply::json(lowLevel(lowPractice())));
  service->startGetDailyPractice(1, 1, 0);
  ASSERT_TRUE(answered());
  ASSERT_TRUE(recorder->practice);
  const Practice& p = *recorder->practice;
  EXPECT_EQ(p.practiceId, 41);
  // userCount comes from dailyPracticeCount, 321, outside the question object.
  EXPECT_EQ(p.userCount, 321);
  EXPECT_EQ(p.practiceType, 2);
  EXPECT_EQ(*p.content->text, "1+1=?");
  // The analysis text is kept as sent, HTML tags included.
  EXPECT_EQ(*p.analysis->content->text, "<p>因为</p>");
  EXPECT_EQ(answerNumbers(p), std::vector<std::int64_t>{3});
  EXPECT_EQ(optionTexts(p), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(PracticeServiceOverLoopback, DecodingEdgeCases) {
  struct Row {
    const char* name;
    bool high;
    Value reply;
    std::string call;
    std::vector<std::int64_t> answers;
    std::vector<std::string> options;
  };
  // Starting from lowPractice, gapInChoices has B removed and D empty, noChoice has no choice
  // keys, emptyChoices has four empty choices, and noType lacks type.
  Value gapInChoices = lowPractice();
  gapInChoices.erase("choiceB");
  gapInChoices["choiceD"] = "";
  gapInChoices["answer"] = "C";
  Value noChoice = lowPractice();
  for (const char* c : {"choiceA", "choiceB", "choiceC", "choiceD"}) noChoice.erase(c);
  Value emptyChoices = lowPractice();
  for (const char* c : {"choiceA", "choiceB", "choiceC", "choiceD"}) emptyChoices[c] = "";
  Value noType = lowPractice();
  noType.erase("type");
  // Empty or missing choices are skipped. A question with no choice key at all fails, while four
  // empty ones give a question with no options. In the high form, answer letters map A to 1 and C
  // to 3, and both lists stop at the first entry that is not a string. So answers B, 5, D give
  // only {2}, and options p, 1, q give only "p".
  const std::vector<Row> rows = {
      // C keeps its number while the options close up.
      {"choices A and C", false, lowLevel(gapInChoices), "question", {3}, {"1", "3"}},
      {"no choice at all", false, lowLevel(noChoice), "question failed:-2049", {}, {}},
      {"four empty choices", false, lowLevel(emptyChoices), "question", {3}, {}},
      {"a missing type", false, lowLevel(noType), "question failed:-2049", {}, {}},
      {"answers A and C", true, highLevel({"A", "C"}, {"2", "3", "4"}), "question", {1, 3}, {"2", "3", "4"}},
      {"answers stop at a number", true, highLevel({"B", 5, "D"}, {"p", 1, "q"}), "question", {2}, {"p"}},
      {"sysQa null", true, practiceEnvelope(0, {{"sysQa", nullptr}, {"dailyPracticeCount", 1}}),
       "question failed:-2049", {}, {}},
      {"server code", false, practiceEnvelope(5), "question failed:5", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    recorder->calls.clear();
    recorder->practice.reset();
    server.route("GET", row.high ? kHigh : kLow, testing::Reply::json(row.reply));
    // High rows ask for level 3 and low rows for level 1, so each request reaches the route set
    // for its row.
    service->startGetDailyPractice(1, row.high ? 3 : 1, 6);
    ASSERT_TRUE(answered());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{row.call});
    // Failed rows leave no question to inspect.
    if (row.call != "question") continue;
    EXPECT_EQ(answerNumbers(*recorder->practice), row.answers);
    EXPECT_EQ(optionTexts(*recorder->practice), row.options);
    if (row.high) {
      // The high reply carries no type, yet the decoded practiceType is 3, the level asked for.
      EXPECT_EQ(recorder->practice->practiceType, 3);
    }
  }
}

TEST_F(PracticeServiceOverLoopback, CancelStopsBothQuestionKindsAndCallsNothing) {
  server.route("GET", kLow, testing::Reply::json(lowLevel(lowPractice())));
  server.route("GET", kHigh, testing::Reply::json(highLevel({"A"}, {"x"})));
  service->startGetDailyPractice(1, 1, 0);
  service->startGetDailyPractice(1, 3, 6);
  // A single cancel stops both question requests, one for each level.
  service->cancelGetDailyPractice();
  // A later request still answers, and is the only call.
  server.route("GET", kScore, testing::Reply::json(envelope(0)));
  service->startAddScore();
  ASSERT_TRUE(answered());
  ASSERT_TRUE(settled());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"score"});
}

TEST_F(PracticeServiceOverLoopback, TheHolderFormStopsOnlyItsOwnRequestAndClearsOnlyItsOwnSlot) {
  server.route("GET", kLow, testing::Reply::json(lowLevel(lowPractice())));
  auto other = std::make_shared<PracticeRecorder>();
  // The other receiver starts a level 1 request, then the recorder takes the slot and starts a
  // level 2 request.
  service->setGetPracticeDelegate(other);
  service->startGetDailyPractice(1, 1, 0);
  service->setGetPracticeDelegate(recorder);
  service->startGetDailyPractice(1, 2, 0);
  service->cancelGetDailyPractice(other.get());
  // Clearing by the other receiver's pointer leaves the slot alone, since the recorder holds it.
  service->clearGetPracticeDelegate(other.get());
  EXPECT_EQ(service->getPracticeDelegate(), recorder);
  ASSERT_TRUE(answered());
  ASSERT_TRUE(settled());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"question"});
  // Type 2 shows the one question that arrived is the recorder's own request, not the cancelled
  // level 1 one.
  EXPECT_EQ(recorder->practice->practiceType, 2);
}

TEST_F(PracticeServiceOverLoopback, AddScoreRoutesByCode) {
  struct Row {
    const char* name;
    Value reply;
    std::string call;
  };
  // Code 0 succeeds and code 1 fails with 1. A bare JSON string instead of an envelope fails with
  // -2049.
  const Row rows[] = {
      {"code 0", envelope(0), "score"},
      {"code 1 is a failure", envelope(1), "score failed:1"},
      {"not JSON", Value("oops"), "score failed:-2049"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    recorder->calls.clear();
    server.route("GET", kScore, testing::Reply::json(row.reply));
    service->startAddScore();
    ASSERT_TRUE(answered());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{row.call});
  }
  recorder->calls.clear();
  // With the slot cleared, the next score reply reaches no one. settled waits for it, so the empty
  // list is not just an early look.
  service->clearAddScoreDelegate(recorder.get());
  server.clearRecords();
  service->startAddScore();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(recorder->calls.empty());
}

}  // namespace
}  // namespace kelvo
