#include "qa/subject/Subject.h"

#include <mutex>
#include <utility>

#include "platform/foundation/ClassRegistry.h"
#include "qa/subject/SubjectService.h"

namespace kelvo {

void Subject::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<Subject>("Subject")
        .property("gradeId", &Subject::gradeId)
        .property("courseId", &Subject::courseId)
        .property("gradeName", &Subject::gradeName)
        .property("courseName", &Subject::courseName)
        .property("jsonGradeId", &Subject::jsonGradeId, &Subject::setJsonGradeId)
        .property("jsonCourseId", &Subject::jsonCourseId, &Subject::setJsonCourseId);
  });
}

Subject::Subject() = default;

Subject::Subject(std::int64_t courseId, std::string courseName, std::int64_t gradeId, std::string gradeName)
    : gradeId(gradeId), courseId(courseId), gradeName(std::move(gradeName)), courseName(std::move(courseName)) {}

Subject::~Subject() = default;

std::shared_ptr<Subject> Subject::subjectWithCourseId(std::int64_t courseId, std::string courseName,
                                                      std::int64_t gradeId, std::string gradeName) {
  return std::make_shared<Subject>(courseId, std::move(courseName), gradeId, std::move(gradeName));
}

void Subject::setJsonGradeId(std::int64_t id) {
  gradeId = id;
  setSubjectName();
}

void Subject::setJsonCourseId(std::int64_t id) {
  courseId = id;
  setSubjectName();
}

void Subject::setSubjectName() {
  if (courseId == 0 || gradeId == 0) return;
  // Negative ids are nobody's: they must not wrap into huge unsigned ones
  // that happen to mean something.
  std::shared_ptr<Subject> known;
  if (courseId > 0 && gradeId > 0) {
    known = SubjectService::getInstance()->getSubject(static_cast<std::uint64_t>(courseId),
                                                      static_cast<std::uint64_t>(gradeId));
  }
  courseName = known ? known->courseName : std::string();
  gradeName = known ? known->gradeName : std::string();
}

}  // namespace kelvo
