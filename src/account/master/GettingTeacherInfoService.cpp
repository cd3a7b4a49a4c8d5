#include "account/master/GettingTeacherInfoService.h"

#include <utility>

#include "account/master/TeacherInfo.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GettingTeacherInfoService> GettingTeacherInfoService::getInstance() {
  return sharedInstance<GettingTeacherInfoService>([] { return new GettingTeacherInfoService; });
}

GettingTeacherInfoService::GettingTeacherInfoService() { TeacherInfo::registerClass(); }
GettingTeacherInfoService::~GettingTeacherInfoService() = default;

void GettingTeacherInfoService::startGetTeacherInfo(const std::string& teacherUserId,
                                                    const std::shared_ptr<void>& object, TeacherInfoBlock block) {
  startHttpRequest(getRequestUrl(kPath), Value{{"userIdString", teacherUserId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     auto result = reply.result;
                     std::shared_ptr<TeacherInfo> teacher;
                     if (result->success()) {
                       const Value* json = reply.json;
                       if (json && (json->is_object() || json->is_array())) {
                         teacher = JsonDeserializer::shareDeserializer()
                                       ->deserialize(*json, kMappingName)
                                       .objectAs<TeacherInfo>();
                       }
                     }
                     block(result, teacher);
                   }));
}

void GettingTeacherInfoService::stopGetTeacherInfo(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
