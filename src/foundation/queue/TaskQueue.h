// A one-shot queue of arbitrary steps run one after another, each possibly
// finishing later (after a reply). Every step, and the final step reached
// through resume, runs on a later turn of the main queue, never inside the
// call that scheduled it. The posting services hold one (by std::shared_ptr)
// per posting; releasing it cancels it. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Exception.h"

namespace kelvo {

class TaskQueue : public std::enable_shared_from_this<TaskQueue> {
 public:
  // A step, the exception step and the final step. A step must end by
  // calling exactly one of resume() or stop() on the queue, at once or later;
  // calling neither leaves the queue waiting, calling resume() twice skips
  // the next step.
  using Task = std::function<void(const std::shared_ptr<TaskQueue>& queue)>;

  TaskQueue() = default;
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  // Each returns false and changes nothing while the queue runs.
  bool addSimpleTask(Task task);
  bool addExceptionTask(Task task);
  bool addFinalTask(Task task);

  // False without doing anything when already running; otherwise the new
  // value of isRunning() (false when there was nothing at all to run).
  bool start();
  // Drops the step that just finished and schedules the next one, or the
  // final step when none is left. True when something was scheduled.
  bool resume();
  // Drops the remaining steps; the final step runs with isStopping() true.
  // Ignored while already stopping.
  void stop();
  // Ends the flow without the final step.
  void cancel();

  bool isRunning() const { return running_; }
  bool isStopping() const { return stopping_; }
  // Scratch space shared by the steps and the final step; the upload steps
  // put a failed upload's result object under "result".
  std::map<std::string, std::any>& args() { return args_; }
  // The exception a step raised; nullopt when none did.
  const std::optional<Exception>& exception() const { return exception_; }

 private:
  enum class Kind { Step, Final, Exception };

  void asyncInvoke(Task task, Kind kind);
  void invoke(const Task& task, Kind kind);

  // Pending steps, the next one last. While running, the step that runs
  // stays in the list (or the placeholder, an empty Task, stands for it)
  // until resume() drops it.
  std::vector<Task> taskQueue_;
  std::map<std::string, std::any> args_;
  Task finalTask_;
  Task exceptionTask_;
  std::optional<Exception> exception_;
  bool running_ = false;
  bool stopping_ = false;
};

}  // namespace kelvo
