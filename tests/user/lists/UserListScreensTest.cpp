// The own questions and answers lists against the loopback server: the
// paged base (pages of ten keep paging open, shorter ones end it, the empty
// tip, repeats merged with the offset counting rows, failed pulls keeping
// what they must), the question menu's delete (the event before the confirmation, cancel sending
// nothing, the row alone leaving an overflowing list, a refill when the
// rest fits, a failure kept with its toast, no menu without an id), and the
// answers' merge by id and delete by id after a refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "UserScreensOverLoopback.h"
#include "kit/control/KXTableView.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/uikit/UIEventSimulator.h"
#include "support/SettleNetwork.h"
#include "qa/model/UserAnswer.h"
#include "question/menu/AnswerMoreMenuHandler.h"
#include "support/Reply.h"
#include "user/lists/UserAnswerCell.h"
#include "user/lists/UserAnswersViewController.h"
#include "user/lists/UserQuestionCell.h"
#include "user/lists/UserQuestionsViewController.h"

namespace kelvo {
namespace {

using testing::answerAlert;
using testing::openAlertTitles;
using testing::Reply;
using testing::shownToastTexts;

// Drives the own questions and answers screens against the loopback server, each pushed on the
// fixture's navigation controller. The fixture builds reply envelopes for question and answer
// pages and can wait until a list holds a given number of rows, then gives its success work half a
// second. It also reads rows and ids from the table and `contentArray`. Several tests queue a list
// of replies on one path in the order the requests are expected, so their checks follow that
// order. Delete tests go through the row's more button, the sheet's second entry and the
// confirmation alert, then check the request, the remaining ids, the offset and any toast.
constexpr const char* kQuestionsPath = "/mobile/onesWenTi.json";
constexpr const char* kDeleteQuestionPath = "/mobile/delwt.json";
constexpr const char* kAnswersPath = "/mobile/myAnswer4a4.json";
constexpr const char* kDeleteAnswerPath = "/mobile/deleteDaAn.json";

// The answers list with its pull-up paging at hand.
class PagedAnswers : public UserAnswersViewController {
 public:
  using UserBaseViewController::requestMorePageData;
};

// The questions list with both pulls at hand.
class PagedQuestions : public UserQuestionsViewController {
 public:
  using UserBaseViewController::requestMorePageData;
  using UserBaseViewController::requestNormalPageData;
};

class UserListScreens : public testing::UserScreensOverLoopback {
 protected:
  // Questions `first` .. `first + count - 1`, each one line of text.
  static Value questions(int first, int count) {
    // Ids run from `first` to `first + count - 1` under wenTis in a success envelope; a count of 0
    // gives an empty list.
    Value list = Value::array();
    for (int id = first; id < first + count; ++id) {
      list.push_back({{"id", std::to_string(id)},
                      {"type", 1},
                      {"content", "第" + std::to_string(id) + "题：浮力的大小和什么有关？"},
                      {"submitTimeString", "10分钟前"},
                      {"answerNum", 2},
                      {"daMsgNum", 0},
                      {"adoptNum", 0},
                      {"grade", 4},
                      {"course", 2}});
    }
    return envelope(0, {{"wenTis", list}});
  }
  // Each id becomes both aId and the question id "q" plus that id, so answers can be told apart by
  // id.
  static Value answers(std::vector<int> ids) {
    Value list = Value::array();
    for (int id : ids) {
      list.push_back({{"aId", id},
                      {"qId", "q" + std::to_string(id)},
                      {"qContent", "一个长方形的周长是24厘米，面积是多少？"},
                      {"grade", 1},
                      {"course", 2},
                      {"content", "答" + std::to_string(id)},
                      {"isAdopted", false},
                      {"submitTimeString", "5分钟前"}});
    }
    return envelope(0, {{"daAns", list}});
  }

