// Question detail, collections, deletion and user question pages against the
// loopback server: what is sent, and what each reply code does to the
// blocks, the models and the collection lists' signals.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/CollectQuestionService.h"
#include "qa/service/DeleteQuestionService.h"
#include "qa/service/GetDiscussDetailService.h"
#include "qa/service/GetQuestionDetailService.h"
#include "qa/service/GetUserQuestionsService.h"
#include "qa/service/QaOverLoopback.h"
#include "qa/service/QaReply.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "user/screen/UserCollectionsViewController.h"
#include "user/screen/UserScreensRegistration.h"
#include "support/SettleMainQueue.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace question_detail_services_test {

using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;

// Builds a question that holds only its id. That id goes out as wenTiId in the detail and collect
// requests checked below; every other field keeps its default.
std::shared_ptr<UserQuestion> questionWithId(const std::string& id) {
  auto question = std::make_shared<UserQuestion>();
  question->questionId = id;
  return question;
}

// The fixture records both uncollect signals the collection service posts. It also sets the
// service's reload mark to 0 at the start and end of each test, so a mark left by one test cannot
// change which signals the next one sees.
class QuestionDetailOverLoopback : public testing::QaOverLoopback {
 protected:
  QuestionDetailOverLoopback() {
    // Each of the two uncollect signals, one for a user's question and one for a bank question, is
    // recorded into posted.
    for (const char* name : {CollectQuestionService::kDeleteDisCollectQuestionNotification,
                             CollectQuestionService::kDeleteDisCollectSystemQuestionNotification}) {
      // Capturing posted, a shared_ptr copy, rather than this keeps the vector alive for a block
      // that may fire after the test. A block holding this would point at a destroyed fixture.
      NotificationCenter::defaultCenter()->addObserver(name, nullptr, [posted = posted](const Notification& n) {
        posted->push_back(n);
      });
    }
    // Zero is the mark under which an uncollect may signal the lists, as the uncollect test's rows
    // show. Resetting it here keeps state held by the service object from carrying over between
    // tests.
    collect->setRefreshState(0);
  }
  // The reload mark goes back before the test's saves are settled.
  void TearDown() override {
    // The reset comes before the base TearDown, which logs out and settles the network and the
    // event store.
    collect->setRefreshState(0);
    QaOverLoopback::TearDown();
  }

  std::shared_ptr<CollectQuestionService> collect = CollectQuestionService::getInstance();
  // An owner token. Its address identifies the requests it started, and stopGetOtherQuestions and
  // stopDeleteQuestion take it as caller.get().
  std::shared_ptr<int> caller = std::make_shared<int>(0);
  // Shared with the observers, which outlive the fixture.
  std::shared_ptr<std::vector<Notification>> posted = std::make_shared<std::vector<Notification>>();
};

