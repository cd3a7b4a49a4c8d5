#include "qa/service/DeleteQuestionService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<DeleteQuestionService> DeleteQuestionService::getInstance() {
  // Never destroyed: screens standing at exit still stop their requests
  // through it while the process's statics go.
  static const auto* instance = new std::shared_ptr<DeleteQuestionService>(new DeleteQuestionService);
  return *instance;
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
