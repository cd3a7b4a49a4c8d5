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
  // Registers the class and its properties (the ids, the names and the
  // mapper's "jsonGradeId" and "jsonCourseId") with the class registry; once.
  static void registerClass();

  Subject();
  Subject(std::int64_t courseId, std::string courseName, std::int64_t gradeId, std::string gradeName);
  ~Subject() override;

  static std::shared_ptr<Subject> subjectWithCourseId(std::int64_t courseId, std::string courseName,
                                                      std::int64_t gradeId, std::string gradeName);

  // Equal when both ids are equal; the names take no part.
  bool isEqual(const Subject& other) const { return courseId == other.courseId && gradeId == other.gradeId; }
  bool operator==(const Subject& other) const { return isEqual(other); }

  // The mapper's entry points: each stores the id (a number or a numeric
  // text, converted by the registry) and then refreshes the names from the
  // catalogue. The names change only once both ids are set (not 0); a pair
  // the catalogue does not know empties both names. The getters give the
  // ids.
  void setJsonGradeId(std::int64_t id);
  void setJsonCourseId(std::int64_t id);
  std::int64_t jsonGradeId() const { return gradeId; }
  std::int64_t jsonCourseId() const { return courseId; }

  // 0 means the id is not set.
  std::int64_t gradeId = 0;
  std::int64_t courseId = 0;
  // Empty when unknown.
  std::string gradeName;
  std::string courseName;

 private:
  void setSubjectName();
};

}  // namespace kelvo