  // Runs until the list shows `count` rows with its success work done.
  bool settleRows(const std::shared_ptr<UserBaseViewController>& screen, std::size_t count) {
    // Returns whether the count was reached; the half-second advance runs either way, so the work
    // that follows success has finished before the checks.
    const bool done = waitFor([&] { return screen->contentArray().size() == count; });
    RunLoop::main().advance(0.5);
    return done;
  }
  template <typename Row>
  std::shared_ptr<Row> row(const std::shared_ptr<UserBaseViewController>& screen, int index) {
    // Layout first, so the table has made the visible cells before one is fetched.
    screen->tableViewContent->layoutIfNeeded();
    return std::dynamic_pointer_cast<Row>(
        screen->tableViewContent->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
  }
  static std::vector<std::string> questionIds(const UserBaseViewController& screen) {
    std::vector<std::string> ids;
    for (const auto& item : screen.contentArray()) {
      // A question without an id appears as an empty string in the list.
      ids.push_back(std::dynamic_pointer_cast<UserQuestion>(item)->questionId.value_or(""));
    }
    return ids;
  }
  static std::vector<std::int64_t> answerIds(const UserBaseViewController& screen) {
    std::vector<std::int64_t> ids;
    for (const auto& item : screen.contentArray()) ids.push_back(std::dynamic_pointer_cast<UserAnswer>(item)->answerId);
    return ids;
  }
  // The triangle of question row `index`, then "删除" on its sheet.
  void askToDeleteQuestion(const std::shared_ptr<UserQuestionsViewController>& screen, int index) {
    // An ASSERT failure here returns only from this helper; the calling test goes on.
    auto cell = row<UserQuestionCell>(screen, index);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(UIEventSimulator::tapView(cell->buttonMore));
    // The half second lets the sheet appear before its second entry is tapped.
    RunLoop::main().advance(0.5);
    tapSheet(screen->view(), 1);
  }

};

// Ten rows keep paging open, nine end it, and none end it and also show the empty tip; in each
// case the offset equals the rows received.
TEST_F(UserListScreens, AFirstPageOfTenKeepsPagingOpenAndAShorterOneEndsIt) {
  struct Case {
    const char* name;
    int count;
    bool allLoaded;
    bool tip;
  };
  const Case cases[] = {
      {"a full page", 10, false, false},
      {"nine", 9, true, false},
      {"nothing", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("GET", kQuestionsPath, Reply::json(questions(1, c.count)));
    // Clearing the records makes the wait below count only this screen's first request.
    server.clearRecords();
    auto screen = show(std::make_shared<PagedQuestions>());
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kQuestionsPath).size() == 1; }));
    ASSERT_TRUE(testing::settleNetwork());
    RunLoop::main().advance(0.5);
    EXPECT_EQ(screen->contentArray().size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(screen->dataOffset(), c.count);
    EXPECT_EQ(screen->isAllLoaded(), c.allLoaded);
    EXPECT_EQ(!screen->viewTips->isHidden(), c.tip);
    EXPECT_TRUE(screen->firstLoadView()->isHidden());
    // Each case pops its screen and lets a second pass so the next case starts with a fresh one.
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(1);
  }
}

TEST_F(UserListScreens, PullsMergeRepeatsCountRowsAndKeepTheOffsetAFailureLeaves) {
  server.route("GET", kQuestionsPath,
               std::vector<Reply>{Reply::json(questions(1, 5)),
                                  // Pull-down: a full page again opens paging.
                                  Reply::json(questions(1, 10)),
                                  // The server's list moved by two: two repeats.
                                  Reply::json(questions(9, 10)),
                                  Reply::json(failure(3, "加载失败")),
                                  Reply::json(questions(19, 10)),
                                  Reply::json(failure(3, "刷新失败")),
                                  Reply::json(questions(1, 10))});
  auto screen = show(std::make_shared<PagedQuestions>());
  ASSERT_TRUE(settleRows(screen, 5));
  EXPECT_TRUE(screen->isAllLoaded());

  // The pull-down replaces the five rows with ids 1 to 10; a full page opens paging again.
  screen->requestNormalPageData();
  ASSERT_TRUE(settleRows(screen, 10));
  EXPECT_FALSE(screen->isAllLoaded()) << "a full pull-down reopens paging";

  // The page 9 to 18 repeats 9 and 10, so 8 rows are added and the offset becomes 18, not 20.
  screen->requestMorePageData();
  ASSERT_TRUE(settleRows(screen, 18));
  EXPECT_EQ(screen->dataOffset(), 18) << "the offset counts rows held, not items received";
  EXPECT_EQ(questionIds(*screen).back(), "18");

  // The failure shows its toast and keeps the offset at 18, so the next pull asks for the same
  // page.
  screen->requestMorePageData();
  ASSERT_TRUE(waitFor([&] { return shownToastTexts() == std::vector<std::string>{"加载失败"}; }));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(screen->dataOffset(), 18);
  screen->requestMorePageData();
  ASSERT_TRUE(settleRows(screen, 28));
  const auto pages = server.requestsTo(kQuestionsPath);
  EXPECT_EQ(pages[3].queryParam("offset"), "18");
  EXPECT_EQ(pages[4].queryParam("offset"), "18") << "the failed page is asked again";

  // A failed pull-down keeps all 28 rows but has already reset the offset to 0.
  screen->requestNormalPageData();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kQuestionsPath).size() == 6; }));
  ASSERT_TRUE(testing::settleNetwork());
  RunLoop::main().advance(0.5);
  EXPECT_EQ(screen->contentArray().size(), 28u) << "a failed pull-down keeps the rows";
  EXPECT_EQ(screen->dataOffset(), 0);
  // The next pull asks from offset 0 and gets ids 1 to 10, all held; the offset is then set from
  // the 28 rows held.
  screen->requestMorePageData();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kQuestionsPath).size() == 7; }));
  ASSERT_TRUE(testing::settleNetwork());
  RunLoop::main().advance(0.5);
  EXPECT_EQ(server.requestsTo(kQuestionsPath).back().queryParam("offset"), "0");
  EXPECT_EQ(screen->dataOffset(), 28) << "the refetched first page adds nothing already held";
  EXPECT_EQ(screen->tableViewContent->numberOfRowsInSection(0), 28);
}

