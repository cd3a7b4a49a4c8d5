// The native practice by taps against the fixture server, on the engine:
// the day's levels, the grade for level 3, experience awards, the completed
// pictures, failures and retry, share texts and a new UTC day.
#include "daily/screen/PracticeViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/session/UserCenter.h"
#include "daily/PracticeDayCountManager.h"
#include "daily/screen/DailyScreenFixture.h"
#include "kit/control/KXScrollView.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "qa/model/Practice.h"
#include "social/UserShareObject.h"
#include "support/FixtureServer.h"
#include "support/RecordedRequest.h"

namespace kelvo {
namespace {

// Levels 1 and 2 use `kLow`, with the level in `type`. Level 3 uses `kHigh`, with `grade`. Awards
// go to `kScore`, which is routed for both GET and POST.
constexpr const char* kLow = "//mobile/dailyPracetice.json";
constexpr const char* kHigh = "//mobile/dailyPracetice3rd.json";
constexpr const char* kScore = "//mobile/dailyPraceticeRight.json";
// Generous: several engines may share a loaded machine.
constexpr double kPageSeconds = 60;

// The right answer is B, which is option index 1. `practiceId` is 100 + `type`, so each level's
// question differs.
Value practiceReply(int type, std::string stem) {
  return {{"result",
           {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
            {"value",
             {{"dialyPractice",
               {{"practiceId", 100 + type}, {"type", type}, {"question", std::move(stem)}, {"analyse", "<p>解析</p>"},
                {"answer", "B"}, {"choiceA", "甲"}, {"choiceB", "乙"}, {"choiceC", "丙"}}},
              {"dailyPracticeCount", 50}}}}}};
}

// The right answers are A and C, which are option indices 0 and 2.
Value highReply() {
  return {{"result",
           {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
            {"value",
             {{"sysQa",
               {{"id", 300}, {"question", "选出质数"}, {"analysis", "略"}, {"answers", {"A", "C"}},
                {"options", {"2", "4", "7"}}}},
              {"dailyPracticeCount", 40}}}}}};
}

class PracticeScreen : public testing::DailyScreenFixture {
 protected:
  // The tests rely on the two replies being served in turn: the first request gets level 1's
  // question and the second gets level 2's.
  void SetUp() override {
    server.route("GET", kLow,
                 std::vector<testing::Reply>{testing::Reply::json(practiceReply(1, "第一题")),
                                             testing::Reply::json(practiceReply(2, "第二题"))});
    server.route("GET", kHigh, testing::Reply::json(highReply()));
    server.route("GET", kScore, testing::Reply::json(envelope(0)));
  }

  void open() {
    screen = std::make_shared<PracticeViewController>();
    push(screen);
  }
  // Waits until the card has laid out its question (or its failure).
  bool shown() {
    // `runUntil` returns false on time-out, and every caller asserts the result.
    return RunLoop::main().runUntil([&] { return !screen->isLoading() && screen->viewQuestion->practice(); },
                                    kPageSeconds);
  }
  void tap(const std::shared_ptr<UIButton>& button) {
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  }
  // Chooses the options at `picks`, commits, and answers how many award
  // toasts showed; then lets the toast go and moves on.
  // With `settle` false the add-score replies are not waited for.
  std::size_t answer(std::vector<int> picks, bool next = true, bool settle = true) {
    // `picks` are option indices on the current card. The card's single button commits the answer
    // and, after a commit, moves to the next level.
    auto& card = *screen->viewQuestion;
    for (int pick : picks) tap(card.optionsViews()[pick]->buttonOption);
    tap(card.button);
    // The toast waits for the add-score reply.
    if (settle) {
      // Toasts are counted only after the add-score replies land, because the toast waits for
      // them.
      EXPECT_TRUE(testing::settleNetwork());
    }
    // The toast is looked for in every window, hidden ones included. It is counted before 2 s of
    // the clock let it go.
    const std::size_t toasts = labelsSaying(PracticeViewController::kToastText, [](const UIWindow&) { return true; });
    RunLoop::main().advance(2);
    if (next) tap(card.button);
    return toasts;
  }
  void chooseGrade(std::int64_t grade) {
    auto& selector = *screen->viewSelectGrade;
    // The table's first row is grade 5, so grade 7 is row 2.
    selector.tableViewDidSelectRowAtIndexPath(*selector.tableView, NSIndexPath::indexPathForRow(grade - 5, 0));
    // One second for the selector to roll up and the level 3 request to go out.
    RunLoop::main().advance(1);
  }
  std::string completedPicture() const {
    const auto image = screen->imageViewCompleted->image();
    // Empty when no picture is shown.
    return image ? image->name() : std::string();
  }

