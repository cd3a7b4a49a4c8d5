// The platform's operation queue: operations run on the queue's own
// threads, at most `maxConcurrentOperationCount` at the same time, started
// in the order they were added. Any thread may add or wait. Destroying the
// queue waits for the operations already added. Held by its owner.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvo {

// One unit of work for an operation queue; subclasses put it in main(),
// which runs once on a thread of the queue.
class NSOperation {
 public:
  virtual ~NSOperation() = default;
  virtual void main() = 0;
};

class NSOperationQueue {
 public:
  // No limit is not offered: a queue made without a count runs one
  // operation at a time until setMaxConcurrentOperationCount says more.
  NSOperationQueue() = default;
  ~NSOperationQueue();
  NSOperationQueue(const NSOperationQueue&) = delete;
  NSOperationQueue& operator=(const NSOperationQueue&) = delete;

  std::size_t maxConcurrentOperationCount() const;
  // 0 is taken as 1. Threads already started keep running; a lower count
  // takes effect as they finish their operation.
  void setMaxConcurrentOperationCount(std::size_t count);

  // The queue keeps `operation` until its main() has returned.
  void addOperation(std::shared_ptr<NSOperation> operation);
  void addOperationWithBlock(std::function<void()> block);
  // Blocks until every operation added so far (and any they add) has
  // finished. Requires: not called from an operation of this queue.
  void waitUntilAllOperationsAreFinished();
  // Operations added and not yet finished.
  std::size_t operationCount() const;

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable available_;  // an operation waits, or stopping_
  std::condition_variable finished_;   // an operation finished
  std::deque<std::shared_ptr<NSOperation>> pending_;  // requires mutex_
  std::vector<std::thread> threads_;                  // requires mutex_
  std::size_t maxCount_ = 1;                          // requires mutex_
  std::size_t running_ = 0;                           // requires mutex_
  std::size_t idle_ = 0;                              // requires mutex_
  bool stopping_ = false;                             // requires mutex_
};

}  // namespace kelvo
