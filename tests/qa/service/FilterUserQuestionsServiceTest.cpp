/*
 * Exercises the filtered question-hall service against a loopback server. Each test routes a reply
 * for the qs-down endpoint and may set the grade and course index in the shared SubjectManager. It
 * then starts a request through the fixture's fetch helper and inspects the outgoing query, what
 * the callback receives, or what the first-page cache returns. The service and managers are
 * process-wide instances, so saved filter results and the cached page carry over between fetches
 * within a test, and several tests depend on that order of calls.
 */
#include "qa/service/FilterUserQuestionsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/legacy/QuestionReplyParser.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/UserQuestion.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectManager.h"
#include "qa/service/QaOverLoopback.h"

namespace kelvo {
namespace {

using testing::Reply;

class FilterUserQuestionsOverLoopback : public testing::QaOverLoopback {
 protected:
  // Subject data is initialised before each test so that setGradeIndex, and the filters the
  // service derives from the grade and course index, have their tables to work from.
  FilterUserQuestionsOverLoopback() { SubjectManager::sharedManager()->initData(); }

  // Holds the four callback arguments. result stays null until the callback runs, which is the
  // condition fetch waits on.
  struct Outcome {
    FilterUserQuestionsService::Questions questions;
    bool isReward = false;
    bool isNoAnswer = false;
    std::shared_ptr<ServiceResultObject> result;
  };

  // Starts a request at the given offset with a fixed limit of 20 and runs afterStart as soon as
  // the start call returns. It then polls until the callback has stored a result. If the wait
  // times out, the EXPECT records a failure and whatever has been captured is returned.
  Outcome fetch(std::int64_t offset, const std::function<void()>& afterStart = {}) {
    Outcome outcome;
    service->startFilterUserQuestions(offset, 20, caller,
                                      [&](const FilterUserQuestionsService::Questions& questions, bool isReward,
                                          bool isNoAnswer, const std::shared_ptr<ServiceResultObject>& result) {
                                        outcome = {questions, isReward, isNoAnswer, result};
                                      });
    // Running here, after the request has started but before its reply is awaited, lets a test
    // change shared state mid-flight and check which state the service used.
    if (afterStart) afterStart();
    EXPECT_TRUE(waitFor([&] { return outcome.result != nullptr; }));
    return outcome;
  }

  // Builds a success envelope whose qs array holds one question with the given id, course 2, grade
  // 3 and asker u1. The cache checks read that id back.
  static Value page(const std::string& firstId) {
    return envelope(0, {{"qs", Value::array({{{"id", firstId}, {"course", 2}, {"grade", 3}, {"uId", "u1"}}})}});
  }
  // An absent cache and an empty cached list both give nullopt, so a test can tell "nothing
  // cached" apart from a specific first id.
  static std::optional<std::string> firstCachedId() {
    auto cached = FilterUserQuestionsService::getInstance()->getCachedUserQuestions();
    if (!cached || cached->empty()) return std::nullopt;
    return (*cached)[0]->questionId;
  }

