#include "foundation/queue/TaskQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "http/RequestTestSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace kelvo {
namespace {

using testing::ExceptionListener;

class TaskQueueTest : public ::testing::Test {
 protected:
  TaskQueueTest() { installManualClock(); }

  // A step that logs its name and then resumes.
  TaskQueue::Task step(const std::string& name) {
    return [this, name](const std::shared_ptr<TaskQueue>& q) {
      log.push_back(name);
      q->resume();
    };
  }
  // A final step that logs whether the flow was stopped.
  TaskQueue::Task finalStep() {
    return [this](const std::shared_ptr<TaskQueue>& q) { log.push_back(q->isStopping() ? "final:stopped" : "final"); };
  }

  void drain() { RunLoop::main().drain(); }

  std::shared_ptr<TaskQueue> queue = std::make_shared<TaskQueue>();
  std::vector<std::string> log;
};

TEST_F(TaskQueueTest, StepsRunInTheOrderAddedThenTheFinalStep) {
  for (const char* name : {"A", "B", "C"}) queue->addSimpleTask(step(name));
  queue->addFinalTask(finalStep());
  EXPECT_TRUE(queue->start());
  drain();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "final"}));
}

// Unlike HttpTaskQueue, whose first step runs inside start.
TEST_F(TaskQueueTest, EachStepRunsOnALaterTurnOfTheMainQueue) {
  std::shared_ptr<TaskQueue> held;
  queue->addSimpleTask([&](const std::shared_ptr<TaskQueue>& q) {
    log.push_back("A");
    held = q;  // finishes later
  });
  queue->addSimpleTask(step("B"));
  queue->start();
  EXPECT_TRUE(log.empty());
  drain();
  EXPECT_EQ(log, std::vector<std::string>{"A"});
  held->resume();
  EXPECT_EQ(log, std::vector<std::string>{"A"});
  drain();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

// Unlike HttpTaskQueue, which clears its final task once it ran.
TEST_F(TaskQueueTest, FinalStepStaysSetSoAStopAfterTheEndRunsItAgain) {
  queue->addSimpleTask(step("A"));
  queue->addFinalTask(finalStep());
  queue->start();
  drain();
  EXPECT_TRUE(queue->isRunning());
  queue->stop();
  drain();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "final", "final:stopped"}));
}

// Unlike HttpTaskQueue::addTaskUsingBlock, which raises.
TEST_F(TaskQueueTest, AddingWhileRunningAnswersFalseAndTheStepNeverRuns) {
  queue->addSimpleTask(step("A"));
  queue->start();
  EXPECT_FALSE(queue->addSimpleTask(step("late")));
  EXPECT_FALSE(queue->addFinalTask(finalStep()));
  EXPECT_FALSE(queue->addExceptionTask(step("handler")));
  EXPECT_FALSE(queue->start());
  drain();
  EXPECT_EQ(log, std::vector<std::string>{"A"});
}

TEST_F(TaskQueueTest, StartWithoutSteps) {
  EXPECT_FALSE(queue->start());
  EXPECT_FALSE(queue->isRunning());

  auto withFinal = std::make_shared<TaskQueue>();
  withFinal->addFinalTask(finalStep());
  EXPECT_TRUE(withFinal->start());
  drain();
  EXPECT_EQ(log, std::vector<std::string>{"final"});
}

TEST_F(TaskQueueTest, StopSkipsLaterStepsAndTheFinalStepSeesWhyAndWhat) {
  queue->addSimpleTask([](const std::shared_ptr<TaskQueue>& q) {
    q->args()["result"] = std::string("upload failed");
    q->stop();
    q->stop();  // ignored while stopping
  });
  queue->addSimpleTask(step("B"));
  queue->addFinalTask([this](const std::shared_ptr<TaskQueue>& q) {
    log.push_back(std::string(q->isStopping() ? "stopped:" : "done:") + std::any_cast<std::string>(q->args()["result"]));
  });
  queue->start();
  drain();
  EXPECT_EQ(log, std::vector<std::string>{"stopped:upload failed"});
}

