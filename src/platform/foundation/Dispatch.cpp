#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/DispatchTesting.h"
#include "platform/foundation/RunLoop.h"

namespace kelvo {
namespace {

// The global concurrent queues share one pool of worker threads. A worker
// is started when a block is queued and none waits for one, up to a limit;
// the launch's first block does not wait for the whole pool to start. The
// pool is never destroyed: its threads may still be running when the
// process exits.
//
// Serial queues run on the same workers: a queue with blocks to run hands
// the pool one job that runs them in turn. Such a job may wait for another
// queue's (a sync from one queue onto another), so it never waits for a
// worker: past the limit the pool starts one more for it.
class ThreadPool {
 public:
  ThreadPool() : limit_(std::max(4u, std::thread::hardware_concurrency())) {}

  // A serial queue's job goes past the limit and does not count among the
  // global queues' busy blocks.
  void enqueue(DispatchBlock block, bool serialQueueJob = false) {
    const bool counted = !serialQueueJob;
    if (counted) busy_.fetch_add(1, std::memory_order_relaxed);
    bool start = false;
    {
      std::lock_guard g(mutex_);
      queue_.push_back({std::move(block), counted});
      // A worker just started counts as waiting: it takes a block as soon as
      // it runs.
      if (waiting_ < queue_.size() && (serialQueueJob || started_ < limit_)) {
        ++started_;
        ++waiting_;
        start = true;
      }
    }
    if (start) {
      std::thread([this] { work(); }).detach();
    } else {
      cv_.notify_one();
    }
  }

  // Starts every worker the limit still allows; each waits for a block.
  void startWorkers() {
    std::size_t starting = 0;
    {
      std::lock_guard g(mutex_);
      if (started_ < limit_) starting = limit_ - started_;
      started_ += starting;
      waiting_ += starting;
    }
    for (std::size_t i = 0; i < starting; ++i) std::thread([this] { work(); }).detach();
  }

  std::size_t busy() const { return busy_.load(std::memory_order_acquire); }

  std::size_t started() {
    std::lock_guard g(mutex_);
    return started_;
  }

 private:
  struct Job {
    DispatchBlock block;
    bool counted;
  };

  void work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return !queue_.empty(); });
        job = std::move(queue_.front());
        queue_.pop_front();
        --waiting_;
      }
      job.block();
      job.block = nullptr;
      if (job.counted) busy_.fetch_sub(1, std::memory_order_release);
      std::lock_guard g(mutex_);
      ++waiting_;
    }
  }

  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> queue_;
  std::size_t started_ = 0;  // workers started, never fewer
  std::size_t waiting_ = 0;  // workers started and not running a block
  // Blocks queued or running; a block leaves after it returned and its
  // captures were released.
  std::atomic<std::size_t> busy_{0};
};

// Blocks queued or running on every serial queue together.
std::atomic<std::size_t> serialBusy{0};

ThreadPool& pool() {
  static ThreadPool* p = new ThreadPool;
  return *p;
}

}  // namespace

void dispatchMainAsync(DispatchBlock block) { RunLoop::main().post(std::move(block)); }

void dispatchMainAfter(double seconds, DispatchBlock block) { RunLoop::main().postAfter(seconds, std::move(block)); }

void dispatchGlobalAsync(DispatchBlock block) { pool().enqueue(std::move(block)); }

void startGlobalQueueWorkers() { pool().startWorkers(); }

std::size_t globalQueueWorkerCountForTesting() { return pool().started(); }

std::size_t globalQueueBusyCountForTesting() { return pool().busy(); }

std::size_t serialQueueBusyCountForTesting() { return serialBusy.load(std::memory_order_acquire); }

struct SerialQueue::Impl : std::enable_shared_from_this<Impl> {
  std::mutex mutex;
  std::condition_variable idle;  // the queue has nothing running or handed to the pool
  std::deque<DispatchBlock> queue;
  // The pool holds or runs this queue's job.
  bool draining = false;
  // A block is running, in the pool's job or on a caller of sync.
  bool running = false;
  std::thread::id runner;  // the thread running that block

  // Requires the mutex held. Hands the pool a job when blocks wait and
  // nothing runs them.
  void drainIfWaiting() {
    if (draining || running || queue.empty()) return;
    draining = true;
    pool().enqueue([self = shared_from_this()] { self->drain(); }, true);
  }

  void drain() {
    for (;;) {
      DispatchBlock block;
      {
        std::lock_guard lock(mutex);
        if (queue.empty()) {
          draining = false;
          idle.notify_all();
          return;
        }
        block = std::move(queue.front());
        queue.pop_front();
        running = true;
        runner = std::this_thread::get_id();
      }
      block();
      block = nullptr;
      {
        std::lock_guard lock(mutex);
        running = false;
        runner = {};
      }
      serialBusy.fetch_sub(1, std::memory_order_release);
    }
  }
};

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), impl_(std::make_shared<Impl>()) {}

// Waits until every block queued has run, unless it is one of them.
SerialQueue::~SerialQueue() {
  std::unique_lock lock(impl_->mutex);
  if (impl_->running && impl_->runner == std::this_thread::get_id()) return;
  impl_->idle.wait(lock, [this] { return !impl_->draining && !impl_->running; });
}

void SerialQueue::async(DispatchBlock block) {
  serialBusy.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard g(impl_->mutex);
  impl_->queue.push_back(std::move(block));
  impl_->drainIfWaiting();
}

// A queue with nothing queued or running lends itself to the caller: the
// block runs in place, with the queue held, so no thread wakes twice to run
// it (as the platform's own dispatch does). Otherwise the block waits its
// turn behind what came before, on the queue's thread.
void SerialQueue::sync(const DispatchBlock& block) {
  {
    std::unique_lock lock(impl_->mutex);
    if (impl_->queue.empty() && !impl_->running && !impl_->draining) {
      impl_->running = true;
      impl_->runner = std::this_thread::get_id();
      serialBusy.fetch_add(1, std::memory_order_relaxed);
      lock.unlock();
      const auto release = [this] {
        {
          std::lock_guard g(impl_->mutex);
          impl_->running = false;
          impl_->runner = {};
          impl_->drainIfWaiting();
          impl_->idle.notify_all();
        }
        serialBusy.fetch_sub(1, std::memory_order_release);
      };
      try {
        block();
      } catch (...) {
        release();
        throw;
      }
      release();
      return;
    }
  }
  // A block that throws in the pool's job throws to its caller, as it does
  // when it runs in place; the queue goes on.
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::exception_ptr thrown;
  async([&] {
    try {
      block();
    } catch (...) {
      thrown = std::current_exception();
    }
    std::lock_guard g(m);
    done = true;
    cv.notify_all();
  });
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return done; });
  if (thrown) std::rethrow_exception(thrown);
}

bool SerialQueue::isCurrent() const {
  std::lock_guard g(impl_->mutex);
  return impl_->running && impl_->runner == std::this_thread::get_id();
}

}  // namespace kelvo
