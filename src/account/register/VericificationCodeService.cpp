#include "account/register/VericificationCodeService.h"

#include <utility>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<VericificationCodeService> VericificationCodeService::getInstance() {
  return sharedInstance<VericificationCodeService>([] { return new VericificationCodeService; });
}

VericificationCodeService::VericificationCodeService() = default;
VericificationCodeService::~VericificationCodeService() = default;

void VericificationCodeService::startVerificateInvitationCode(const std::string& code,
                                                              const std::shared_ptr<void>& object,
                                                              ResultBlock resultBlock) {
  startHttpRequest(
      HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl("mobile/adinvinfo.json"),
      Value{{"inviteCode", code}}, object,
      ServiceReply::whenFinished(object, [resultBlock = std::move(resultBlock)](const ServiceReply& reply) {
        if (resultBlock) resultBlock(reply.result);
      }));
}

}  // namespace kelvo
