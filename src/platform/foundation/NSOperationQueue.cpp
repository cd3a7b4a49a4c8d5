/*
 * Runs added operations on worker threads that the queue starts on demand and joins only when it
 * is destroyed. addOperation appends to pending_ and wakes one worker. Each worker loops in
 * work(), taking the front operation whenever running_ is below maxCount_, and signals finished_
 * after each one so that waiters and the destructor can test for an empty pending_ with running_
 * at zero. The counters and the thread list change only under mutex_.
 */
#include "platform/foundation/NSOperationQueue.h"

#include <algorithm>
#include <utility>

namespace kelvo {

namespace {

// Lets addOperationWithBlock queue a block as an operation; an empty block runs as nothing.
class BlockOperation : public NSOperation {
 public:
  explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}
  void main() override {
    if (block_) block_();
  }

 private:
  std::function<void()> block_;
};

}  // namespace

NSOperationQueue::~NSOperationQueue() {
  std::vector<std::thread> threads;
  {
    std::unique_lock lock(mutex_);
    // Waiting first means stopping_ is set only once pending_ is empty, so no added operation is
    // dropped.
    finished_.wait(lock, [this] { return pending_.empty() && running_ == 0; });
    stopping_ = true;
    // The threads are moved out and joined after the lock is released, because a worker must take
    // mutex_ again to see stopping_ and return.
    threads = std::move(threads_);
  }
  available_.notify_all();
  for (auto& thread : threads) thread.join();
}

std::size_t NSOperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard lock(mutex_);
  return maxCount_;
}

void NSOperationQueue::setMaxConcurrentOperationCount(std::size_t count) {
  {
    std::lock_guard lock(mutex_);
    // Example: a count of 0 stores 1. A stored 0 would make running_ < maxCount_ always false, so
    // no worker would ever start an operation.
    maxCount_ = std::max<std::size_t>(count, 1);
  }
  available_.notify_all();
}

void NSOperationQueue::addOperation(std::shared_ptr<NSOperation> operation) {
  if (!operation) return;
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(operation));
    // A thread is started only when none is idle and the limit allows one
    // more to run; idle threads pick the operation up themselves.
    if (idle_ == 0 && threads_.size() < maxCount_) threads_.emplace_back([this] { work(); });
  }
  available_.notify_one();
}

void NSOperationQueue::addOperationWithBlock(std::function<void()> block) {
  addOperation(std::make_shared<BlockOperation>(std::move(block)));
}

void NSOperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return pending_.empty() && running_ == 0; });
}

std::size_t NSOperationQueue::operationCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size() + running_;
}

void NSOperationQueue::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // idle_ counts waiting workers, so addOperation starts a thread only when none can take the
    // operation.
    ++idle_;
    available_.wait(lock, [this] { return stopping_ || (!pending_.empty() && running_ < maxCount_); });
    --idle_;
    if (stopping_) return;
    std::shared_ptr<NSOperation> operation = std::move(pending_.front());
    pending_.pop_front();
    ++running_;
    lock.unlock();
    operation->main();
    // Released outside the lock: an operation's destructor may add to the
    // queue or wait on something that does.
    operation.reset();
    lock.lock();
    --running_;
    finished_.notify_all();
    available_.notify_one();
  }
}

}  // namespace kelvo