  std::shared_ptr<FilterUserQuestionsService> service = FilterUserQuestionsService::getInstance();
  // Handed to the service as the request's caller. The fixture holds it, so it stays alive for the
  // whole test.
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

// Each row sets the grade and course index, fetches at offset 40, and collects every repeated
// filters parameter in the order sent. With 0,0 the single filter 0-0 is sent, and with 3,2 just
// 3-2. Grade 1 alone expands to one grade-course pair per course of that grade. Course 4 alone
// expands to one pair per grade offering it, with grades ascending.
TEST_F(FilterUserQuestionsOverLoopback, SendsOneFiltersItemPerChosenPairInOrder) {
  struct Row {
    const char* name;
    std::int64_t grade;
    std::int64_t course;
    std::vector<std::string> filters;
  };
  const Row rows[] = {
      {"nothing chosen", 0, 0, {"0-0"}},
      {"grade and course", 3, 2, {"3-2"}},
      {"a grade", 1, 0, {"1-1", "1-2", "1-3"}},
      // Grade first, then course; the course in every grade that has it.
      {"a course", 0, 4, {"2-4", "3-4", "4-4", "5-4", "6-4", "7-4"}},
  };
  // One route serves every row. clearRecords at the top of each row makes requestsTo see only that
  // row's single request.
  server.route("GET", "/mobile/qs-down.json", Reply::json(page("1")));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    SubjectManager::sharedManager()->setGradeIndex(row.grade, row.course);
    fetch(40);
    const auto sent = server.requestsTo("/mobile/qs-down.json");
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> filters;
    // queryParams is walked as key/value pairs, so every repeated filters key is kept, in request
    // order.
    for (const auto& [key, value] : sent[0].queryParams) {
      if (key == "filters") filters.push_back(value);
    }
    EXPECT_EQ(filters, row.filters);
    EXPECT_EQ(sent[0].queryParam("offset"), "40");
    EXPECT_EQ(sent[0].queryParam("limit"), "20");
  }
}

// A reward-only filter is saved before the start, and afterStart saves a default filter while the
// request is pending. The callback still reports isReward true, and the request carried forAward=1
// and withoutAnswer=0. This shows the flags are read once, when the fetch starts.
TEST_F(FilterUserQuestionsOverLoopback, HandsBackTheFlagsOfTheFilterInForceAtTheStart) {
  UserFilterResult rewardOnly;
  rewardOnly.isReward = true;
  SubjectManager::sharedManager()->saveFilterResult(rewardOnly);
  server.route("GET", "/mobile/qs-down.json", Reply::json(page("7")));
  Outcome outcome = fetch(0, [] { SubjectManager::sharedManager()->saveFilterResult(UserFilterResult()); });
  EXPECT_TRUE(outcome.isReward);
  EXPECT_FALSE(outcome.isNoAnswer);
  ASSERT_EQ(outcome.questions.size(), 1u);
  EXPECT_EQ(outcome.questions[0]->questionId, "7");
  const auto sent = server.requestsTo("/mobile/qs-down.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("forAward"), "1");
  EXPECT_EQ(sent[0].queryParam("withoutAnswer"), "0");
}

// The order is: no cache; a successful offset-0 fetch caches "first"; an offset-20 page is
// delivered but leaves the cache alone. Next, a failed offset-0 reply with code -3 delivers an
// empty list and keeps "first". Finally, a new successful offset-0 reply replaces the cache with
// "again".
TEST_F(FilterUserQuestionsOverLoopback, OnlyASuccessfulFirstPageReplacesTheCachedPage) {
  EXPECT_EQ(service->getCachedUserQuestions(), std::nullopt);

  server.route("GET", "/mobile/qs-down.json", Reply::json(page("first")));
  fetch(0);
  EXPECT_EQ(firstCachedId(), "first");

  server.route("GET", "/mobile/qs-down.json", Reply::json(page("later")));
  EXPECT_EQ(fetch(20).questions.size(), 1u);
  EXPECT_EQ(firstCachedId(), "first");

  server.route("GET", "/mobile/qs-down.json", Reply::json(envelope(-3)));
  Outcome failed = fetch(0);
  EXPECT_EQ(failed.result->code, -3);
  EXPECT_TRUE(failed.questions.empty());
  EXPECT_EQ(firstCachedId(), "first");

  server.route("GET", "/mobile/qs-down.json", Reply::json(page("again")));
  fetch(0);
  EXPECT_EQ(firstCachedId(), "again");
}

// The reply is routed as literal text so the stored bytes can be compared with the exact body. The
// entry is found under the base URL plus path with no query string, even though the request
// carried a 3-2 filter and a logged-in user.
TEST_F(FilterUserQuestionsOverLoopback, TheCachedPageIsTheRawReplyUnderTheBareUrlForEveryUser) {
  logIn();
  const std::string body = "{\"result\": {\"resultCode\": {\"code\": 0}, \"value\": {\"qs\": [{\"id\": \"9\"}]}}}";
  server.route("GET", "/mobile/qs-down.json", Reply::text(body, "application/json"));
  SubjectManager::sharedManager()->setGradeIndex(3, 2);
  fetch(0);
  auto cache = DataManager::getInstance()->fileCacheManager();
  const std::string url = server.baseUrl() + "/mobile/qs-down.json";
  auto stored = cache->jsonDataWithUrl(url);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(std::string(stored->begin(), stored->end()), body);

  // Another filter and no user: the same entry still answers.
  logOut();
  SubjectManager::sharedManager()->setGradeIndex(0, 0);
  EXPECT_EQ(firstCachedId(), "9");
}

// The stored body parses as a JSON array rather than an object, and the service returns nullopt
// instead of a question list.
TEST_F(FilterUserQuestionsOverLoopback, ACacheEntryThatIsNotADictionaryGivesNothing) {
  DataManager::getInstance()->fileCacheManager()->saveJsonData(Bytes{'[', '1', ']'},
                                                               server.baseUrl() + "/mobile/qs-down.json");
  EXPECT_EQ(service->getCachedUserQuestions(), std::nullopt);
}

// The older question service reads the same endpoint key by key: both read
// the documented hall reply into the same questions.
TEST_F(FilterUserQuestionsOverLoopback, MapsTheDocumentedHallPageAsTheOlderReaderDoes) {
  // The stored hall reply fixture is served to the service and also handed to the legacy
  // QuestionReplyParser. The two results are compared question by question on id, time text,
  // counts, subject ids and asker id.
  const Value reply = testing::loadReply("hall-page.json");
  server.route("GET", "/mobile/qs-down.json", Reply::json(reply));
  const Outcome outcome = fetch(20);
  ServiceResultObject older;
  // older receives the legacy parser's status. expected is an optional list, and ASSERT_TRUE stops
  // the test if the legacy read failed.
  const auto expected = QuestionReplyParser::viewQuestions(testing::replyWith(reply), older);
  ASSERT_TRUE(expected);
  // Sizes must match before the indexed loop, because it reads both lists at the same index.
  ASSERT_EQ(outcome.questions.size(), expected->size());
  for (std::size_t i = 0; i < expected->size(); ++i) {
    SCOPED_TRACE(i);
    const UserQuestion& mapped = *outcome.questions[i];
    const UserQuestion& read = *(*expected)[i];
    EXPECT_EQ(mapped.questionId, read.questionId);
    EXPECT_EQ(mapped.latelyTime, read.latelyTime);
    EXPECT_EQ(mapped.answerCnt, read.answerCnt);
    EXPECT_EQ(mapped.pibbetCnt, read.pibbetCnt);
    EXPECT_EQ(mapped.qiangdaCnt, read.qiangdaCnt);
    ASSERT_NE(mapped.subject, nullptr);
    EXPECT_EQ(mapped.subject->gradeId, read.subject->gradeId);
    EXPECT_EQ(mapped.subject->courseId, read.subject->courseId);
    ASSERT_NE(mapped.proposer, nullptr);
    EXPECT_EQ(mapped.proposer->userId, read.proposer->userId);
  }
}

}  // namespace
}  // namespace kelvo
