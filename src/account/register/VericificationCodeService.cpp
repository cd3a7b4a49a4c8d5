#include "account/register/VericificationCodeService.h"

#include <utility>

#include "account/ServiceReply.h"
#include "foundation/http/HttpRequestOption.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<VericificationCodeService> VericificationCodeService::getInstance() {
  static const std::shared_ptr<VericificationCodeService> instance(new VericificationCodeService());
  return instance;
}

VericificationCodeService::VericificationCodeService() = default;
VericificationCodeService::~VericificationCodeService() = default;

void VericificationCodeService::startVerificateInvitationCode(const std::string& code,
                                                              const std::shared_ptr<void>& object,
                                                              ResultBlock resultBlock) {
  std::weak_ptr<void> caller = object;
  startHttpRequest(
      HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl("mobile/adinvinfo.json"),
      Value{{"inviteCode", code}}, object,
      [caller, resultBlock = std::move(resultBlock)](const std::shared_ptr<HttpRequestObservable>& observable) {
        if (caller.lock() && resultBlock) resultBlock(ServiceReply::resultOf(observable));
      });
}

}  // namespace kelvo
