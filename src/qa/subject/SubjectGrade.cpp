#include "qa/subject/SubjectGrade.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"
#include "qa/subject/Subject.h"

namespace kelvo {

SubjectGrade::SubjectGrade() = default;
SubjectGrade::~SubjectGrade() = default;

void SubjectGrade::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<SubjectGrade>("SubjectGrade")
        .property("gradeId", &SubjectGrade::gradeId)
        .property("gradeName", &SubjectGrade::gradeName);
  });
}

}  // namespace kelvo
