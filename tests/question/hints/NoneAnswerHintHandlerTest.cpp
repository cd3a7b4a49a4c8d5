// The no-answer hints: which row for whom, the asker's single random pick
// (the platform's random source scripted), the daily tasks fetched from the
// fixture server with the screen told whatever the outcome, the task rows'
// texts and taps on the manual clock, the onlooker line, and a row that
// cannot be made.
#include "question/hints/NoneAnswerHintHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "daily/task/DailyTask.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "question/hints/NoneAnswerHintHandlerDelegate.h"
#include "question/hints/NoneAnswerOcringCell.h"
#include "question/hints/NoneAnswerOtherCell.h"
#include "question/hints/NoneAnswerPibbetCell.h"
#include "question/hints/NoneAnswerStoreCell.h"
#include "question/hints/NoneAnswerTaskItemButton.h"
#include "question/hints/NoneAnswerTasksCell.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "QuestionOverLoopback.h"
#include "support/GoldenPicture.h"

namespace kelvo {
namespace {
namespace none_answer_hint_handler_test {

using ::kelvo::testing::Reply;

// The server route for unfinished daily tasks, which the handler fetches with GET.
constexpr const char* kTasksPath = "/mobile/unFinishDailyTasks.json";

// Counts how often the handler reports that the task load finished.
class Screen : public NoneAnswerHintHandlerDelegate {
 public:
  void noneAnswerHintHandlerDidFinishLoadTasks(NoneAnswerHintHandler&) override { ++told; }
  int told = 0;
};

// A task with an award of 5, state 0, goal 1 and progress 0. Tests change single fields to reach
// other states.
Value task(int id, const std::string& name) {
  return {{"taskId", id}, {"name", name}, {"awardPibbet", 5}, {"state", 0}, {"goalNum", 1}, {"currentNum", 0},
          {"targetUrl", "KXCommand://Switch?className=DailyHomeViewController&type=0"}, {"imgUrl", ""}};
}

class HintTest : public testing::QuestionOverLoopback {
 protected:
  HintTest() {
    registerQuestionScreens();
    question->proposer = me;
    // 23 is the onlooker count; it shows up as "找到了23个学霸" in the onlooker line.
    handler = std::make_shared<NoneAnswerHintHandler>(question, 23);
    handler->setDelegate(screen);
  }
  // Drops the scripted random source so that its sequence cannot reach later tests.
  ~HintTest() override { setRandomSourceForTesting(nullptr); }

  void routeTasks(Reply reply) { server.route("GET", kTasksPath, std::move(reply)); }
  // Wraps the task list in a reply envelope with the given code; code 0 is the success the task
  // tests use.
  static Reply tasksReply(Value tasks, int code = 0) { return Reply::json(envelope(code, {{"tasks", std::move(tasks)}})); }
  // The asker's pick of the tasks, answered by the server.
  void pickTasks() {
    setRandomSequenceForTesting({2});
    handler->updateWithIsOcring(false);
    EXPECT_TRUE(std::dynamic_pointer_cast<NoneAnswerStoreCell>(handler->tableViewCell()));
    EXPECT_TRUE(handler->isRequesting());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !handler->isRequesting(); }, 10));
  }
  std::shared_ptr<NoneAnswerTasksCell> tasksCell() const {
    return std::dynamic_pointer_cast<NoneAnswerTasksCell>(handler->tableViewCell());
  }
  static std::vector<std::string> eventIds() {
    std::vector<std::string> ids;
    for (const auto& e : KXUMSAgent::getInstance()->events()) ids.push_back(e.eventId);
    return ids;
  }

  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
  std::shared_ptr<NoneAnswerHintHandler> handler;
};

