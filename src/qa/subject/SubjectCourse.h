// One course as the subject catalogue's list names it; lives only while the
// catalogue is built. Made by the JSON mapper (registered as
// "SubjectCourse"); main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class SubjectCourse : public KVCObject {
 public:
  SubjectCourse();
  ~SubjectCourse() override;

  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  std::int64_t courseId = 0;
  std::string courseName;
};

}  // namespace kelvo