TEST_F(QuestionDetailOverLoopback, DetailFillsTheQuestionItsSupplementsAndBothAnswerLists) {
  // One best answer with full fields; the two other answers below carry only an id, which is
  // enough to count them.
  const Value answers = Value::array({{{"aId", 61}, {"uId", "u7"}, {"content", "a"}}});
  // A single route plays the merged reply: the question, its supplements, the best answers and the
  // other answers all come in one body with code 0.
  server.route("GET", "/mobile/wenTiSanheyi.json",
               Reply::json(envelope(0, {{"wenTi", {{"id", "401"}, {"content", "题"}}},
                                        {"questionEx", Value::array({{{"wentiExId", 11}, {"content", "补"}}})},
                                        {"bestAnswers", answers},
                                        {"otherAnswers", Value::array({{{"aId", 62}}, {{"aId", 63}}})}})));
  auto question = questionWithId("401");
  std::optional<std::size_t> supplies, best, other;
  // Offset 20 and limit 10 go out as query parameters, which are checked at the end.
  GetQuestionDetailService::getInstance()->startGetMergerQuestionDetail(
      question, 20, 10, caller,
      [&](const auto& s, const auto& b, const auto& o, const Result&) {
        supplies = s.size();
        best = b.size();
        other = o.size();
      });
  // Waiting on other alone is enough, because the block sets all three counts together.
  ASSERT_TRUE(waitFor([&] { return other.has_value(); }));
  EXPECT_EQ(*supplies, 1u);
  EXPECT_EQ(*best, 1u);
  EXPECT_EQ(*other, 2u);
  // Beyond the block's lists, the service writes the supplements and the content back into the
  // question that was passed in.
  ASSERT_EQ(question->supplyQuestions.size(), 1u);
  EXPECT_EQ(question->supplyQuestions[0]->supplyId, 11);
  ASSERT_TRUE(question->content && question->content->text);
  EXPECT_EQ(*question->content->text, "题");
  const auto sent = server.requestsTo("/mobile/wenTiSanheyi.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("wenTiId"), "401");
  EXPECT_EQ(sent[0].queryParam("offset"), "20");
  EXPECT_EQ(sent[0].queryParam("limit"), "10");
}

TEST_F(QuestionDetailOverLoopback, AFailedDetailKeepsTheSupplementsItHadAndGivesEmptyAnswerLists) {
  server.route("GET", "/mobile/wenTiSanheyi.json", Reply::json(envelope(1, {{"wenTi", {{"content", "新"}}}})));
  auto question = questionWithId("9");
  // The question already holds one supplement, to show that a failed reply leaves it in place.
  question->supplyQuestions.push_back(std::make_shared<SupplyQuestion>());
  std::optional<std::size_t> supplies, best, other;
  Result result;
  GetQuestionDetailService::getInstance()->startGetMergerQuestionDetail(
      question, 0, 10, caller, [&](const auto& s, const auto& b, const auto& o, const Result& r) {
        supplies = s.size();
        best = b.size();
        other = o.size();
        result = r;
      });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  // Code 1 is not a detail: only 0 fills the question.
  EXPECT_EQ(result->code, 1);
  // The block gets the question's own supplement list, here the one preset supplement, together
  // with empty answer lists.
  EXPECT_EQ(*supplies, 1u);
  EXPECT_EQ(*best, 0u);
  EXPECT_EQ(*other, 0u);
  // The reply's content "新" was not applied to the question.
  EXPECT_FALSE(question->content && question->content->text);
}

TEST_F(QuestionDetailOverLoopback, CollectReplyCodesSetTheFlagAndTheListsReloadOnlyAfterOneThatHolds) {
  struct Row {
    const char* name;
    std::int64_t code;
    bool collected;
    std::int32_t refreshState;
  };
  // Worked rows: codes 0 and -529 both count as collected and raise the mark to 2. Any other code,
  // here -7, leaves the question uncollected and the mark at 0.
  const Row rows[] = {{"collected", 0, true, 2}, {"already collected", -529, true, 2}, {"refused", -7, false, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row resets the mark, since a collect that holds sets it to 2. Without the reset, the
    // refused row would see the 2 left by the row before.
    collect->setRefreshState(0);
    server.route("GET", "/mobile/markWenTi.json", Reply::json(envelope(row.code)));
    auto question = questionWithId("77");
    Result result;
    collect->startCollectQuestion(question, caller, [&](const Result& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, row.code);
    EXPECT_EQ(question->isCollected, row.collected);
    EXPECT_EQ(collect->refreshState(), row.refreshState);
  }
  // Only the last request is checked; every row reuses id 77.
  EXPECT_EQ(server.requestsTo("/mobile/markWenTi.json").back().queryParam("wenTiId"), "77");
  // The last analytics event recorded after the collect calls is expected to carry id 3701.
  EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, "3701");
}

TEST_F(QuestionDetailOverLoopback, UncollectSignalsTheListsOnlyWhenItHeldNoReloadIsDueAndTheOwnerIsNotTheList) {
  struct Row {
    const char* name;
    std::int64_t code;
    std::int32_t refreshState;
    bool fromList;
    bool signalled;
  };
  // Only code 0, with mark 0, from an owner other than the list, signals. A failing code, a
  // pending reload (mark 2), or the collections screen itself as owner each suppress both signals.
  const Row rows[] = {
      {"held", 0, 0, false, true},
      {"failed", -3, 0, false, false},
      {"reload due", 0, 2, false, false},
      {"from the list itself", 0, 0, true, false},
  };
  // The collections screen is built and its view loaded so that the screen object itself can serve
  // as owner in the last row.
  registerUserScreens();
  auto screen = std::make_shared<UserCollectionsViewController>();
  screen->loadViewIfNeeded();
  // shared_from_this gives the screen as an owner handle of the same type as caller.
  const std::shared_ptr<void> list = screen->shared_from_this();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    posted->clear();
    collect->setRefreshState(row.refreshState);
    server.route("GET", "/mobile/delMarkWenTi.json", Reply::json(envelope(row.code)));
    // Both uncollect routes answer with the row's code. A signalled row therefore posts exactly
    // two notifications, and any other row posts none.
    server.route("GET", "/mobile/delMark.json", Reply::json(envelope(row.code)));
    auto question = questionWithId("5");
    question->isCollected = true;
    const std::shared_ptr<void> owner = row.fromList ? list : caller;
    int answered = 0;
    collect->startDisCollectQuestion(question, owner, [&](const Result&) { ++answered; });
    collect->startDisCollectSystemQuestion("s8", owner, [&](const Result&) { ++answered; });
    ASSERT_TRUE(waitFor([&] { return answered == 2; }));
    // The flag clears only when the uncollect held (code 0); on -3 it stays true.
    EXPECT_EQ(question->isCollected, row.code != 0);
    ASSERT_EQ(posted->size(), row.signalled ? 2u : 0u);
    if (!row.signalled) continue;
    // The user-question signal carries the question object itself, while the bank-question signal
    // carries the bank question's id string.
    for (const auto& n : *posted) {
      if (n.name == CollectQuestionService::kDeleteDisCollectQuestionNotification) {
        EXPECT_EQ(std::any_cast<std::shared_ptr<UserQuestion>>(n.object), question);
      } else {
        EXPECT_EQ(std::any_cast<std::string>(n.object), "s8");
      }
    }
  }
}

TEST_F(QuestionDetailOverLoopback, TheCollectionsListTakesBackTheReloadMarkSoLaterUncollectsSignalAgain) {
  // A key window with a navigation stack is set up so the collections list can be pushed and
  // appear as a real screen.
  auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
  auto navigation = BaseNavigationViewController::create(std::make_shared<BaseViewController>());
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  server.route("GET", "/mobile/markWenTi.json", Reply::json(envelope(0)));
  server.route("GET", "/mobile/delMarkWenTi.json", Reply::json(envelope(0)));
  auto question = questionWithId("9");
  // run starts one collect or uncollect under caller and returns waitFor's result, which is false
  // if the block never ran in time.
  auto run = [&](bool collecting) {
    Result result;
    auto block = [&](const Result& r) { result = r; };
    if (collecting) {
      collect->startCollectQuestion(question, caller, block);
    } else {
      collect->startDisCollectQuestion(question, caller, block);
    }
    return waitFor([&] { return result != nullptr; });
  };
  registerUserScreens();
  auto showList = [&] {
    auto list = std::make_shared<UserCollectionsViewController>();
    navigation->pushViewController(list, false);
    // Draining the main loop lets the push finish so the list really appears, which is the point
    // at which it takes back the reload mark.
    RunLoop::main().drain();
    EXPECT_EQ(navigation->topViewController(), list);
    navigation->popViewControllerAnimated(false);
    // The screen's tab change finishes after it has gone.
    testing::settleMainQueue();
  };
  struct Step {
    const char* name;
    bool collecting;
    bool listShownBefore;
    std::size_t signals;  // list signals posted by this step
  };
  // The first uncollect follows a collect, so the raised mark still blocks it. Showing the list
  // first lets the next uncollect post one signal, since only the user-question uncollect runs
  // here. Collecting again raises the mark again.
  const Step steps[] = {
      {"collect", true, false, 0},
      {"uncollect before the list has appeared", false, false, 0},
      {"uncollect after the list appeared", false, true, 1},
      {"collect again", true, false, 0},
      {"uncollect after the list appeared again", false, true, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.listShownBefore) showList();
    posted->clear();
    ASSERT_TRUE(run(step.collecting));
    EXPECT_EQ(posted->size(), step.signals);
    // After each collect the mark must read kNeedsReload, whatever came before.
    if (step.collecting) {
      EXPECT_EQ(collect->refreshState(), CollectQuestionService::kNeedsReload);
    }
  }
}

TEST_F(QuestionDetailOverLoopback, CollectionPagesComeOutCollectedOnCodeZeroOnly) {
  const Value users = Value::array({{{"id", "301"}, {"uId", "u3"}}});
  const Value bank = Value::array({{{"id", "s1"}, {"type", 0}, {"question", "1+1=?"}}});
  // Code 0 gives both pages with every item marked collected. Code 1 gives no list at all, an
  // empty optional rather than an empty vector.
  for (const std::int64_t code : {0, 1}) {
    SCOPED_TRACE(code);
    server.route("GET", "/mobile/myMarkWenTi.json", Reply::json(envelope(code, {{"wenTis", users}})));
    server.route("GET", "/mobile/showBookMark.json", Reply::json(envelope(code, {{"sysQas", bank}})));
    // The outer optional tells whether the block ran; the inner one tells whether the service
    // handed back a list.
    std::optional<std::optional<std::vector<std::shared_ptr<UserQuestion>>>> mine;
    std::optional<std::optional<std::vector<std::shared_ptr<SystemQuestion>>>> system;
    collect->startGetUserCollectQuestions(10, 5, caller, [&](const auto& list, const Result&) { mine = list; });
    collect->startGetSystemCollectQuestions(10, 5, caller, [&](const auto& list, const Result&) { system = list; });
    ASSERT_TRUE(waitFor([&] { return mine && system; }));
    if (code != 0) {
      EXPECT_FALSE(mine->has_value());
      EXPECT_FALSE(system->has_value());
      continue;
    }
    ASSERT_EQ((*mine)->size(), 1u);
    EXPECT_TRUE((**mine)[0]->isCollected);
    ASSERT_EQ((*system)->size(), 1u);
    EXPECT_TRUE((**system)[0]->collected);
  }
  // Only the last bank-page request is checked; offset 10 and limit 5 come from the start calls.
  const auto sent = server.requestsTo("/mobile/showBookMark.json");
  EXPECT_EQ(sent.back().queryParam("offset"), "10");
  EXPECT_EQ(sent.back().queryParam("limit"), "5");
}

TEST_F(QuestionDetailOverLoopback, MyQuestionsGoOutWithTheLoggedInUserAndBelongToThem) {
  // Logs in first, because the request is expected to carry the logged-in user's id as
  // userIdString.
  logIn();
  // Code 1 here still yields a list: the test expects both questions back.
  server.route("GET", "/mobile/onesWenTi.json",
               Reply::json(envelope(1, {{"wenTis", Value::array({{{"id", "201"}}, {{"id", "202"}}})}})));
  std::optional<std::vector<std::shared_ptr<UserQuestion>>> list;
  Result result;
  GetUserQuestionsService::getInstance()->startGetMyQuestions(20, 10, caller, [&](const Result& r, const auto& l) {
    result = r;
    list = l;
  });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 2u);
  // Each question gets the logged-in user as proposer, carrying kUserId.
  ASSERT_TRUE((*list)[0]->proposer);
  EXPECT_EQ((*list)[0]->proposer->userId, kUserId);
  const auto sent = server.requestsTo("/mobile/onesWenTi.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("userIdString"), kUserId);
  EXPECT_EQ(sent[0].queryParam("offset"), "20");
  EXPECT_EQ(sent[0].queryParam("limit"), "10");
}

TEST_F(QuestionDetailOverLoopback, AnotherUsersQuestionsBelongToThatUserOnCodeZeroOrOne) {
  auto other = std::make_shared<User>();
  other->userId = "u55";
  auto service = GetUserQuestionsService::getInstance();
  // Codes 0 and 1 give a list whose proposer is the very User object passed in (pointer equality);
  // code 2 gives no list.
  for (const std::int64_t code : {0, 1, 2}) {
    SCOPED_TRACE(code);
    server.route("GET", "/mobile/onesWenTi.json",
                 Reply::json(envelope(code, {{"wenTis", Value::array({{{"id", "301"}}})}})));
    std::optional<std::vector<std::shared_ptr<UserQuestion>>> list;
    Result result;
    // Page::pageWithOffset(20, 10) shows up as offset 20 and limit 10 in the query, which is
    // checked after the loop.
    service->startGetOtherQuestions(other, Page::pageWithOffset(20, 10), caller, [&](const Result& r, const auto& l) {
      result = r;
      list = l;
    });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, code);
    if (code == 2) {
      EXPECT_FALSE(list.has_value());
      continue;
    }
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->proposer, other);
  }
  const auto sent = server.requestsTo("/mobile/onesWenTi.json").back();
  EXPECT_EQ(sent.queryParam("userIdString"), "u55");
  EXPECT_EQ(sent.queryParam("offset"), "20");
  EXPECT_EQ(sent.queryParam("limit"), "10");

  // A stop by the owner: its block is never called.
  bool called = false;
  service->startGetOtherQuestions(other, Page::pageWithOffset(0, 10), caller,
                                  [&](const Result&, const auto&) { called = true; });
  // The stop takes the raw owner address, the same pointer that was passed in via caller.
  // settleNetwork then lets any transfer end, so a late call would still be seen.
  service->stopGetOtherQuestions(caller.get());
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(called);
}

