// One grade of the subject catalogue with the subjects (one per course)
// taught in it. Owned by its school level (std::shared_ptr); made by the
// JSON mapper (registered as "SubjectGrade"). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Subject;

class SubjectGrade : public KVCObject {
 public:
  SubjectGrade();
  ~SubjectGrade() override;

  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  std::int64_t gradeId = 0;
  std::string gradeName;
  // In course order: the n-th subject has course id n.
  std::vector<std::shared_ptr<Subject>> subjects;
};

}  // namespace kelvo
