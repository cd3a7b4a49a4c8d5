#include "foundation/http/HttpTaskQueue.h"

#include <algorithm>
#include <utility>

#include "foundation/http/HttpRequestService.h"
#include "foundation/http/HttpRequestTask.h"
#include "platform/foundation/Exception.h"

namespace kelvo {

HttpTaskQueue::~HttpTaskQueue() { cancel(); }

void HttpTaskQueue::addTaskUsingBlock(TaskBlock block) {
  if (running_) throw Exception("illegal opeation", "the task queue is running");
  taskQueue_.push_back(std::move(block));
}

void HttpTaskQueue::setFinalTask(FinalTask task) { finalTask_ = std::move(task); }

void HttpTaskQueue::start() {
  if (running_) throw Exception("illegal opeation", "the task queue is running");
  std::reverse(taskQueue_.begin(), taskQueue_.end());
  resume();
  running_ = true;
}

void HttpTaskQueue::resume() {
  if (taskQueue_.empty()) {
    invokeFinalTask();
    return;
  }
  auto self = shared_from_this();
  auto task = taskQueue_.back()(self);
  currentTask_ = task;
  checkTaskValid(task.get());
  // The step leaves the list before its task is sent, so a reply delivered
  // while the task starts (a handler calling resume) moves on to the next
  // step rather than repeating this one.
  taskQueue_.pop_back();
  if (auto service = task->service.lock()) service->startHttpTask(task);
}

void HttpTaskQueue::stop() {
  taskQueue_.clear();
  invokeFinalTask();
}

void HttpTaskQueue::cancel() {
  stopCurrentHttpTask();
  finalTask_ = nullptr;
  stop();
}

void HttpTaskQueue::checkTaskValid(const HttpRequestTask* task) const {
  if (!task) throw Exception("empty object", "the http task is nil");
  if (task->target.empty()) throw Exception("empty string", "the target of http request is nil");
  if (!task->option) throw Exception("empty object", "the option of http task is nil");
  if (!task->object()) throw Exception("empty object", "the object of  http task is nil");
  if (task->service.expired()) throw Exception("empty object", "the service of  http task is nil");
}

void HttpTaskQueue::invokeFinalTask() {
  // Cleared before the call, so a final task that stops or cancels its own
  // queue cannot run twice.
  FinalTask task = std::exchange(finalTask_, nullptr);
  if (!task) return;
  task(shared_from_this());
}

void HttpTaskQueue::stopCurrentHttpTask() {
  auto task = std::exchange(currentTask_, nullptr);
  if (!task) return;
  if (auto service = task->service.lock()) service->stopHttpTask(task);
}

}  // namespace kelvo
