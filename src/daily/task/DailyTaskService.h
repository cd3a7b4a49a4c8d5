// Fetches the daily tasks the logged-in user has not finished yet
// ("mobile/unFinishDailyTasks.json", mapped with "getUnFinishDailyTasks"),
// for the hint a question without answers shows its asker. Process-wide
// singleton (getInstance); there is no other way to make one. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class DailyTask;
class ServiceResultObject;

class DailyTaskService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/unFinishDailyTasks.json";
  static constexpr const char* kMapping = "getUnFinishDailyTasks";

  using Tasks = std::vector<std::shared_ptr<DailyTask>>;
  // Once per request, failures included: the result and the tasks, empty
  // unless the result's code is 0.
  using TasksBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, const Tasks& tasks)>;

  static std::shared_ptr<DailyTaskService> getInstance();
  ~DailyTaskService() override;

  // GETs with "os" "ios" and "vercode" the app's version code; an equal
  // request still running is restarted. `object` is the caller: held weakly,
  // and a caller that is gone is not called.
  void startGetUnFinishDailyTasks(const std::shared_ptr<void>& object, TasksBlock block);
  // Withdraws the caller; its block is not called. The request stops when
  // no caller is left.
  void stopGetUnFinishDailyTasks(const void* object);

 private:
  DailyTaskService();
};

}  // namespace kelvo