// The collection requests and the discussion detail restart an equal request
// under way: its transfer is cut and every owner hears the new reply once.
// Other requests run side by side, each with its own reply.
TEST_F(QuestionDetailOverLoopback, RequestsThatRestartCutAnEqualOneUnderWayAndEveryOwnerHearsTheNewReply) {
  using Start = std::function<void(const std::shared_ptr<void>& owner, std::vector<std::int64_t>& codes)>;
  // Each row holds a path, a way to start the request under a given owner while collecting its
  // reply codes, and whether an equal request restarts.
  struct Row {
    const char* name;
    const char* path;
    Start start;
    bool restarts;
  };
  auto question = questionWithId("88");
  // An answer linked to question 88, used by the discussion detail request.
  auto answer = std::make_shared<UserAnswer>();
  answer->answerId = 61;
  answer->question = question;
  // code wraps a codes vector in a one-argument result block. The vector is caught by reference,
  // so it must outlive the request; the wait below ensures that.
  const auto code = [](std::vector<std::int64_t>& codes) {
    return [&codes](const Result& r) { codes.push_back(r->code); };
  };
  // Five requests restart; collecting a bank question is the one that runs side by side.
  const Row rows[] = {
      {"collect", "/mobile/markWenTi.json",
       [&](const auto& owner, auto& codes) { collect->startCollectQuestion(question, owner, code(codes)); }, true},
      {"uncollect", "/mobile/delMarkWenTi.json",
       [&](const auto& owner, auto& codes) { collect->startDisCollectQuestion(question, owner, code(codes)); }, true},
      {"collected questions", "/mobile/myMarkWenTi.json",
       [&](const auto& owner, auto& codes) {
         collect->startGetUserCollectQuestions(0, 10, owner, [&codes](const auto&, const Result& r) { codes.push_back(r->code); });
       },
       true},
      {"collected bank questions", "/mobile/showBookMark.json",
       [&](const auto& owner, auto& codes) {
         collect->startGetSystemCollectQuestions(0, 10, owner, [&codes](const auto&, const Result& r) { codes.push_back(r->code); });
       },
       true},
      {"discussion detail", "/mobile/pinglunsiheyi.json",
       [&](const auto& owner, auto& codes) {
         GetDiscussDetailService::getInstance()->startGetDiscussDetail(
             answer, owner, [&codes](const auto&, const auto&, const Result& r) { codes.push_back(r->code); });
       },
       true},
      {"collect a bank question", "/mobile/addMark.json",
       [&](const auto& owner, auto& codes) { collect->startCollectSystemQuestion("s4", owner, code(codes)); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Records are cleared so that the count of 2 below covers this row's requests only.
    server.clearRecords();
    Reply first = Reply::json(envelope(7));
    // A restart cuts it; side by side it comes after a short wait.
    first.delaySeconds = row.restarts ? 30 : 0.3;
    // The route hands out the replies in order: the first request gets the delayed code 7, the
    // second gets the immediate code 0.
    server.route("GET", row.path, std::vector<Reply>{first, Reply::json(envelope(0))});
    auto early = std::make_shared<int>(0);
    auto late = std::make_shared<int>(0);
    std::vector<std::int64_t> earlyCodes, lateCodes;
    row.start(early, earlyCodes);
    // The second start waits until the first request has reached the server, so it finds one
    // already under way.
    ASSERT_TRUE(server.waitForRequestCount(1, 10));
    row.start(late, lateCodes);
    ASSERT_TRUE(waitFor([&] { return !earlyCodes.empty() && !lateCodes.empty(); }));
    // Lets the cut or delayed first transfer end before the requests are counted.
    ASSERT_TRUE(testing::settleNetwork());
    // There are two requests either way: a restart sends a fresh request rather than reusing the
    // first.
    EXPECT_EQ(server.requestsTo(row.path).size(), 2u);
    // Worked: on a restart row, the early owner hears 0 from the second reply because the first
    // was cut. On the side-by-side row, it hears its own 7 after 0.3 s.
    EXPECT_EQ(earlyCodes, std::vector<std::int64_t>{row.restarts ? 0 : 7});
    EXPECT_EQ(lateCodes, std::vector<std::int64_t>{0});
  }
}

// The documented reply the older question service shares: the newer
// service maps the plain list of own questions.
TEST_F(QuestionDetailOverLoopback, MyQuestionsReadTheDocumentedReply) {
  logIn();
  // The body comes from a stored reply file read by loadReply.
  server.route("GET", "/mobile/onesWenTi.json", Reply::json(testing::loadReply("my-questions.json")));
  std::optional<std::vector<std::shared_ptr<UserQuestion>>> list;
  Result result;
  GetUserQuestionsService::getInstance()->startGetMyQuestions(0, 10, caller, [&](const Result& r, const auto& l) {
    result = r;
    list = l;
  });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 0);
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 1u);
  // 6002 is the id held in the stored reply.
  EXPECT_EQ((*list)[0]->questionId, "6002");
}