// A draw of 3 gives the currency row (type 0) and a draw of 1 gives the store row (type 1). Both
// are 229 high and neither starts a request.
TEST_F(HintTest, TheAskersRandomPick) {
  struct Row {
    const char* name;
    std::uint32_t random;
    std::int64_t type;
    double height;
  };
  const Row rows[] = {
      // 0 lies below the fair range for three and would be drawn again.
      {"currency", 3, 0, 229},
      {"store", 1, 1, 229},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs a new handler, because a handler draws only once.
    handler = std::make_shared<NoneAnswerHintHandler>(question, 23);
    setRandomSequenceForTesting({row.random});
    handler->updateWithIsOcring(false);
    EXPECT_EQ(handler->type(), row.type);
    EXPECT_DOUBLE_EQ(handler->height(), row.height);
    EXPECT_DOUBLE_EQ(handler->tableViewCell()->frame().size.height, row.height);
    EXPECT_FALSE(handler->isRequesting());
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<NoneAnswerStoreCell>(handler->tableViewCell()));
}

TEST_F(HintTest, RecognisingThenExactlyOnePickThatLaterUpdatesKeep) {
  int draws = 0;
  // The source always returns 3 and counts how often it is asked.
  setRandomSourceForTesting([&draws] {
    ++draws;
    return 3u;
  });
  // While recognising, the row is the 180-high recognising cell with type -1, and nothing is drawn
  // yet.
  handler->updateWithIsOcring(true);
  EXPECT_EQ(handler->type(), -1);
  EXPECT_DOUBLE_EQ(handler->height(), 180);
  EXPECT_TRUE(std::dynamic_pointer_cast<NoneAnswerOcringCell>(handler->tableViewCell()));
  EXPECT_FALSE(handler->isAlreadyChanged());
  EXPECT_EQ(draws, 0);

  // The first update that is not recognising draws once; 3 picks the currency row. Later updates,
  // with or without a tip, keep that same cell, so the count stays at 1.
  handler->updateWithIsOcring(false);
  const auto picked = handler->tableViewCell();
  EXPECT_TRUE(std::dynamic_pointer_cast<NoneAnswerPibbetCell>(picked));
  EXPECT_TRUE(handler->isAlreadyChanged());
  handler->updateWithIsOcring(false);
  handler->updateWithIsOcring(false, "提示");
  EXPECT_EQ(handler->tableViewCell(), picked);
  EXPECT_EQ(draws, 1);
}

TEST_F(HintTest, EverybodyElseGetsThePlainRowWithTheTip) {
  // For a question someone else asked, the row is type 3 and 180 high, and the tip text goes into
  // its label even while recognising.
  question->proposer = std::make_shared<User>();
  question->proposer->userId = kOtherUserId;
  handler->updateWithIsOcring(true, "这道题还没有人回答哦");
  EXPECT_EQ(handler->type(), 3);
  EXPECT_DOUBLE_EQ(handler->height(), 180);
  auto cell = std::dynamic_pointer_cast<NoneAnswerOtherCell>(handler->tableViewCell());
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->noAnswerTipLabel->text(), "这道题还没有人回答哦");
}

TEST_F(HintTest, TheOnlookerLine) {
  struct Row {
    std::int64_t number;
    const char* text;
  };
  // -1 gives the "hard question" wording; 23 names the count in the text.
  for (const Row& row : {Row{-1, "你的问题有点难度哦，难倒了很多学霸呢\n看来需要等待更强的学霸前来助阵了"},
                         Row{23, "Kelvito为你找到了23个学霸，等等他们回答嘛~"}}) {
    SCOPED_TRACE(row.number);
    handler = std::make_shared<NoneAnswerHintHandler>(question, row.number);
    handler->updateWithIsOcring(true);
    EXPECT_EQ(handler->tableViewCell()->labelOnlookerNum->text(), row.text);
  }
}

// Three tasks turn the store row into the tasks row: type 2 and 350 high. The rows are 32 apart
// (the third lies 64 below the first), so the content is 3 × 32 = 96 high. Only the first row
// hides its cut line.
TEST_F(HintTest, ThreeTasksReplaceTheStoreRow) {
  routeTasks(tasksReply({task(8, "分享"), task(9, "回答"), task(10, "提问")}));
  pickTasks();
  EXPECT_EQ(handler->type(), 2);
  EXPECT_DOUBLE_EQ(handler->height(), 350);
  auto cell = tasksCell();
  ASSERT_TRUE(cell);
  EXPECT_DOUBLE_EQ(cell->frame().size.height, 350);
  EXPECT_DOUBLE_EQ(cell->viewTasksContent->frame().size.height, 96);
  ASSERT_EQ(cell->rows().size(), 3u);
  EXPECT_TRUE(cell->rows()[0]->imageViewCutline->isHidden());
  EXPECT_FALSE(cell->rows()[1]->imageViewCutline->isHidden());
  EXPECT_DOUBLE_EQ(cell->rows()[2]->frame().origin.y, cell->rows()[0]->frame().origin.y + 64);
  EXPECT_EQ(cell->rows()[1]->labelTitle->text(), "回答");
  EXPECT_EQ(cell->rows()[1]->labelPibbet->text(), "+5");
  EXPECT_EQ(screen->told, 1);
  // The onlooker line follows the new row too.
  EXPECT_EQ(cell->labelOnlookerNum->text(), "Kelvito为你找到了23个学霸，等等他们回答嘛~");
}

