#include "account/model/School.h"

#include <mutex>

#include "foundation/util/StringStyle.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void School::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<School>("School")
        .property("schoolId", &School::schoolId)
        .property("schoolName", &School::schoolName, &School::setSchoolName);
  });
}

void School::setSchoolName(const std::string& name) { schoolName_ = StringStyle::stringByReplacingHTMLChars(name); }

}  // namespace kelvo
