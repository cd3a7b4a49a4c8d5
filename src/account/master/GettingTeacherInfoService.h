// Fetches a teacher's public profile ("mobile/tuc.json") for the teacher
// information screen. Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class TeacherInfo;

class GettingTeacherInfoService : public KXHttpRequestService {
 public:
  // Called once per request on the main thread (not when the caller is gone
  // or stopped). The profile is null unless the result is a success (code 0
  // or 1); a success whose reply holds no profile keeps its result and
  // hands back none.
  using TeacherInfoBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                              const std::shared_ptr<TeacherInfo>& teacherInfo)>;

  static constexpr const char* kPath = "mobile/tuc.json";
  static constexpr const char* kMappingName = "getTeacherInfo";

  static std::shared_ptr<GettingTeacherInfoService> getInstance();
  ~GettingTeacherInfoService() override;

  // GETs "userIdString" = `teacherUserId`.
  void startGetTeacherInfo(const std::string& teacherUserId, const std::shared_ptr<void>& object,
                           TeacherInfoBlock block);
  void stopGetTeacherInfo(const void* object);

 private:
  GettingTeacherInfoService();
};

}  // namespace kelvo
