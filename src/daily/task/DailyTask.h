// One of the logged-in user's daily tasks: a goal with a target count, the
// progress made so far and a Pibbet reward, with the address of the task's
// page and of its picture. Made by the mapper from the unfinished-tasks
// reply; a plain model held by std::shared_ptr. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class DailyTask : public KVCObject {
 public:
  static constexpr const char* kClassName = "DailyTask";
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  std::string name;
  std::int64_t awardPibbet = 0;
  // 2 and 3: finished; 0 and 1: not yet.
  std::int64_t state = 0;
  std::int64_t goalNum = 0;
  std::int64_t currentNum = 0;
  // The task's kind; the question screens map some kinds to analytics events.
  std::int64_t taskId = 0;
  // An in-app command URL or a web address, opened on a tap.
  std::string targetUrl;
  std::string imageUrl;

  // By `state` alone: the counts do not decide it.
  bool isFinished() const { return state == 2 || state == 3; }
};

}  // namespace kelvo
