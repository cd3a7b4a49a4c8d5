// The question detail data against the loopback server, as a table of
// runs: each run is a few loads and user actions, then what the screen
// would list.
#include "question/data/AnswerViewDataHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuestionOverLoopback.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/net/NetworkThread.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "question/data/ViewingAnswer.h"
#include "question/data/ViewingSupply.h"

namespace kelvo {
namespace {

using testing::answerAlert;
using testing::openAlertTitles;
using testing::Reply;
using testing::shownToastTexts;

// Each test gets a handler that is already bound to the fixture's question.
class DetailData : public testing::QuestionOverLoopback {
 protected:
  DetailData() { data->setUserQuestion(question); }

  // The optional tells a block that has not been called yet from one that reported failure. The
  // helper returns false on a timeout as well as on failure.
  bool loadAll() {
    std::optional<bool> done;
    data->loadAllData([&](bool success, std::int64_t) { done = success; });
    return waitFor([&] { return done.has_value(); }) && *done;
  }
  bool loadMore() {
    std::optional<bool> done;
    data->loadMoreAnswers([&](bool success) { done = success; });
    return waitFor([&] { return done.has_value(); }) && *done;
  }
  // A new answer of the viewer, its post answered with `reply`; waits for
  // the result.
  std::shared_ptr<ViewingAnswer> submit(const std::string& text, const Value& reply) {
    // Replaces the answer post route, so each submit gets its own reply.
    server.route("POST", kAnswerPath, Reply::json(reply));
    data->submitAnswerWithTalking(UserTalking::talkingWithText(text, std::nullopt));
    // Takes the front of the pending list as the entry just submitted.
    auto entry = data->answerWillSend().front();
    // Waits until the entry has left the sending state, whether it was sent or failed.
    EXPECT_TRUE(waitFor([&] { return entry->state() != ViewingAnswer::kStateSending; }));
    return entry;
  }
  std::vector<std::int64_t> listedIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& entry : data->allAnswers()) ids.push_back(entry->userAnswer()->answerId);
    return ids;
  }
  std::vector<std::string> listedTexts() const {
    std::vector<std::string> texts;
    // Assumes every listed answer has text content.
    for (const auto& entry : data->allAnswers()) texts.push_back(*entry->userAnswer()->content->text);
    return texts;
  }
  std::vector<std::int64_t> supplyIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& entry : data->suppliesQuestions()) ids.push_back(entry->supplyQuestion()->supplyId);
    return ids;
  }
  // Returns the first listed answer with that id, or null. With two pending answers that both have
  // id 0, it returns the earlier one.
  std::shared_ptr<UserAnswer> listed(std::int64_t id) const {
    for (const auto& entry : data->allAnswers()) {
      if (entry->userAnswer()->answerId == id) return entry->userAnswer();
    }
    return nullptr;
  }
  // The offset query parameter of each detail request, in order; a request without one is recorded
  // as "".
  std::vector<std::string> offsetsAsked() const {
    std::vector<std::string> offsets;
    for (const auto& r : server.requestsTo(kDetailPath)) offsets.push_back(r.queryParam("offset").value_or(""));
    return offsets;
  }

  // Replaces the question and the handler, releasing the old handler, and forgets the server's
  // earlier requests.
  void fresh(const std::string& questionId) {
    question = std::make_shared<UserQuestion>();
    question->questionId = questionId;
    data = AnswerViewDataHandler::create();
    data->setUserQuestion(question);
    server.clearRecords();
  }

  // Member initializers run before the constructor body, so the handler exists when the body gives
  // it the question.
  std::shared_ptr<AnswerViewDataHandler> data = AnswerViewDataHandler::create();
};