TEST_F(QuestionDetailOverLoopback, RequestsLackingAValueTheyMustCarryAreRefusedLaterWithNothingSent) {
  std::vector<Result> results;
  const auto keep = [&](const Result& r) { results.push_back(r); };
  // noId has an empty questionId; it is used by the detail and collect calls.
  auto noId = std::make_shared<UserQuestion>();
  // No login has happened, so my questions lack the user id. The other calls lack a question id, a
  // question, a bank id or a delete id.
  GetUserQuestionsService::getInstance()->startGetMyQuestions(0, 10, caller,
                                                              [&](const Result& r, const auto&) { keep(r); });
  GetQuestionDetailService::getInstance()->startGetMergerQuestionDetail(
      noId, 0, 10, caller, [&](const auto&, const auto&, const auto&, const Result& r) { keep(r); });
  collect->startCollectQuestion(noId, caller, keep);
  collect->startDisCollectQuestion(nullptr, caller, keep);
  collect->startDisCollectSystemQuestion("", caller, keep);
  DeleteQuestionService::getInstance()->startDeleteQuestion("", caller, keep);
  // Never inside the start call.
  EXPECT_TRUE(results.empty());
  // All six blocks report QaReply::kMissingValue, and each arrives only after its start call has
  // returned.
  ASSERT_TRUE(waitFor([&] { return results.size() == 6; }));
  for (const auto& r : results) EXPECT_EQ(r->code, QaReply::kMissingValue);
  // Nothing reaches the server, and no uncollect signal is posted.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(posted->empty());
}

TEST_F(QuestionDetailOverLoopback, DeletePassesTheCodeOnAndAStoppedDeleteIsSilent) {
  // -12 is expected to reach the block unchanged.
  server.route("GET", "/mobile/delwt.json", Reply::json(envelope(-12)));
  auto service = DeleteQuestionService::getInstance();
  Result result;
  service->startDeleteQuestion("33", caller, [&](const Result& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, -12);
  // Id 33 goes out as wenTiId.
  EXPECT_EQ(server.requestsTo("/mobile/delwt.json")[0].queryParam("wenTiId"), "33");

  bool called = false;
  service->startDeleteQuestion("34", caller, [&](const Result&) { called = true; });
  // Stopping with the same owner's address right after the start means the block for 34 must not
  // run.
  service->stopDeleteQuestion(caller.get());
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(called);
}

}  // namespace question_detail_services_test
}  // namespace
}  // namespace kelvo
