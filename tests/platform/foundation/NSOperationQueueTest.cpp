#include "platform/foundation/NSOperationQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kelvo {
namespace {

// Operations that hold until the test opens the gate, counting how many
// run at once.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  std::size_t running = 0;
  std::size_t mostAtOnce = 0;
  std::vector<int> started;

  void run(int id) {
    std::unique_lock lock(mutex);
    started.push_back(id);
    mostAtOnce = std::max(mostAtOnce, ++running);
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
    --running;
  }
  void waitForRunning(std::size_t count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return running == count; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

TEST(NSOperationQueue, RunsAtMostTheMaximumAtOnceInTheOrderAdded) {
  Gate gate;
  NSOperationQueue queue;
  queue.setMaxConcurrentOperationCount(2);
  for (int id = 0; id < 6; ++id) queue.addOperationWithBlock([&gate, id] { gate.run(id); });

  gate.waitForRunning(2);
  {
    std::lock_guard lock(gate.mutex);
    std::vector<int> first = gate.started;
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{0, 1})) << "the third waits for a free slot";
  }
  EXPECT_EQ(queue.operationCount(), 6U);
  gate.release();
  queue.waitUntilAllOperationsAreFinished();

  EXPECT_EQ(queue.operationCount(), 0U);
  EXPECT_EQ(gate.mostAtOnce, 2U);
  std::sort(gate.started.begin(), gate.started.end());
  EXPECT_EQ(gate.started, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(NSOperationQueue, WaitIncludesOperationsAddedByOperations) {
  NSOperationQueue queue;
  queue.setMaxConcurrentOperationCount(2);
  std::mutex mutex;
  int done = 0;
  class Spawner : public NSOperation {
   public:
    Spawner(NSOperationQueue& queue, std::mutex& mutex, int& done, int depth)
        : queue_(queue), mutex_(mutex), done_(done), depth_(depth) {}
    void main() override {
      if (depth_ > 0) queue_.addOperation(std::make_shared<Spawner>(queue_, mutex_, done_, depth_ - 1));
      std::lock_guard lock(mutex_);
      ++done_;
    }

   private:
    NSOperationQueue& queue_;
    std::mutex& mutex_;
    int& done_;
    int depth_;
  };
  queue.addOperation(std::make_shared<Spawner>(queue, mutex, done, 4));
  queue.waitUntilAllOperationsAreFinished();
  std::lock_guard lock(mutex);
  EXPECT_EQ(done, 5);
}

TEST(NSOperationQueue, DestroyingTheQueueFinishesWhatWasAdded) {
  int done = 0;
  {
    NSOperationQueue queue;
    for (int i = 0; i < 3; ++i) queue.addOperationWithBlock([&done] { ++done; });
  }
  EXPECT_EQ(done, 3);
}

}  // namespace
}  // namespace kelvo
