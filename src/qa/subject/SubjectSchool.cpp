#include "qa/subject/SubjectSchool.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"
#include "qa/subject/SubjectGrade.h"

namespace kelvo {

SubjectSchool::SubjectSchool() = default;
SubjectSchool::~SubjectSchool() = default;

void SubjectSchool::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<SubjectSchool>("SubjectSchool")
        .property("schoolId", &SubjectSchool::schoolId)
        .property("schoolName", &SubjectSchool::schoolName);
  });
}

}  // namespace kelvo
