#include "account/model/UserStatus.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UserStatus::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UserStatus>("UserStatus").property("isFirstEnterUserCenter",
                                                             &UserStatus::isFirstEnterUserCenter);
  });
}

}  // namespace kelvo