// The failed first page shows the server's message in a full-size placeholder; a tap reloads from
// offset 0.
TEST_F(UserListScreens, AFailedFirstPageWaitsInThePlaceholderForATap) {
  server.route("GET", kQuestionsPath,
               std::vector<Reply>{Reply::json(failure(5, "服务器开小差了")), Reply::json(questions(1, 2))});
  auto screen = show(std::make_shared<PagedQuestions>());
  ASSERT_TRUE(waitFor([&] { return screen->firstLoadView()->loadState() == FirstLoadView::kStateFailed; }));
  EXPECT_EQ(screen->firstLoadView()->labelError()->text(), "服务器开小差了");
  EXPECT_EQ(screen->firstLoadView()->frame().size, CGSizeMake(320, 504));
  screen->firstLoadView()->tapToReload();
  ASSERT_TRUE(settleRows(screen, 2));
  EXPECT_TRUE(screen->firstLoadView()->isHidden());
  EXPECT_EQ(server.requestsTo(kQuestionsPath).back().queryParam("offset"), "0");
}

// Tapping the sheet's delete entry logs the event once, before the confirmation; the first alert
// button cancels and nothing is sent.
TEST_F(UserListScreens, AQuestionsDeleteLogsItsEventBeforeAskingAndCancelSendsNothing) {
  server.route("GET", kQuestionsPath, Reply::json(questions(1, 3)));
  auto screen = show(UserQuestionsViewController::initWithNibName());
  ASSERT_TRUE(settleRows(screen, 3));
  askToDeleteQuestion(screen, 1);
  const auto events = eventIds();
  EXPECT_EQ(std::count(events.begin(), events.end(), UserQuestionsViewController::kDeleteEvent), 1);
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{UserQuestionsViewController::kDeleteConfirmTitle});
  ASSERT_TRUE(answerAlert(0));
  RunLoop::main().advance(0.5);
  EXPECT_TRUE(server.requestsTo(kDeleteQuestionPath).empty());
  EXPECT_EQ(questionIds(*screen), (std::vector<std::string>{"1", "2", "3"}));

  // A question without id opens no menu.
  auto cell = row<UserQuestionCell>(screen, 0);
  // An empty question has no id, so no action sheet may appear among the screen's subviews.
  auto noId = std::make_shared<UserQuestion>();
  screen->userQuestionCellDidClickTriangleWithQuestion(*cell, noId);
  RunLoop::main().advance(0.5);
  for (const auto& sub : screen->view()->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<KXActionSheet>(sub));
}