TEST_F(HintTest, TheTasksRowAsDrawn) {
  // One task is finished by its state (2) and one shows progress of 1 out of 3; the drawn row is
  // compared against a stored picture.
  Value done = task(13, "每日练习");
  done["state"] = 2;
  Value counted = task(8, "分享给同学");
  counted["goalNum"] = 3;
  counted["currentNum"] = 1;
  routeTasks(tasksReply({task(9, "回答一道题"), counted, done}));
  pickTasks();
  auto cell = tasksCell();
  ASSERT_TRUE(cell);
  cell->layoutIfNeeded();
  EXPECT_TRUE(testing::matchesGoldenPicture(testing::renderView(cell), "hint-tasks-row"));
}

// An empty list, a nonzero code (3) and an HTTP 503 each keep the 229-high store row, and the
// screen is still told exactly once.
TEST_F(HintTest, NoTaskOrAFailureKeepsTheStoreRowAndStillTellsTheScreen) {
  struct Row {
    const char* name;
    Reply reply;
  };
  const std::vector<Row> rows = {
      {"no unfinished task", tasksReply(Value::array())},
      {"a refusal", tasksReply({task(9, "回答")}, 3)},
      {"a server error", Reply::text("down", "text/plain", 503)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh handler and a reset count for each row, so each row's single notice is counted on
    // its own.
    handler = std::make_shared<NoneAnswerHintHandler>(question, 23);
    screen->told = 0;
    handler->setDelegate(screen);
    routeTasks(row.reply);
    pickTasks();
    EXPECT_EQ(handler->type(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<NoneAnswerStoreCell>(handler->tableViewCell()));
    EXPECT_DOUBLE_EQ(handler->height(), 229);
    EXPECT_EQ(screen->told, 1);
  }
}

// A refresh replaces the rows with the new list and does not tell the screen again. A failed
// refresh keeps the rows it had, so the count stays at 1.
TEST_F(HintTest, ARefreshShowsOnlyTheNewListAndAFailedOneKeepsTheRows) {
  routeTasks(tasksReply({task(8, "分享"), task(9, "回答")}));
  pickTasks();
  ASSERT_TRUE(tasksCell());
  routeTasks(tasksReply({task(10, "提问")}));
  handler->reloadIfNeed();
  EXPECT_TRUE(handler->isRequesting());
  // A second refresh while one runs asks nothing more.
  ASSERT_TRUE(server.waitForRequestCount(2, 10));
  handler->reloadIfNeed();
  // Two requests in all: the first pick and one refresh. The second refresh added none.
  const std::size_t asked = 2;
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !handler->isRequesting(); }, 10));
  EXPECT_EQ(server.requestsTo(kTasksPath).size(), asked);
  ASSERT_EQ(tasksCell()->rows().size(), 1u);
  EXPECT_EQ(tasksCell()->rows()[0]->labelTitle->text(), "提问");
  // Only one subview is left in the content, so the old rows were taken out rather than hidden.
  EXPECT_EQ(tasksCell()->viewTasksContent->subviews().size(), 1u);

  routeTasks(Reply::closed());
  handler->reloadIfNeed();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !handler->isRequesting(); }, 10));
  ASSERT_EQ(tasksCell()->rows().size(), 1u);
  EXPECT_EQ(screen->told, 1);
}

