// A question's class: one grade and one course, with their names. The
// subject catalogue owns one Subject per grade and course and hands out
// those very objects; holders keep the reference and treat it as read-only.
// Held by std::shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Subject : public KVCObject {
 public:
  Subject();
  Subject(std::int64_t courseId, std::string courseName, std::int64_t gradeId, std::string gradeName);
  ~Subject() override;

  static std::shared_ptr<Subject> subjectWithCourseId(std::int64_t courseId, std::string courseName,
                                                      std::int64_t gradeId, std::string gradeName);

  // Equal when both ids are equal; the names take no part.
  bool isEqual(const Subject& other) const { return courseId == other.courseId && gradeId == other.gradeId; }
  bool operator==(const Subject& other) const { return isEqual(other); }

  // 0 means the id is not set.
  std::int64_t gradeId = 0;
  std::int64_t courseId = 0;
  // Empty when unknown.
  std::string gradeName;
  std::string courseName;
};

}  // namespace kelvo
