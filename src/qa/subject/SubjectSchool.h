// One school level of the subject catalogue with its grades in order. Owned
// by the subject service (std::shared_ptr); made by the JSON mapper
// (registered as "SubjectSchool"). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class SubjectGrade;

class SubjectSchool : public KVCObject {
 public:
  SubjectSchool();
  ~SubjectSchool() override;

  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  std::int64_t schoolId = 0;
  std::string schoolName;
  std::vector<std::shared_ptr<SubjectGrade>> grades;
};

}  // namespace kelvo
