#include "account/register/GetPhoneCaptchaService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {
constexpr const char* kPath = "mobile/phoneCaptcha.json";
}  // namespace

std::shared_ptr<GetPhoneCaptchaService> GetPhoneCaptchaService::getInstance() {
  static const std::shared_ptr<GetPhoneCaptchaService> instance(new GetPhoneCaptchaService());
  return instance;
}

GetPhoneCaptchaService::GetPhoneCaptchaService() = default;
GetPhoneCaptchaService::~GetPhoneCaptchaService() = default;

void GetPhoneCaptchaService::startGetCaptcha(const std::string& phoneNumber,
                                             const std::optional<std::string>& imageCaptcha,
                                             const std::shared_ptr<void>& object, ResultBlock block) {
  Value values = {{"phoneNumber", phoneNumber}, {"forRegiest", true}};
  if (imageCaptcha && !imageCaptcha->empty()) values["captcha"] = *imageCaptcha;
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void GetPhoneCaptchaService::stopGetCaptcha(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
