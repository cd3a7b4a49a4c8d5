#include "qa/service/EvaluateOcrAnswerService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<EvaluateOcrAnswerService> EvaluateOcrAnswerService::getInstance() {
  return sharedInstance<EvaluateOcrAnswerService>([] { return new EvaluateOcrAnswerService; });
}

EvaluateOcrAnswerService::EvaluateOcrAnswerService() = default;
EvaluateOcrAnswerService::~EvaluateOcrAnswerService() = default;

void EvaluateOcrAnswerService::startEvaluateOcrAnswerService(const std::shared_ptr<void>& object,
                                                             const std::string& questionId,
                                                             const std::string& ocrQuestionId, bool isSatisfied,
                                                             EvaluateBlock block) {
  if (questionId.empty() || ocrQuestionId.empty()) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(result, 0);
    });
  }
  const Value values{{"wenTiId", questionId}, {"sysQaId", ocrQuestionId}, {"satisfy", isSatisfied ? 1 : 0}};
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     const std::int64_t points =
                         reply.result->code == 0 && reply.json ? integer(*reply.json, "result.value.awardJiFen") : 0;
                     if (block) block(reply.result, points);
                   }));
}

void EvaluateOcrAnswerService::stopEvaluateOcrAnswerServiceService(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
