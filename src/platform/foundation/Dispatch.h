// The dispatch queues: the main queue (the main run loop), the global
// concurrent queues (one shared thread pool) and named serial queues.
// Work sent off the main thread uses only what it captured and hands its
// result back with dispatchMainAsync.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kelvo {

using DispatchBlock = std::function<void()>;

// Any thread.
void dispatchMainAsync(DispatchBlock block);
void dispatchMainAfter(double seconds, DispatchBlock block);
void dispatchGlobalAsync(DispatchBlock block);
// Any thread. Starts the global queues' workers not started yet, up to the
// pool's limit, so that a block queued later wakes a waiting worker instead
// of starting one: starting a thread costs its starter a fraction of a
// millisecond, which the main thread need not pay.
void startGlobalQueueWorkers();

// A queue that runs its blocks one at a time, in order, on the workers of
// the global queues' pool.
// Destroying it waits for the blocks already queued.
class SerialQueue {
 public:
  explicit SerialQueue(std::string label);
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const std::string& label() const { return label_; }
  void async(DispatchBlock block);
  // Runs `block` as the queue's next block and waits for it: in place, on
  // the calling thread, when nothing is queued or running, else on the
  // queue's thread after what came before. Either way no other block of
  // the queue runs meanwhile. Requires: not called from the queue itself.
  void sync(const DispatchBlock& block);
  bool isCurrent() const;

 private:
  struct Impl;
  std::string label_;
  std::shared_ptr<Impl> impl_;
};

}  // namespace kelvo