  std::shared_ptr<PracticeViewController> screen;
};

TEST_F(PracticeScreen, TheBackButtonSaysWhereItGoes) {
  pushOverDiscover();
  open();
  expectBackToDiscover(*screen->buttonBack);
}

TEST_F(PracticeScreen, TheFirstDayRunsThreeLevelsAndAsksTheGradeOnce) {
  open();
  EXPECT_EQ(screen->labelTitle->text(), "第一关");
  ASSERT_TRUE(shown());
  EXPECT_FALSE(screen->buttonShare->isHidden());
  // B is right at level 1.
  answer({1});
  ASSERT_TRUE(shown());
  EXPECT_EQ(screen->labelTitle->text(), "第二关");
  // A is wrong at level 2.
  answer({0});
  // Level 3 without a stored grade: the drop-down opens and nothing is asked.
  EXPECT_EQ(screen->labelTitle->text(), "第三关");
  // With no stored grade, level 3 opens the grade drop-down, hides the card and sends no request.
  EXPECT_FALSE(screen->viewSelectGrade->isRollUp());
  EXPECT_TRUE(screen->viewQuestion->isHidden());
  EXPECT_TRUE(server.requestsTo(kHigh).empty());
  chooseGrade(7);
  ASSERT_TRUE(shown());
  const auto asked = server.requestsTo(kHigh);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].queryParam("grade"), "7");
  const auto low = server.requestsTo(kLow);
  ASSERT_EQ(low.size(), 2u);
  EXPECT_EQ(low[0].queryParam("type"), "1");
  EXPECT_EQ(low[1].queryParam("type"), "2");
  // Before any grade is chosen, the level requests carry grade 0; `number` is 1 on a fresh record.
  EXPECT_EQ(low[1].queryParam("grade"), "0");
  EXPECT_EQ(low[0].queryParam("number"), "1");

  // Another visit the same day resumes at level 3 with the stored grade.
  navigation->popToRootViewControllerAnimated(false);
  // Releasing the screen leaves only the stored record to carry the day over.
  screen.reset();
  RunLoop::main().advance(1);
  server.clearRecords();
  open();
  EXPECT_EQ(screen->labelTitle->text(), "第三关");
  ASSERT_TRUE(shown());
  ASSERT_EQ(server.requestsTo(kHigh).size(), 1u);
  EXPECT_EQ(server.requestsTo(kHigh)[0].queryParam("grade"), "7");
}

