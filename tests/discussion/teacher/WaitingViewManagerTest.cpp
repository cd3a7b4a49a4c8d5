// The waiting status of a teacher question: display states from status,
// server time and expiry, and the 10 s status poll on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TeacherTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIImage.h"

namespace kelvo::testing {
namespace {

class WaitingStatus : public TeacherOverLoopback {
 protected:
  // A manager polling for `asked` from `start`, with its cell.
  std::shared_ptr<WaitingViewManager> polling(const std::shared_ptr<VipQuestionStatus>& start,
                                              const std::shared_ptr<UserQuestion>& asked) {
    auto manager = WaitingViewManager::initWithQuestionStatus(start);
    cell = makeWaitingCell();
    manager->registerWaitingView(cell, asked);
    // A second manager in one test counts on the one observer: one left
    // behind would outlive the test and count into a fixture gone.
    NotificationCenter::defaultCenter()->removeObserver(observer);
    observer = NotificationCenter::defaultCenter()->addObserver(
        WaitingViewManager::kGetTeacherAnswerNotification, nullptr, [this](const Notification&) { ++answered; });
    return manager;
  }
  ~WaitingStatus() override { NotificationCenter::defaultCenter()->removeObserver(observer); }

  // One poll: the tick, then its reply.
  void tick() {
    RunLoop::main().advance(WaitingViewManager::kPollSeconds);
    EXPECT_TRUE(settleNetwork());
  }
  std::string title() const { return cell->labelWaitingTitle->text(); }

