#include "qa/subject/Subject.h"

#include <utility>

namespace kelvo {

Subject::Subject() = default;

Subject::Subject(std::int64_t courseId, std::string courseName, std::int64_t gradeId, std::string gradeName)
    : gradeId(gradeId), courseId(courseId), gradeName(std::move(gradeName)), courseName(std::move(courseName)) {}

Subject::~Subject() = default;

std::shared_ptr<Subject> Subject::subjectWithCourseId(std::int64_t courseId, std::string courseName,
                                                      std::int64_t gradeId, std::string gradeName) {
  return std::make_shared<Subject>(courseId, std::move(courseName), gradeId, std::move(gradeName));
}

}  // namespace kelvo