TEST_F(PracticeScreen, AwardsGoToALoggedInUserAtMostThreeTimesADay) {
  struct Row {
    const char* name;
    bool loggedIn;
    int claimedBefore;
    // Each `toasts` value counts only award toasts, and `scoreRequests` counts add-score requests
    // in either verb.
    std::vector<std::vector<int>> picks;  // per level; right answers are B, then A and C
    std::size_t toasts;
    std::size_t scoreRequests;
    std::string picture;
    testing::Reply scoreReply = testing::Reply::json(envelope(0));
    // For example, with one award claimed before and two right answers earning points, the count
    // becomes 3.
    std::int64_t claimedAfter = -1;  // -1: not checked
  };
  const std::vector<Row> rows = {
      {"all right", true, 0, {{1}, {1}, {0, 2}}, 3, 3, PracticeViewController::kAllRightPicture},
      {"one wrong", true, 0, {{1}, {0}, {0, 2}}, 2, 2, PracticeViewController::kCompletedPicture},
      // Every level right, though none earned a point.
      {"three claimed already", true, 3, {{1}, {1}, {0, 2}}, 0, 0, PracticeViewController::kAllRightPicture},
      {"logged out", false, 0, {{1}, {1}, {0, 2}}, 0, 0, PracticeViewController::kAllRightPicture},
      {"all right, awards counted", true, 1, {{1}, {1}, {0, 2}}, 2, 2, PracticeViewController::kAllRightPicture,
       testing::Reply::json(envelope(0)), 3},
      // A point the server did not add is neither announced nor spent.
      {"award refused", true, 0, {{1}, {1}, {0, 2}}, 0, 3, PracticeViewController::kAllRightPicture,
       testing::Reply::json(envelope(-3)), 0},
      {"award answered with an error status", true, 0, {{1}, {1}, {0, 2}}, 0, 3,
       PracticeViewController::kAllRightPicture, testing::Reply::json(envelope(0), 500), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row's requests are counted from zero.
    server.clearRecords();
    // Each row is a fresh device with a grade chosen on an earlier day. The
    // record is written behind its changes: the last row's writes are made
    // before the file goes.
    Files::waitForLaterWrites();
    (void)Files::remove(PracticeDayCountManager::filePath());
    // A leftover file would carry one row's awards and level into the next.
    ASSERT_FALSE(Files::exists(PracticeDayCountManager::filePath()));
    {
      // The record's scope ends before the screen opens, so the screen reads only what was saved
      // here. The grade of 8 skips the drop-down at level 3.
      PracticeDayCountManager record;
      record.saveGrade(8, "");
      for (int i = 0; i < row.claimedBefore; ++i) record.updateExpTimes(kUserId);
    }
    // The row's reply is routed for both verbs, so the method used does not matter.
    server.route("GET", kScore, row.scoreReply);
    server.route("POST", kScore, row.scoreReply);
    if (row.loggedIn) logIn();
    open();
    std::size_t toasts = 0;
    for (const auto& picks : row.picks) {
      ASSERT_TRUE(shown());
      toasts += answer(picks);
    }
    EXPECT_EQ(toasts, row.toasts);
    // The wait lets late requests land; the exact check after it also catches extra requests.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo(kScore).size() >= row.scoreRequests; }, 10));
    EXPECT_EQ(server.requestsTo(kScore).size(), row.scoreRequests);
    EXPECT_EQ(screen->labelTitle->text(), "挑战完成");
    EXPECT_EQ(completedPicture(), row.picture);
    if (row.claimedAfter >= 0) {
      EXPECT_EQ(PracticeDayCountManager().getExpTimes(kUserId), row.claimedAfter);
    }
    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    // Only a row that logged in logs out, so the next row starts signed out.
    if (row.loggedIn) logOut();
    RunLoop::main().advance(1);
    // The next row starts over at level 1.
    std::vector<testing::Reply> replies = {testing::Reply::json(practiceReply(1, "第一题")),
                                           testing::Reply::json(practiceReply(2, "第二题"))};
    // The previous row used up both queued replies.
    server.route("GET", kLow, replies);
  }
}

// Add-score replies the server holds until the test lets them go; the
// second one to arrive gets `refused`, the others `added`.
class HeldScoreReplies {
 public:
  // The state sits behind a `shared_ptr`, so handlers copied into the server keep it after this
  // object goes.
  HeldScoreReplies(testing::Reply added, testing::Reply refused) {
    state_->added = std::move(added);
    state_->refused = std::move(refused);
  }
  testing::FixtureServer::Handler handler() {
    // Each request takes its arrival number under the lock. The predicate wait copes with spurious
    // wake-ups and with a release that came before the request. Only the second arrival is
    // refused.
    return [state = state_](const testing::RecordedRequest&) -> testing::Reply {
      std::unique_lock lock(state->mutex);
      const int arrival = ++state->arrivals;
      state->changed.wait(lock, [&] { return state->released; });
      return arrival == 2 ? state->refused : state->added;
    };
  }
  // The flag is set under the lock so no waiter misses it; all waiters are woken after the lock is
  // let go.
  void release() {
    {
      std::lock_guard lock(state_->mutex);
      state_->released = true;
    }
    state_->changed.notify_all();
  }
  // A test that stops early still lets the server stop.
  ~HeldScoreReplies() { release(); }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int arrivals = 0;
    bool released = false;
    testing::Reply added, refused;
  };
  // Created once per object and shared with every handler this object makes.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST_F(PracticeScreen, AwardsCountAtTheRightAnswerAndARefusedOneIsGivenBack) {
  {
    PracticeDayCountManager record;
    // A stored grade lets level 3 load without the drop-down.
    record.saveGrade(8, "");
  }
  HeldScoreReplies held(testing::Reply::json(envelope(0)), testing::Reply::json(envelope(-3)));
  server.route("GET", kScore, held.handler());
  server.route("POST", kScore, held.handler());
  logIn();
  open();
  // Every level right, each reply still held when the next answer comes.
  for (const std::vector<int>& picks : {std::vector<int>{1}, std::vector<int>{1}, std::vector<int>{0, 2}}) {
    ASSERT_TRUE(shown());
    // `settle` is false, so each answer moves on while its reply is still held. No toast may show
    // before the server adds the point.
    EXPECT_EQ(answer(picks, true, false), 0u) << "no point is announced before the server adds it";
  }
  EXPECT_EQ(screen->labelTitle->text(), "挑战完成");
  EXPECT_EQ(completedPicture(), PracticeViewController::kAllRightPicture);
  // All three requests must be held at the server before release, so the second to arrive is the
  // refused one.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo(kScore).size() >= 3; }, 10));

  held.release();
  ASSERT_TRUE(testing::settleNetwork());
  navigation->popToRootViewControllerAnimated(false);
  screen.reset();
  RunLoop::main().advance(1);
  Files::waitForLaterWrites();
  // Each right answer counts at once, 3 in all. The refused one is taken back, leaving 2.
  EXPECT_EQ(PracticeDayCountManager().getExpTimes(kUserId), 2) << "three awarded, the refused one given back";
  EXPECT_EQ(server.requestsTo(kScore).size(), 3u);
}