TEST_F(DetailData, RunsOfLoadsAndActions) {
  struct Run {
    const char* name;
    std::function<void()> run;
  };
  // page() takes the best answers first and the other answers second; an empty array stands for
  // none.
  const Value nothing = Value::array();
  const std::vector<Run> runs = {
      {"six other answers show five; the next page asks offset 5 and shows the sixth first",
       [&] {
         // The two replies are served in order, one for each detail request.
         server.route("GET", kDetailPath,
                        std::vector<Reply>{Reply::json(page(nothing, answersJson({1, 2, 3, 4, 5, 6}))),
                                           Reply::json(page(nothing, answersJson({6, 7})))});
         ASSERT_TRUE(loadAll());
         EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
         EXPECT_EQ(data->offsetCounter(), 5);
         ASSERT_TRUE(loadMore());
         EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0", "5"}));
         EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
         // The second request asks for six answers, one more than the five shown.
         EXPECT_EQ(server.requestsTo(kDetailPath)[1].queryParam("limit"), "6");
       }},
      {"best answers listed again on a later page are not doubled; they never move the offset",
       [&] {
         server.route("GET", kDetailPath,
                        std::vector<Reply>{Reply::json(page(answersJson({9}), answersJson({1}))),
                                           Reply::json(page(answersJson({9}), nothing))});
         ASSERT_TRUE(loadAll());
         ASSERT_TRUE(loadMore());
         EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{9, 1}));
         // The offset counts only the one ordinary answer, not the best answer 9.
         EXPECT_EQ(data->offsetCounter(), 1);
       }},
      {"a refresh listing the viewer's sent answer drops the pending entry",
       [&] {
         auto sent = submit("我的回答", envelope(0, {{"answerId", 77}}));
         EXPECT_EQ(sent->state(), ViewingAnswer::kStateSent);
         EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{77}));
         server.route("GET", kDetailPath, Reply::json(page(nothing, answersJson({77}, kUserId))));
         ASSERT_TRUE(loadAll());
         EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{77}));
         EXPECT_TRUE(data->answerWillSend().empty());
         // The server's listed copy takes the place of the pending entry object.
         EXPECT_NE(data->allAnswers()[0], sent) << "the server's copy";
         EXPECT_TRUE(question->isHasMyAnswer);
       }},
      {"deleting a listed answer lowers the offset, a pending one does not",
       [&] {
         server.route("GET", kDetailPath, Reply::json(page(nothing, answersJson({1, 2, 3}))));
         ASSERT_TRUE(loadAll());
         auto failed = submit("发不出去", failure(7, "失败"));
         // The list is [pending, 1, 2, 3], so answer 2 is at index 2. Removing it lowers the
         // offset from 3 to 2.
         EXPECT_EQ(data->removeAnswer(listed(2)), 2) << "after the pending one";
         EXPECT_EQ(data->offsetCounter(), 2);
         // The pending entry at index 0 goes without changing the offset.
         EXPECT_EQ(data->removeAnswer(failed->userAnswer()), 0);
         EXPECT_EQ(data->offsetCounter(), 2);
         EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{1, 3}));
         EXPECT_EQ(failedDraftCount(DraftManager::kDraftTypeFailedAnswer), 0u) << "its draft went with it";
       }},
      {"deleting one of the viewer's two answers keeps isHasMyAnswer, the last one clears it",
       [&] {
         // Answers 11 and 12 are the viewer's, and 13 belongs to someone else.
         Value mine = answersJson({11, 12}, kUserId);
         mine.push_back(answerJson(13));
         server.route("GET", kDetailPath, Reply::json(page(nothing, mine)));
         ASSERT_TRUE(loadAll());
         EXPECT_TRUE(question->isHasMyAnswer);
         data->removeAnswer(listed(11));
         EXPECT_TRUE(question->isHasMyAnswer);
         data->removeAnswer(listed(12));
         EXPECT_FALSE(question->isHasMyAnswer);
       }},
      // Two answers not on the server both have id 0: the one chosen goes,
      // with its draft, and the other stays with its own.
      {"of two pending answers the chosen one goes",
       [&] {
         auto first = submit("第一条", failure(7, "失败"));
         auto second = submit("第二条", failure(7, "失败"));
         ASSERT_EQ(failedDraftCount(DraftManager::kDraftTypeFailedAnswer), 2u);
         EXPECT_EQ(data->removeAnswer(first->userAnswer()), 1);
         EXPECT_EQ(listedTexts(), std::vector<std::string>{"第二条"});
         EXPECT_EQ(failedDraftCount(DraftManager::kDraftTypeFailedAnswer), 1u);
         EXPECT_TRUE(openAlertTitles().empty());
       }},
      {"a pending answer still sending is not deleted, and says so",
       [&] {
         Reply slow = Reply::json(envelope(0, {{"answerId", 5}}));
         slow.delaySeconds = 0.5;
         server.route("POST", kAnswerPath, slow);
         data->submitAnswerWithTalking(UserTalking::talkingWithText("还在发", std::nullopt));
         auto sending = data->answerWillSend().front();
         // A removal still sending returns -1; the alert appears once the clock moves 0.5 s.
         EXPECT_EQ(data->removeAnswer(sending->userAnswer()), -1);
         RunLoop::main().advance(0.5);
         EXPECT_EQ(openAlertTitles(), std::vector<std::string>{AnswerViewDataHandler::kStillSendingTitle});
         EXPECT_EQ(data->allAnswers().size(), 1u);
         ASSERT_TRUE(waitFor([&] { return sending->state() == ViewingAnswer::kStateSent; }));
         // Dismisses the alert, so later runs start with no alert open.
         answerAlert(0);
       }},
      {"a sending or failed supplement stays before the server's until its id is listed",
       [&] {
         // The first supplement fails, and the second is held 0.5 s by the server, so both are
         // local when the first load arrives.
         server.route("POST", kSupplyPath, Reply::json(failure(9, "失败")));
         data->submitSupplyWithTalking(UserTalking::talkingWithText("没发出", std::nullopt));
         ASSERT_TRUE(waitFor([&] { return data->suppliesQuestions()[0]->state() == ViewingSupply::kStateFailed; }));
         Reply slow = Reply::json(envelope(0, {{"questionExId", 42}}));
         slow.delaySeconds = 0.5;
         server.route("POST", kSupplyPath, slow);
         data->submitSupplyWithTalking(UserTalking::talkingWithText("在发", std::nullopt));
         server.route("GET", kDetailPath,
                        std::vector<Reply>{Reply::json(page(nothing, nothing, {40, 41})),
                                           Reply::json(page(nothing, nothing, {40, 41, 42}))});
         ASSERT_TRUE(loadAll());
         // The two local supplements, with id 0, come before the server's 40 and 41.
         EXPECT_EQ(supplyIds(), (std::vector<std::int64_t>{0, 0, 40, 41}));
         ASSERT_TRUE(waitFor([&] { return data->suppliesQuestions()[1]->state() == ViewingSupply::kStateSent; }));
         // Once 42 is listed, the sent supplement gives way to the server's copy; the failed one
         // keeps its place.
         ASSERT_TRUE(loadAll());
         EXPECT_EQ(supplyIds(), (std::vector<std::int64_t>{0, 40, 41, 42})) << "the failed one stays";
         EXPECT_EQ(data->suppliesQuestions()[0]->state(), ViewingSupply::kStateFailed);
       }},
  };
  int n = 0;
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    // A question of its own for each run, so that no draft of an earlier
    // run is found.
    fresh("41" + std::to_string(++n));
    run.run();
    // Moves the clock 5 s, so that delayed replies and alerts from this run have played out before
    // the next.
    RunLoop::main().advance(5);
  }
}

