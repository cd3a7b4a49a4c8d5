#include "qa/service/RecommendAnswerService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserAnswer.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<RecommendAnswerService> RecommendAnswerService::getInstance() {
  return sharedInstance<RecommendAnswerService>([] { return new RecommendAnswerService; });
}

RecommendAnswerService::RecommendAnswerService() = default;
RecommendAnswerService::~RecommendAnswerService() = default;

void RecommendAnswerService::startRecommendAnswer(const std::shared_ptr<UserAnswer>& answer,
                                                  const std::shared_ptr<UserQuestion>& question,
                                                  const std::shared_ptr<void>& object, RecommendBlock block) {
  const auto values = QaReply::answerActionValues(answer, question);
  if (!values) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(result, 0);
    });
  }
  startHttpRequest(getRequestUrl(kPath), *values, object,
                   ServiceReply::whenFinished(object, [answer, block = std::move(block)](const ServiceReply& reply) {
                     std::int64_t award = 0;
                     if (reply.result->success()) {
                       answer->isRecommended = true;
                       if (reply.json) award = integer(*reply.json, "result.value.awardJiFen");
                     }
                     if (block) block(reply.result, award);
                   }));
}

}  // namespace kelvo
