#include "account/model/UserExInfo.h"

#include <mutex>

#include "account/model/Location.h"
#include "account/model/School.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UserExInfo::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    School::registerClass();
    Location::registerClass();
    ClassRegistry::define<UserExInfo>("UserExInfo")
        .property("signature", &UserExInfo::signature)
        .property("school", &UserExInfo::school)
        .property("location", &UserExInfo::location)
        .property("grade", &UserExInfo::grade);
  });
}

}  // namespace kelvo
