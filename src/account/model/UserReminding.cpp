#include "account/model/UserReminding.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UserReminding::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UserReminding>("UserReminding")
        .property("dailySupportedCount", &UserReminding::dailySupportedCount)
        .property("lvlupRemind", &UserReminding::lvlupRemind)
        .property("hasNote", &UserReminding::hasNote);
  });
}

}  // namespace kelvo
