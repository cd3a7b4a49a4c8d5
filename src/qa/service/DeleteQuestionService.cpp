#include "qa/service/DeleteQuestionService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<DeleteQuestionService> DeleteQuestionService::getInstance() {
  return sharedInstance<DeleteQuestionService>([] { return new DeleteQuestionService; });
}

DeleteQuestionService::DeleteQuestionService() = default;
DeleteQuestionService::~DeleteQuestionService() = default;

void DeleteQuestionService::startDeleteQuestion(const std::string& questionId, const std::shared_ptr<void>& object,
                                                ResultBlock block) {
  if (questionId.empty()) return QaReply::refuseLater(object, std::move(block));
  startHttpRequest(getRequestUrl(kPath), Value{{"wenTiId", questionId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void DeleteQuestionService::stopDeleteQuestion(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
