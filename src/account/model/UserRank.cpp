#include "account/model/UserRank.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UserRank::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UserRank>("UserRank")
        .property("score", &UserRank::score)
        .property("position", &UserRank::position)
        .property("changeType", &UserRank::changeType);
  });
}

}  // namespace kelvo
