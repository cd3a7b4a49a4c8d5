#include "qa/service/AdoptAnswerService.h"

#include <utility>

#include "account/model/UserMoney.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<AdoptAnswerService> AdoptAnswerService::getInstance() {
  return sharedInstance<AdoptAnswerService>([] { return new AdoptAnswerService; });
}

AdoptAnswerService::AdoptAnswerService() = default;
AdoptAnswerService::~AdoptAnswerService() = default;

std::optional<Value> AdoptAnswerService::adoptValues(const std::shared_ptr<UserAnswer>& answer,
                                                    const std::shared_ptr<UserQuestion>& question,
                                                    const std::shared_ptr<UserMoney>& extra) {
  std::optional<Value> values = QaReply::answerActionValues(answer, question);
  if (values && extra) (*values)["extPibbet"] = extra->pibbetNum;
  return values;
}

void AdoptAnswerService::startAdoptBestAnswer(const std::shared_ptr<UserAnswer>& answer,
                                              const std::shared_ptr<UserQuestion>& question,
                                              const std::shared_ptr<UserMoney>& extra,
                                              const std::shared_ptr<void>& object, AdoptBlock block) {
  std::optional<Value> values = adoptValues(answer, question, extra);
  if (!values) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(result, 0, 0);
    });
  }
  startHttpRequest(getRequestUrl(kPath), *values, object,
                   ServiceReply::whenFinished(object, [answer, question, block = std::move(block)](
                                                          const ServiceReply& reply) {
                     std::int64_t returned = 0;
                     std::int64_t award = 0;
                     if (reply.result->success()) {
                       answer->isAdopted = true;
                       question->adoptCnt += 1;
                       if (reply.json) {
                         returned = integer(*reply.json, "result.value.returnPibBetNum");
                         award = integer(*reply.json, "result.value.awardJiFen");
                       }
                     }
                     if (block) block(reply.result, returned, award);
                   }));
}

}  // namespace kelvo
