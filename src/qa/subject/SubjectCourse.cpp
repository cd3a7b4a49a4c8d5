#include "qa/subject/SubjectCourse.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

SubjectCourse::SubjectCourse() = default;
SubjectCourse::~SubjectCourse() = default;

void SubjectCourse::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<SubjectCourse>("SubjectCourse")
        .property("courseId", &SubjectCourse::courseId)
        .property("courseName", &SubjectCourse::courseName);
  });
}

}  // namespace kelvo