  std::shared_ptr<TeacherWaitingCell> cell;
  ObserverToken observer = 0;
  int answered = 0;
};

TEST_F(WaitingStatus, DisplayStateFromStatusTimeAndExpiry) {
  struct Row {
    const char* name;
    std::int64_t state;
    double elapsed;
    double expired;
    std::int64_t answers;
    int display;
  };
  const Row rows[] = {
      {"just asked", 0, 9.9, 600, 0, 1},
      {"ten seconds", 0, 10, 600, 0, 2},
      {"under two minutes", 0, 119.9, 600, 0, 2},
      {"two minutes", 0, 120, 600, 0, 3},
      {"a teacher answers", 1, 30, 600, 0, 4},
      {"answering, exactly at the expiry", 1, 600, 600, 0, 4},
      {"answering, a second past it", 1, 601, 600, 0, 5},
      {"waiting, a second past it", 0, 601, 600, 0, 5},
      {"closed unanswered", 2, 5, 600, 0, 5},
      {"closed otherwise", 3, 5, 600, 0, 5},
      // Answers win over whatever the status says.
      {"answers beat a closed state", 2, 5, 600, 1, 6},
      {"answers beat an expiry", 0, 9999, 600, 2, 6},
      {"an unknown state", 7, 5, 600, 0, 6},
      // The detail request's status never expires by the clock.
      {"the detail's status", 0, 86400 * 30, 2147483647.0, 0, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WaitingViewManager::generateDisplayState(*status(row.state, row.elapsed, row.expired),
                                                       *askedQuestion(row.answers)),
              row.display);
  }
}

TEST_F(WaitingStatus, TheCellDrawsEachDisplayState) {
  struct Row {
    int state;
    const char* title;
    const char* icon;
    int fullSlots;  // -1: the bar hidden
    bool ring;
    CGSize text;
  };
  const Row rows[] = {
      {1, "审核中", "image_teacher_waiting_verify", 1, true, CGSizeMake(170, 13)},
      {2, "分析中", "image_teacher_waiting_analyze", 2, true, CGSizeMake(170, 13)},
      {3, "匹配中", "image_teacher_waiting_match", 3, true, CGSizeMake(170, 13)},
      {4, "解答中", "image_teacher_waiting_solving", 4, true, CGSizeMake(170, 13)},
      {5, "你击败了老师们", "image_teacher_waiting_unknown", -1, false, CGSizeMake(160, 30)},
      {6, "解答中", "image_teacher_waiting_solving", 4, true, CGSizeMake(170, 13)},
  };
  auto drawn = makeWaitingCell();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    drawn->setWaitingDisplayStatus(row.state);
    EXPECT_EQ(drawn->labelWaitingTitle->text(), row.title);
    ASSERT_TRUE(drawn->imageViewWaitingIcon->image());
    EXPECT_EQ(drawn->imageViewWaitingIcon->image()->name(), row.icon);
    EXPECT_EQ(drawn->imageViewWaitingCircle->isHidden(), !row.ring);
    EXPECT_EQ(drawn->viewProgress->isHidden(), row.fullSlots < 0);
    for (int slot = 0; slot < 4 && row.fullSlots > 0; ++slot) {
      EXPECT_EQ(drawn->imageViewProgress[static_cast<std::size_t>(slot)]->image()->name(),
                slot < row.fullSlots ? TeacherWaitingCell::kProgressFull : TeacherWaitingCell::kProgressEmpty);
    }
    EXPECT_EQ(drawn->labelWaitingContent->frame().size.width, row.text.width);
    EXPECT_EQ(drawn->labelWaitingContent->frame().size.height, row.text.height);
  }
  // Other values change nothing.
  drawn->setWaitingDisplayStatus(0);
  drawn->setWaitingDisplayStatus(7);
  EXPECT_EQ(drawn->labelWaitingTitle->text(), "解答中");
}

TEST_F(WaitingStatus, FirstPollBringsTheRealExpiryAndStopsAtIt) {
  server.route("GET", kStatus, Reply::json(statusReply(0, 700, 600)));
  auto asked = askedQuestion();
  auto manager = polling(status(0, 5, 2147483647.0), asked);
  EXPECT_EQ(title(), "审核中");
  RunLoop::main().advance(8.9);
  settle();
  EXPECT_TRUE(server.requestsTo(kStatus).empty());
  tick();
  ASSERT_EQ(server.requestsTo(kStatus).size(), 1u);
  EXPECT_EQ(server.requestsTo(kStatus)[0].queryParam("qIdStr"), kQuestionId);
  EXPECT_EQ(title(), "你击败了老师们");
  EXPECT_FALSE(manager->isPolling());
  EXPECT_TRUE(cell->viewProgress->isHidden());
  tick();
  EXPECT_EQ(server.requestsTo(kStatus).size(), 1u);
}

TEST_F(WaitingStatus, AnsweringNeverGoesBackToWaitingAndTheAnswerIsPostedOnce) {
  server.route("GET", kStatus,
               std::vector<Reply>{Reply::json(statusReply(1, 30)), Reply::json(statusReply(0, 40)),
                                  Reply::json(failure(-1, "忙")), Reply::json(statusReply(4, 60))});
  auto manager = polling(status(0, 5, 2147483647.0), askedQuestion());
  tick();
  EXPECT_EQ(title(), "解答中");
  tick();  // state 0 after 1: ignored
  EXPECT_EQ(title(), "解答中");
  EXPECT_EQ(manager->questionStatus()->questionState, 1);
  tick();  // a failure changes nothing; polling goes on
  EXPECT_TRUE(manager->isPolling());
  EXPECT_EQ(answered, 0);
  tick();
  EXPECT_EQ(answered, 1);
  EXPECT_FALSE(manager->isPolling());
  tick();
  EXPECT_EQ(server.requestsTo(kStatus).size(), 4u);
  EXPECT_EQ(answered, 1);
}

TEST_F(WaitingStatus, NoTickWhileAScrollTracksAndOneTimerForTwoRegistrations) {
  server.route("GET", kStatus, Reply::json(statusReply(0, 30)));
  auto asked = askedQuestion();
  auto manager = polling(status(0, 5, 2147483647.0), asked);
  // A second registration keeps the first cell and the running timer.
  auto other = makeWaitingCell();
  manager->registerWaitingView(other, asked);
  EXPECT_EQ(manager->waitingView(), cell);
  RunLoop::main().setMode(RunLoopMode::Tracking);
  RunLoop::main().advance(25);
  settle();
  EXPECT_TRUE(server.requestsTo(kStatus).empty());
  // Back in the default mode the missed ticks are not replayed: one poll.
  RunLoop::main().setMode(RunLoopMode::Default);
  RunLoop::main().advance(0.1);
  settle();
  EXPECT_EQ(server.requestsTo(kStatus).size(), 1u);
}

TEST_F(WaitingStatus, FinalStatesDoNotPollAndGoingAwayCancelsItsRequest) {
  for (std::int64_t state : {2, 3, 4}) {
    SCOPED_TRACE(state);
    auto manager = polling(status(state, 5, 600), askedQuestion());
    EXPECT_FALSE(manager->isPolling());
  }
  // A request on its way when the manager goes: nothing reaches it.
  Reply late = Reply::json(statusReply(4, 30));
  late.delaySeconds = 0.5;
  server.route("GET", kStatus, late);
  auto manager = polling(status(0, 5, 600), askedQuestion());
  RunLoop::main().advance(WaitingViewManager::kPollSeconds);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kStatus).size() == 1; }));
  manager.reset();
  settle();
  EXPECT_EQ(answered, 0);
}

}  // namespace
}  // namespace kelvo::testing
