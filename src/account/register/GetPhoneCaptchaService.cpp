#include "account/register/GetPhoneCaptchaService.h"

#include <utility>

#include "account/common/PhoneCaptchaRequest.h"
#include "foundation/service/ServiceReply.h"
#include "platform/foundation/Json.h"

namespace kelvo {
std::shared_ptr<GetPhoneCaptchaService> GetPhoneCaptchaService::getInstance() {
  return sharedInstance<GetPhoneCaptchaService>([] { return new GetPhoneCaptchaService; });
}

GetPhoneCaptchaService::GetPhoneCaptchaService() = default;
GetPhoneCaptchaService::~GetPhoneCaptchaService() = default;

void GetPhoneCaptchaService::startGetCaptcha(const std::string& phoneNumber,
                                             const std::optional<std::string>& imageCaptcha,
                                             const std::shared_ptr<void>& object, ResultBlock block) {
  startHttpRequest(getRequestUrl(PhoneCaptchaRequest::kPath), PhoneCaptchaRequest::values(phoneNumber, imageCaptcha, true),
                   object, ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void GetPhoneCaptchaService::stopGetCaptcha(const void* object) {
  stopHttpRequest(getRequestUrl(PhoneCaptchaRequest::kPath), object);
}

}  // namespace kelvo
