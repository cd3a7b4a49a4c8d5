#include "account/model/UserMoney.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UserMoney::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UserMoney>("UserMoney")
        .property("pibbetNum", &UserMoney::pibbetNum)
        .property("sholloNum", &UserMoney::sholloNum)
        .property("tiwenkaNum", &UserMoney::tiwenkaNum);
  });
}

}  // namespace kelvo
