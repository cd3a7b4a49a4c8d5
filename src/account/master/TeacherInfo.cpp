#include "account/master/TeacherInfo.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void TeacherInfo::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<TeacherInfo>("TeacherInfo")
        .property("teacherName", &TeacherInfo::teacherName)
        .property("teacherId", &TeacherInfo::teacherId)
        .property("courseId", &TeacherInfo::courseId)
        .property("courseName", &TeacherInfo::courseName)
        .property("intro", &TeacherInfo::intro)
        .property("introDetail", &TeacherInfo::introDetail)
        .property("headIconUrl", &TeacherInfo::headIconUrl)
        .property("identity", &TeacherInfo::identity)
        .property("teachFeature", &TeacherInfo::teachFeature)
        .property("adoptPercent", &TeacherInfo::adoptPercent)
        .property("onlineTime", &TeacherInfo::onlineTime)
        .property("anum", &TeacherInfo::anum);
  });
}

}  // namespace kelvo
