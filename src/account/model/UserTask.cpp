#include "account/model/UserTask.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UserTask::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UserTask>("UserTask")
        .property("totalTaskNumber", &UserTask::totalTaskNumber)
        .property("finishTaskNumber", &UserTask::finishTaskNumber);
  });
}

}  // namespace kelvo
