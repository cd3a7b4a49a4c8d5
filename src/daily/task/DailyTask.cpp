/*
 * Registers DailyTask and its eight properties under kClassName so the JSON mapper can build it by
 * name.
 */
#include "daily/task/DailyTask.h"

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void DailyTask::registerClass() {
  // The static initializer runs the registration once, however often registerClass is called.
  static const bool once = [] {
    ClassRegistry::define<DailyTask>(kClassName)
        .property("name", &DailyTask::name)
        .property("awardPibbet", &DailyTask::awardPibbet)
        .property("state", &DailyTask::state)
        .property("goalNum", &DailyTask::goalNum)
        .property("currentNum", &DailyTask::currentNum)
        .property("taskId", &DailyTask::taskId)
        .property("targetUrl", &DailyTask::targetUrl)
        .property("imageUrl", &DailyTask::imageUrl);
    return true;
  }();
  (void)once;
}

}  // namespace kelvo