// The process ends between an answer and 下一题: the relaunch has only what
// was on disk then, and goes on past the answered level with its award.
TEST_F(PracticeScreen, AnAnsweredLevelAndItsAwardOutliveAKillBeforeTheNextLevel) {
  struct Row {
    const char* name;
    // `saveType` stores this level as the current one, so the screen opens on it.
    std::int64_t level;  // the level answered, with the grade chosen
    std::int64_t claimedBefore;
    std::vector<int> picks;  // right: B at levels 1 and 2, A and C at level 3
    std::int64_t claimedAfter;
    std::string titleAfter;
  };
  const std::vector<Row> rows = {
      {"right at level 1", 1, 0, {1}, 1, "第二关"},
      {"wrong at level 1", 1, 0, {0}, 0, "第二关"},
      {"right at level 3", 3, 2, {0, 2}, 3, "挑战完成"},
  };
  const std::string path = PracticeDayCountManager::filePath();
  logIn();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Pending writes from the last row finish before the file is removed.
    Files::waitForLaterWrites();
    (void)Files::remove(path);
    {
      PracticeDayCountManager record;
      record.saveGrade(8, "");
      record.saveType(row.level, "");
      for (int i = 0; i < row.claimedBefore; ++i) record.updateExpTimes(kUserId);
    }
    server.route("GET", kLow,
                 std::vector<testing::Reply>{testing::Reply::json(practiceReply(1, "第一题")),
                                             testing::Reply::json(practiceReply(2, "第二题"))});
    open();
    ASSERT_TRUE(shown());
    // With `next` false, the answer is committed but the button is not tapped again.
    answer(row.picks, /*next=*/false);

    // The kill: the disk as it is now, whatever the screen writes as it goes.
    Files::waitForLaterWrites();
    auto atTheKill = Files::read(path);
    ASSERT_TRUE(atTheKill.ok());
    // Closing the screen may write again. The snapshot then overwrites those writes, as if the
    // process had ended first.
    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    RunLoop::main().advance(1);
    Files::waitForLaterWrites();
    ASSERT_TRUE(Files::writeAtomically(path, atTheKill.value()).ok());

    // For example, a right answer at level 1 with 0 claimed gives 1, and a wrong one leaves 0.
    // Right at level 3 with 2 claimed gives 3.
    EXPECT_EQ(PracticeDayCountManager().getExpTimes(kUserId), row.claimedAfter);
    server.clearRecords();
    open();
    EXPECT_EQ(screen->labelTitle->text(), row.titleAfter);
    // Level 3 ends the day, so only lower levels ask for a next question; it is asked once, with
    // type level + 1.
    if (row.level < 3) {
      ASSERT_TRUE(shown());
      const auto asked = server.requestsTo(kLow);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].queryParam("type"), std::to_string(row.level + 1));
    }
    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    RunLoop::main().advance(1);
  }
}

TEST_F(PracticeScreen, AFailureHidesShareAndRetryAsksTheSameLevel) {
  // The first request fails with code 1, and the retry gets level 1's question.
  server.route("GET", kLow,
               std::vector<testing::Reply>{testing::Reply::json(envelope(1)),
                                           testing::Reply::json(practiceReply(1, "第一题"))});
  open();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !screen->isLoading(); }, kPageSeconds));
  EXPECT_EQ(screen->viewQuestion->practice(), nullptr);
  EXPECT_TRUE(screen->buttonShare->isHidden());
  // After a failure, the card's button retries instead of committing.
  EXPECT_EQ(screen->viewQuestion->button->currentTitle(), "重试");
  tap(screen->viewQuestion->button);
  ASSERT_TRUE(shown());
  const auto asked = server.requestsTo(kLow);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].queryParam("type"), "1");
  // The retry repeats the failed request's level and number.
  EXPECT_EQ(asked[1].queryParam("number"), asked[0].queryParam("number"));
  EXPECT_FALSE(screen->buttonShare->isHidden());
}

