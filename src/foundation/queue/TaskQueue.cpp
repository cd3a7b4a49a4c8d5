#include "foundation/queue/TaskQueue.h"

#include <algorithm>
#include <utility>

#include "foundation/ExceptionGuard.h"
#include "platform/foundation/Dispatch.h"

namespace kelvo {

TaskQueue::~TaskQueue() { cancel(); }

bool TaskQueue::addSimpleTask(Task task) {
  if (running_) return false;
  taskQueue_.push_back(std::move(task));
  return true;
}

bool TaskQueue::addExceptionTask(Task task) {
  if (running_) return false;
  exceptionTask_ = std::move(task);
  return true;
}

bool TaskQueue::addFinalTask(Task task) {
  if (running_) return false;
  finalTask_ = std::move(task);
  return true;
}

bool TaskQueue::start() {
  if (running_) return false;
  std::reverse(taskQueue_.begin(), taskQueue_.end());
  // The placeholder takes the place of a finished step: the first resume()
  // drops it and schedules the first real step.
  taskQueue_.emplace_back();
  running_ = resume();
  return running_;
}

bool TaskQueue::resume() {
  if (!taskQueue_.empty()) taskQueue_.pop_back();
  if (!taskQueue_.empty()) {
    asyncInvoke(taskQueue_.back(), Kind::Step);
    return true;
  }
  if (finalTask_) {
    // The final step stays set and the queue stays running: it is finished
    // and never restarted; its owner drops it.
    asyncInvoke(finalTask_, Kind::Final);
    return true;
  }
  finalTask_ = nullptr;
  running_ = false;
  stopping_ = false;
  return false;
}

void TaskQueue::stop() {
  if (stopping_) return;
  stopping_ = true;
  taskQueue_.clear();
  exceptionTask_ = nullptr;
  resume();
}

void TaskQueue::cancel() {
  finalTask_ = nullptr;
  stop();
  running_ = false;
}

void TaskQueue::asyncInvoke(Task task, Kind kind) {
  if (!task) return;
  // The scheduled block keeps the step and the queue alive until it ran.
  dispatchMainAfter(0, [self = shared_from_this(), task = std::move(task), kind] { self->invoke(task, kind); });
}

void TaskQueue::invoke(const Task& task, Kind kind) {
  auto self = shared_from_this();
  try {
    task(self);
    return;
  } catch (...) {
    Exception raised = announceCurrentException();
    if (kind != Kind::Step) return;
    exception_ = std::move(raised);
  }
  taskQueue_.clear();
  if (exceptionTask_) {
    Task handler = std::exchange(exceptionTask_, nullptr);
    invoke(handler, Kind::Exception);
  } else if (finalTask_) {
    Task final = std::exchange(finalTask_, nullptr);
    invoke(final, Kind::Final);
  } else {
    running_ = false;
  }
}

}  // namespace kelvo
