#include "account/binding/BindPhoneInfo.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void BindPhoneInfo::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<BindPhoneInfo>("BindPhoneInfo")
        .property("op", &BindPhoneInfo::op)
        .property("talletId", &BindPhoneInfo::talletId)
        .property("gameId", &BindPhoneInfo::gameId)
        .property("key", &BindPhoneInfo::key)
        .property("sid", &BindPhoneInfo::sid);
  });
}

}  // namespace kelvo