// While one load is in flight, the other kind of load is refused, its block is never called, and
// it sends no request.
TEST_F(DetailData, EachLoadRefusesTheOtherWithoutCallingItsBlock) {
  Reply slow = Reply::json(page(Value::array(), answersJson({1})));
  slow.delaySeconds = 0.5;
  server.route("GET", kDetailPath, slow);
  int blocks = 0;
  data->loadAllData([&](bool, std::int64_t) { ++blocks; });
  bool refusedCalled = false;
  data->loadMoreAnswers([&](bool) { refusedCalled = true; });
  ASSERT_TRUE(waitFor([&] { return blocks == 1; }));
  data->loadMoreAnswers([&](bool) { ++blocks; });
  data->loadAllData([&](bool, std::int64_t) { refusedCalled = true; });
  ASSERT_TRUE(waitFor([&] { return blocks == 2; }));
  // Waits 0.2 s more to catch a refused block that might be called late.
  RunLoop::main().runUntil([] { return false; }, 0.2);
  EXPECT_FALSE(refusedCalled);
  EXPECT_EQ(server.requestsTo(kDetailPath).size(), 2u);
}

TEST_F(DetailData, AFailedLoadTellsTheServersDetailExceptForADeletedQuestion) {
  struct Row {
    const char* name;
    bool full;
    std::int64_t code;
    std::vector<std::string> toasts;
  };
  // Only a full load hides code -1001; a next-page load shows the server's message for it too.
  const std::vector<Row> rows = {
      {"full load, question deleted", true, -1001, {}},
      {"full load, other failure", true, 3, {"出错了"}},
      {"next page, question deleted", false, -1001, {"出错了"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", kDetailPath, Reply::json(failure(row.code, "出错了")));
    std::optional<bool> success;
    if (row.full) {
      data->loadAllData([&](bool ok, std::int64_t code) {
        success = ok;
        // The full load's block also gets the server's code.
        EXPECT_EQ(code, row.code);
      });
    } else {
      data->loadMoreAnswers([&](bool ok) { success = ok; });
    }
    ASSERT_TRUE(waitFor([&] { return success.has_value(); }));
    // Lets the toast appear before the shown toasts are read.
    RunLoop::main().advance(0.5);
    EXPECT_FALSE(*success);
    EXPECT_EQ(shownToastTexts(), row.toasts);
    RunLoop::main().advance(5);
  }
}

TEST_F(DetailData, AnObserverOfTheBusyFlagHearsThemClearBeforeTheBlock) {
  server.route("GET", kDetailPath, Reply::json(page(Value::array(), answersJson({1}))));
  std::vector<std::string> heard;
  // The same token serves as the context for both keys, and it is removed for each key at the end.
  int token = 0;
  for (const char* key : {AnswerViewDataHandler::kRefreshingKey, AnswerViewDataHandler::kLoadingMoreKey}) {
    // The key is captured by value, because the loop variable changes; each record reads like
    // refreshing=YES.
    ClassRegistry::addObserver(*data, &token, key, nullptr, [&heard, key](const KeyValueChange& change) {
      heard.push_back(std::string(key) + "=" + (change.newValue.get<bool>() ? "YES" : "NO"));
    });
  }
  std::optional<bool> done;
  data->loadAllData([&](bool ok, std::int64_t) {
    heard.push_back("block");
    done = ok;
  });
  ASSERT_TRUE(waitFor([&] { return done.has_value(); }));
  done.reset();
  data->loadMoreAnswers([&](bool ok) {
    heard.push_back("block");
    done = ok;
  });
  ASSERT_TRUE(waitFor([&] { return done.has_value(); }));
  // Each busy flag is set and then cleared before the block of its load is called.
  EXPECT_EQ(heard, (std::vector<std::string>{"refreshing=YES", "refreshing=NO", "block", "loadingMore=YES",
                                             "loadingMore=NO", "block"}));
  // The observers capture the local vector, so they are removed before it goes out of scope.
  for (const char* key : {AnswerViewDataHandler::kRefreshingKey, AnswerViewDataHandler::kLoadingMoreKey}) {
    ClassRegistry::removeObserver(*data, &token, key);
  }
}

TEST_F(DetailData, LettingTheHandlerGoStopsItsDetailRequest) {
  Reply slow = Reply::json(page(Value::array(), answersJson({1})));
  // The 2 s delay keeps the request in flight while the handler is released.
  slow.delaySeconds = 2;
  server.route("GET", kDetailPath, slow);
  data->loadAllData([](bool, std::int64_t) {});
  // Waits up to 5 s until the server has received the request, so that it is really in flight.
  ASSERT_TRUE(server.waitForRequestCount(1, 5));
  auto& network = NetworkThread::shared();
  ASSERT_EQ(network.inFlightCountForTesting(), 1u);
  // Drops the fixture's handler.
  data.reset();
  // Stopped, not left to run out its two seconds.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return network.inFlightCountForTesting() == 0; }, 1));
}

}  // namespace
}  // namespace kelvo
