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
class ThreadPool {
 public:
  ThreadPool() : limit_(std::max(4u, std::thread::hardware_concurrency())) {}

  void enqueue(DispatchBlock block) {
    busy_.fetch_add(1, std::memory_order_relaxed);
    bool start = false;
    {
      std::lock_guard g(mutex_);
      queue_.push_back(std::move(block));
      // A worker just started counts as waiting: it takes a block as soon as
      // it runs.
      if (waiting_ < queue_.size() && started_ < limit_) {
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

  std::size_t busy() const { return busy_.load(std::memory_order_acquire); }

 private:
  void work() {
    for (;;) {
      DispatchBlock block;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return !queue_.empty(); });
        block = std::move(queue_.front());
        queue_.pop_front();
        --waiting_;
      }
      block();
      block = nullptr;
      busy_.fetch_sub(1, std::memory_order_release);
      std::lock_guard g(mutex_);
      ++waiting_;
    }
  }

  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<DispatchBlock> queue_;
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

std::size_t globalQueueBusyCountForTesting() { return pool().busy(); }

std::size_t serialQueueBusyCountForTesting() { return serialBusy.load(std::memory_order_acquire); }

struct SerialQueue::Impl {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<DispatchBlock> queue;
  bool stopping = false;
  // A block is running, on the queue's thread or on a caller of sync.
  bool running = false;
  std::thread::id inlineCaller;  // who runs a sync block in place, if anyone
  std::thread thread;

  void work() {
    for (;;) {
      DispatchBlock block;
      {
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return (stopping && !running) || (!queue.empty() && !running); });
        if (queue.empty()) return;
        block = std::move(queue.front());
        queue.pop_front();
        running = true;
      }
      block();
      block = nullptr;
      {
        // Only this thread waits on `cv`, and only for its next block.
        std::lock_guard lock(mutex);
        running = false;
      }
      serialBusy.fetch_sub(1, std::memory_order_release);
    }
  }
};

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), impl_(std::make_unique<Impl>()) {
  impl_->thread = std::thread([impl = impl_.get()] { impl->work(); });
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard g(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->cv.notify_all();
  if (impl_->thread.get_id() == std::this_thread::get_id()) {
    impl_->thread.detach();
  } else {
    impl_->thread.join();
  }
}

void SerialQueue::async(DispatchBlock block) {
  serialBusy.fetch_add(1, std::memory_order_relaxed);
  {
    std::lock_guard g(impl_->mutex);
    impl_->queue.push_back(std::move(block));
  }
  impl_->cv.notify_one();
}

// A queue with nothing queued or running lends itself to the caller: the
// block runs in place, with the queue held, so no thread wakes twice to run
// it (as the platform's own dispatch does). Otherwise the block waits its
// turn behind what came before, on the queue's thread.
void SerialQueue::sync(const DispatchBlock& block) {
  {
    std::unique_lock lock(impl_->mutex);
    if (impl_->queue.empty() && !impl_->running) {
      impl_->running = true;
      impl_->inlineCaller = std::this_thread::get_id();
      serialBusy.fetch_add(1, std::memory_order_relaxed);
      lock.unlock();
      const auto release = [this] {
        {
          std::lock_guard g(impl_->mutex);
          impl_->running = false;
          impl_->inlineCaller = {};
        }
        impl_->cv.notify_one();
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
  // A block that throws on the queue's thread throws to its caller, as it
  // does when it runs in place; the queue's thread goes on.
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
  const auto self = std::this_thread::get_id();
  if (impl_->thread.get_id() == self) return true;
  std::lock_guard g(impl_->mutex);
  return impl_->running && impl_->inlineCaller == self;
}

}  // namespace kelvo