// Row index 1 is id 2; with ten listed only that row goes and no refill follows, while with three
// listed the rest fits and the list is fetched again from 0; a failure leaves the rows and shows
// its toast.
TEST_F(UserListScreens, ADeletedQuestionLeavesItsRowAndARestThatFitsIsReloaded) {
  struct Case {
    const char* name;
    int listed;
    Value reply;
    std::vector<std::string> left;  // what the list holds after the delete
    std::size_t pageRequests;       // list requests after the first
    std::int64_t offset;
    std::vector<std::string> toasts;
  };
  const Case cases[] = {
      {"an overflowing list", 10, envelope(0), {"1", "3", "4", "5", "6", "7", "8", "9", "10"}, 0, 9, {}},
      {"a rest that fits", 3, envelope(0), {"1", "2", "3"}, 1, 3, {}},
      {"a failure", 3, failure(7, "删除失败"), {"1", "2", "3"}, 0, 3, {"删除失败"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRecords();
    server.route("GET", kQuestionsPath, Reply::json(questions(1, c.listed)));
    server.route("GET", kDeleteQuestionPath, Reply::json(c.reply));
    auto screen = show(UserQuestionsViewController::initWithNibName());
    ASSERT_TRUE(settleRows(screen, static_cast<std::size_t>(c.listed)));
    askToDeleteQuestion(screen, 1);
    // The second alert button confirms, which sends the delete request.
    ASSERT_TRUE(answerAlert(1));
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kDeleteQuestionPath).size() == 1; }));
    ASSERT_TRUE(testing::settleNetwork());
    RunLoop::main().advance(0.1);
    EXPECT_EQ(shownToastTexts(), c.toasts);
    // The row slides out; a refill goes out and comes back.
    RunLoop::main().advance(1);
    ASSERT_TRUE(testing::settleNetwork());
    RunLoop::main().advance(1);
    EXPECT_EQ(server.requestsTo(kDeleteQuestionPath)[0].queryParam("wenTiId"), "2");
    EXPECT_EQ(questionIds(*screen), c.left);
    const auto pages = server.requestsTo(kQuestionsPath);
    ASSERT_EQ(pages.size(), 1 + c.pageRequests);
    EXPECT_EQ(pages.back().queryParam("offset"), "0");
    EXPECT_EQ(screen->dataOffset(), c.offset);
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(5);
  }
}

// The first page is 1 to 10; the next, asked from offset 10, brings 9 to 12, adding two rows and
// ending paging; after a refresh to 1 to 3, a delete of answer 2 leaves 1 and 3 with offset 2.
TEST_F(UserListScreens, AnswersMergeByIdAndADeleteAfterARefreshFindsTheRowById) {
  server.route("GET", kAnswersPath,
               std::vector<Reply>{Reply::json(answers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})),
                                  Reply::json(answers({9, 10, 11, 12})), Reply::json(answers({1, 2, 3}))});
  server.route("GET", kDeleteAnswerPath, Reply::json(envelope(0)));
  auto screen = show(std::make_shared<PagedAnswers>());
  ASSERT_TRUE(settleRows(screen, 10));
  EXPECT_FALSE(screen->isAllLoaded());
  screen->requestMorePageData();
  ASSERT_TRUE(settleRows(screen, 12));
  EXPECT_EQ(answerIds(*screen), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(server.requestsTo(kAnswersPath).back().queryParam("offset"), "10");
  EXPECT_TRUE(screen->isAllLoaded());

  // The menu opens on answer 2; a refresh lists new objects of the same
  // answers before the delete goes through.
  auto cell = row<UserAnswerCell>(screen, 1);
  ASSERT_TRUE(cell);
  // The opened answer object is kept to show that the refresh puts new objects in the row.
  const auto opened = cell->userAnswer();
  ASSERT_TRUE(UIEventSimulator::tapView(cell->buttonMore));
  RunLoop::main().advance(0.5);
  auto events = eventIds();
  EXPECT_EQ(std::count(events.begin(), events.end(), UserAnswersViewController::kMoreEvent), 1);
  // The header opens, then its refresh starts.
  screen->refreshManager()->beginRefresh();
  RunLoop::main().advance(0.5);
  ASSERT_TRUE(settleRows(screen, 3));
  // The row now holds another object for answer 2, so the delete has to find its row by aId rather
  // than by object.
  ASSERT_NE(screen->contentArray()[1], opened);
  tapSheet(screen->view(), 1);
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{AnswerMoreMenuHandler::kConfirmDelete});
  ASSERT_TRUE(answerAlert(1));
  // Waiting on the row count covers the reply and the removal of the row.
  ASSERT_TRUE(waitFor([&] { return screen->contentArray().size() == 2; }));
  EXPECT_EQ(answerIds(*screen), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(screen->dataOffset(), 2);
  EXPECT_EQ(screen->tableViewContent->numberOfRowsInSection(0), 2);
  events = eventIds();
  EXPECT_EQ(std::count(events.begin(), events.end(), UserAnswersViewController::kDeletedEvent), 1);
  EXPECT_EQ(server.requestsTo(kDeleteAnswerPath).at(0).queryParam("aId"), "2");
}

}  // namespace
}  // namespace kelvo
