#include "account/register/RegisterUserService.h"

#include <cmath>
#include <utility>

#include "account/manager/LoginRecords.h"
#include "account/register/RegisterUserObject.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/data/DataDigest.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"

namespace kelvo {
namespace {

std::int64_t serverSecondsNow() { return static_cast<std::int64_t>(std::floor(CommonUtil::getCurrentServerTime())); }

}  // namespace

RegisterUserService::RegisterUserService() = default;
RegisterUserService::~RegisterUserService() = default;

void RegisterUserService::startRegister(const std::string& path, Value values,
                                        const std::shared_ptr<RegisterUserObject>& request,
                                        const std::shared_ptr<void>& object, RegisterBlock block) {
  const std::int64_t startTime = serverSecondsNow();
  request->password = DataDigest::md5(std::string_view(request->password));
  values["pwd"] = request->password;
  startHttpRequest(
      HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(path), values, object,
      ServiceReply::whenFinished(object, [request, startTime, block = std::move(block)](const ServiceReply& reply) {
        auto result = reply.result;
        if (result->success()) {
          const Value* json = reply.json;
          const Value* number = json ? CommonHttpRequestService::number(*json, "result.value.talletId") : nullptr;
          const auto talletId = number ? NumberRange::integerInRange(*number) : std::nullopt;
          if (talletId) {
            request->talletId = std::to_string(*talletId);
            saveRegisterUser(*request);
            logRegisterDurationWithStartTime(startTime);
          } else {
            // Without the new account number the record would
            // pair no account with the new digest.
            result = ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                               ServiceResultObject::kMalformedReplyDetail);
          }
        }
        if (block) block(request, result);
      }));
}

void RegisterUserService::stopRegister(const std::string& path, const void* object) {
  stopHttpRequest(getRequestUrl(path), object);
}

void RegisterUserService::saveRegisterUser(const RegisterUserObject& request) {
  LoginRecords::saveLogin(request.talletId, request.password);
}

void RegisterUserService::logRegisterDurationWithStartTime(std::int64_t startTime) {
  KXUMSAgent::getInstance()->logEvent(kRegisterEventId, kRegisterEventId,
                                      static_cast<double>(serverSecondsNow() - startTime));
}

}  // namespace kelvo