TEST_F(PracticeScreen, ShareTextsCutTheQuestionAndEndWithTheLandingAddress) {
  // 40 characters: four runs of ten.
  const std::string longStem = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
  server.route("GET", kLow, testing::Reply::json(practiceReply(1, longStem)));
  open();
  ASSERT_TRUE(shown());
  // Every share text ends with this landing address.
  const std::string landing = ServerConfig::shared()->siteAddress("apps/qk/fenxiang");
  struct Row {
    const char* name;
    std::int64_t type;
    std::string text;
  };
  const Row rows[] = {
      // 40 characters, " ——", "A.甲; ", "B.乙; "...: the first 50 kept.
      {"level 1 cut to 50", 1, "#IQ大挑战#" + longStem + " ——A.甲; B." +
                                   "…想要查看答案吗？解答作业难题，进行趣味智力问答，请下载#Kelvo#客户端：" + landing},
      {"level 3 fixed", 3,
       std::string("#Kelvo IQ大挑战# 查看题目答案，挑战更多趣味问答，请下载#Kelvo#手机客户端。除了智力问答，更有众多学霸"
                   "老师帮你解答作业难题，快来下载体验这款作业答疑神器吧！") + landing},
      {"level 4 shares level 1", 4, "#IQ大挑战#" + longStem + " ——A.甲; B." +
                                        "…想要查看答案吗？解答作业难题，进行趣味智力问答，请下载#Kelvo#客户端：" + landing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(screen->makeShareTextByType(row.type), row.text);
  }
  const auto payload = screen->sharePayload(1);
  EXPECT_EQ(payload->shareKey, "kelvo");
  // The share text gets the query with the payload's id and key; `shareUrl` points at another page
  // with the same query.
  EXPECT_EQ(payload->shareText, screen->makeShareTextByType(1) + "?s=" + payload->shareId + "&k=kelvo");
  EXPECT_EQ(payload->shareUrl, ServerConfig::shared()->siteAddress("appdownload/app_weixin_share") + "?s=" +
                                   payload->shareId + "&k=kelvo");
  EXPECT_EQ(payload->shareTitle, "Kelvo作业");
  // Only type 4 uses the share text as the title.
  EXPECT_EQ(screen->sharePayload(4)->shareTitle, screen->sharePayload(4)->shareText);
  EXPECT_FALSE(payload->imageData.empty());
}

TEST_F(PracticeScreen, TheBottomButtonTakesThePracticeGradeToTheQuestionList) {
  std::vector<std::int64_t> asked;
  // The action captures the local `asked` by reference, so it is cleared before the test ends.
  PracticeViewController::setQuestionListAction([&](std::int64_t grade) { asked.push_back(grade); });
  {
    PracticeDayCountManager record;
    record.saveGrade(6, "");
  }
  open();
  tap(screen->buttonBottom);
  PracticeViewController::setQuestionListAction(nullptr);
  EXPECT_EQ(asked, std::vector<std::int64_t>{6});
}

TEST_F(PracticeScreen, TheUpdateAfterMidnightUtcStartsANewDay) {
  // floor(d / 86400) × 86400 is today's 00:00 UTC. Adding 86400 − 60 gives 23:59:00, one minute
  // before midnight.
  clock->setDate(std::floor(clock->date() / 86400) * 86400 + 86400 - 60);
  open();
  ASSERT_TRUE(shown());
  answer({1});
  ASSERT_TRUE(shown());
  EXPECT_EQ(screen->labelTitle->text(), "第二关");
  // 120 s later is 00:01 on the next UTC day.
  clock->setDate(clock->date() + 120);
  server.route("GET", kLow, testing::Reply::json(practiceReply(1, "新的一天")));
  server.clearRecords();
  // The update notification alone makes the screen see the new day and start again at level 1.
  NotificationCenter::defaultCenter()->post(UserCenter::kUpdatePracticeNotification);
  EXPECT_EQ(screen->labelTitle->text(), "第一关");
  ASSERT_TRUE(shown());
  const auto asked = server.requestsTo(kLow);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().queryParam("type"), "1");
  // On the new day, `number` is 2.
  EXPECT_EQ(asked.back().queryParam("number"), "2");
}

}  // namespace
}  // namespace kelvo