TEST_F(TaskQueueTest, StepThatRaisesGoesToTheExceptionStepAtOnce) {
  ExceptionListener listener;
  queue->addSimpleTask([](const std::shared_ptr<TaskQueue>&) { throw Exception("empty object", "no photo"); });
  queue->addSimpleTask(step("B"));
  queue->addExceptionTask([this](const std::shared_ptr<TaskQueue>& q) {
    log.push_back("handler:" + q->exception()->reason());
    q->resume();
  });
  queue->addFinalTask(finalStep());
  queue->start();
  drain();
  EXPECT_EQ(log, (std::vector<std::string>{"handler:no photo", "final"}));
  ASSERT_EQ(listener.exceptions.size(), 1u);
  EXPECT_EQ(listener.exceptions[0].name(), "empty object");
}

TEST_F(TaskQueueTest, StepThatRaisesWithoutExceptionStep) {
  struct Row {
    const char* name;
    bool final;
    std::vector<std::string> log;
    bool running;
  };
  const std::vector<Row> rows = {
      {"the final step runs", true, {"final"}, true},
      {"the queue goes idle", false, {}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    log.clear();
    auto q = std::make_shared<TaskQueue>();
    q->addSimpleTask([](const std::shared_ptr<TaskQueue>&) { throw std::runtime_error("broken"); });
    q->addSimpleTask(step("B"));
    if (row.final) q->addFinalTask(finalStep());
    q->start();
    drain();
    EXPECT_EQ(log, row.log);
    EXPECT_EQ(q->isRunning(), row.running);
    ASSERT_TRUE(q->exception().has_value());
    EXPECT_EQ(q->exception()->reason(), "broken");
  }
}

TEST_F(TaskQueueTest, ExceptionStepThatDoesNotGoOnKeepsTheFinalStepFromRunning) {
  queue->addSimpleTask([](const std::shared_ptr<TaskQueue>&) { throw Exception("x", "y"); });
  queue->addExceptionTask([this](const std::shared_ptr<TaskQueue>&) { log.push_back("handler"); });
  queue->addFinalTask(finalStep());
  queue->start();
  drain();
  EXPECT_EQ(log, std::vector<std::string>{"handler"});
}

TEST_F(TaskQueueTest, FinalStepThatRaisesIsAnnouncedAndOtherwiseIgnored) {
  ExceptionListener listener;
  queue->addSimpleTask(step("A"));
  queue->addFinalTask([](const std::shared_ptr<TaskQueue>&) { throw Exception("x", "final failed"); });
  queue->start();
  drain();
  ASSERT_EQ(listener.exceptions.size(), 1u);
  EXPECT_EQ(listener.exceptions[0].reason(), "final failed");
  EXPECT_FALSE(queue->exception().has_value());
  EXPECT_TRUE(queue->isRunning());
}

TEST_F(TaskQueueTest, QueueReleasedBeforeItsFinalStepIsScheduledNeverRunsIt) {
  std::weak_ptr<TaskQueue> waiting;
  queue->addSimpleTask([&](const std::shared_ptr<TaskQueue>& q) { waiting = q; });  // waits for a reply
  queue->addFinalTask(finalStep());
  queue->start();
  drain();
  queue.reset();
  ASSERT_TRUE(waiting.expired());
  drain();
  EXPECT_TRUE(log.empty());
}

TEST_F(TaskQueueTest, CancelEndsWithoutTheFinalStep) {
  std::shared_ptr<TaskQueue> held;
  queue->addSimpleTask([&](const std::shared_ptr<TaskQueue>& q) { held = q; });
  queue->addSimpleTask(step("B"));
  queue->addFinalTask(finalStep());
  queue->start();
  drain();
  queue->cancel();
  EXPECT_FALSE(queue->isRunning());
  held->resume();
  drain();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace kelvo
