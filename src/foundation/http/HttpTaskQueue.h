// A flow of requests run one after another for one caller: each step builds
// its task when its turn comes and sends it at once, synchronously; the reply
// handler calls resume or stop; a final task runs once and is then cleared.
// One flow per queue. Held (by std::shared_ptr) by CommonHttpRequestService
// per caller; releasing it cancels it. Main thread.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class HttpRequestTask;

class HttpTaskQueue : public std::enable_shared_from_this<HttpTaskQueue> {
 public:
  // Builds the step's task; it must carry a target, an option, a caller
  // and a service.
  using TaskBlock = std::function<std::shared_ptr<HttpRequestTask>(const std::shared_ptr<HttpTaskQueue>& queue)>;
  using FinalTask = std::function<void(const std::shared_ptr<HttpTaskQueue>& queue)>;

  HttpTaskQueue() = default;
  ~HttpTaskQueue();
  HttpTaskQueue(const HttpTaskQueue&) = delete;
  HttpTaskQueue& operator=(const HttpTaskQueue&) = delete;

  // Raises kelvo::Exception "illegal opeation" / "the task queue is
  // running" once the queue has started.
  void addTaskUsingBlock(TaskBlock block);
  void setFinalTask(FinalTask task);
  // Runs the first step at once (its task is sent before start returns).
  // Raises as addTaskUsingBlock does when already started. With no steps the
  // final task runs at once.
  void start();
  // Runs the next step now, or the final task when none is left. A step whose
  // task is incomplete raises ("empty object" / "the http task is nil",
  // "empty string" / "the target of http request is nil", "empty object" /
  // "the option of http task is nil", "empty object" / "the object of  http
  // task is nil", "empty object" / "the service of  http task is nil") before
  // anything is sent; the flow then stays where it was.
  void resume();
  // Drops the remaining steps and runs the final task, which is then cleared.
  void stop();
  // Stops the current task (its caller leaves that URL in that service),
  // clears the final task and drops the remaining steps: nothing more runs.
  void cancel();

  bool isRunning() const { return running_; }
  // Scratch space of the steps, their handlers and the final task.
  std::map<std::string, std::any>& arguments() { return arguments_; }
  const std::shared_ptr<HttpRequestTask>& currentTask() const { return currentTask_; }

 private:
  void checkTaskValid(const HttpRequestTask* task) const;
  void invokeFinalTask();
  void stopCurrentHttpTask();

  bool running_ = false;
  std::map<std::string, std::any> arguments_;
  FinalTask finalTask_;
  // The steps still to run, the next one last.
  std::vector<TaskBlock> taskQueue_;
  std::shared_ptr<HttpRequestTask> currentTask_;
};

}  // namespace kelvo
