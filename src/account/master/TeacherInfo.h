// A teacher's public profile as the teacher information screen shows it.
// A plain model made by the mapper from the teacher reply; held by the
// screen that asked. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class TeacherInfo : public KVCObject {
 public:
  // Registers the class with the class registry (once).
  static void registerClass();

  std::string teacherName;
  std::uint64_t teacherId = 0;
  std::int64_t courseId = 0;  // the course taught
  std::string courseName;
  std::string intro;        // short introduction
  std::string introDetail;  // long introduction
  std::string headIconUrl;  // the avatar picture's address
  std::string identity;
  std::string teachFeature;
  std::int64_t adoptPercent = 0;  // share of answers adopted, in percent
  std::uint64_t onlineTime = 0;   // hours online
  std::uint64_t anum = 0;         // number of answers
};

}  // namespace kelvo
