#include "account/common/FeedbackService.h"

#include <utility>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIDevice.h"

namespace kelvo {

std::shared_ptr<FeedbackService> FeedbackService::getInstance() {
  return sharedInstance<FeedbackService>([] { return new FeedbackService; });
}

FeedbackService::FeedbackService() = default;
FeedbackService::~FeedbackService() = default;

void FeedbackService::startFeedback(const std::string& message, const std::optional<std::string>& talletNumber,
                                    const std::optional<std::string>& phoneNumber, const std::shared_ptr<void>& object,
                                    ResultBlock block) {
  auto device = UIDevice::currentDevice();
  Value values = Value::object();
  values["msg"] = message;
  values["deviceName"] = device->systemName();
  values["osVersion"] = device->systemVersion();
  values["versionName"] = Bundle::mainBundle()->shortVersionString();
  if (talletNumber) values["account"] = *talletNumber;
  if (phoneNumber) values["tel"] = *phoneNumber;
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kFeedbackPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void FeedbackService::stopFeedback(const void* object) { stopHttpRequest(object); }

}  // namespace kelvo