// Goal 5 with progress 2 reads "2/5 >". Progress that reaches the goal, or state 2 whatever the
// counts, reads "已完成". A one-step task that is not done reads "进行中".
TEST_F(HintTest, TaskProgressTexts) {
  struct Row {
    const char* name;
    std::int64_t state, goal, current;
    const char* text;
  };
  const Row rows[] = {
      {"under way", 0, 5, 2, "2/5 >"},
      {"goal reached", 0, 5, 5, "已完成"},
      {"a one-step task", 0, 1, 0, "进行中"},
      {"finished by state", 2, 5, 1, "已完成"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DailyTask t;
    t.state = row.state;
    t.goalNum = row.goal;
    t.currentNum = row.current;
    EXPECT_EQ(NoneAnswerTaskItemButton::actionText(t), row.text);
  }
}

TEST_F(HintTest, ATaskTapLogsItsEventThenTheFollowUpHalfASecondLater) {
  routeTasks(tasksReply({task(9, "回答"), task(20, "其他")}));
  pickTasks();
  auto row = tasksCell()->rows().front();
  const std::size_t before = eventIds().size();
  // The row's tappable control is its last subview.
  row->onButtonClick(*std::static_pointer_cast<UIControl>(row->subviews().back()));
  const std::vector<std::string> all = eventIds();
  const std::vector<std::string> logged(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  // Task 9 logs "4602" at once. The follow-up "1328" has not appeared at 0.4 s and has by 0.5 s.
  EXPECT_EQ(logged, std::vector<std::string>{"4602"});
  RunLoop::main().advance(0.4);
  EXPECT_EQ(eventIds().size(), before + 1);
  RunLoop::main().advance(0.1);
  EXPECT_EQ(eventIds().back(), "1328");

  // A kind without its own event logs only the follow-up.
  const std::size_t second = eventIds().size();
  // Task 20 logs nothing at the tap itself and "1328" half a second later.
  auto other = tasksCell()->rows()[1];
  other->onButtonClick(*std::static_pointer_cast<UIControl>(other->subviews().back()));
  EXPECT_EQ(eventIds().size(), second);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(eventIds().back(), "1328");
}

// A draw of 3 gives the currency row. Its command opens the introduction page under the test
// server's base URL.
TEST_F(HintTest, TheCurrencyRowLeadsToTheIntroductionPage) {
  setRandomSequenceForTesting({3});
  handler->updateWithIsOcring(false);
  auto cell = std::dynamic_pointer_cast<NoneAnswerPibbetCell>(handler->tableViewCell());
  ASSERT_TRUE(cell);
  EXPECT_EQ(NoneAnswerPibbetCell::introductionCommand(),
            "KXCommand://Switch?className=WapBrowserViewController&type=0&args={\"key_web_url\":\"" + server.baseUrl() +
                "/jst/pibbetIntro\",\"key_web_title\":\"Pibbet介绍\"}");
  // Both the picture and the text take the tap.
  for (const std::shared_ptr<UIView>& view :
       {std::static_pointer_cast<UIView>(cell->imageViewPibbet), std::static_pointer_cast<UIView>(cell->label)}) {
    // Each view carries exactly one recognizer, and a tap through it logs one "1328".
    ASSERT_EQ(view->gestureRecognizers().size(), 1u);
    const std::size_t before = eventIds().size();
    cell->onTap(*view->gestureRecognizers().front());
    ASSERT_EQ(eventIds().size(), before + 1);
    EXPECT_EQ(eventIds().back(), "1328");
  }
}

TEST_F(HintTest, ARowThatCannotBeMadeIsAProgrammingError) {
  // The builder yields no objects for the recognising cell's nib, so the handler cannot make the
  // cell and throws an `Exception` with the name and reason checked below.
  UINib::registerBuilder(NoneAnswerOcringCell::kNibName, [](const std::shared_ptr<KVCObject>&) { return NibObjects{}; });
  try {
    handler->updateWithIsOcring(true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "系统错误");
    EXPECT_EQ(e.reason(), "NoneAnswerHintHandler从XIB生成TableViewCell失败");
  }
  // Puts the normal builder back for the tests that follow.
  NoneAnswerOcringCell::registerNib();
}

}  // namespace none_answer_hint_handler_test
}  // namespace
}  // namespace kelvo
