#include "qa/service/SystemQuestionCorrectService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "platform/foundation/Json.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<SystemQuestionCorrectService> SystemQuestionCorrectService::getInstance() {
  return sharedInstance<SystemQuestionCorrectService>([] { return new SystemQuestionCorrectService; });
}

SystemQuestionCorrectService::SystemQuestionCorrectService() = default;
SystemQuestionCorrectService::~SystemQuestionCorrectService() = default;

void SystemQuestionCorrectService::startCorrectSystemQuestion(const std::shared_ptr<void>& object,
                                                              const std::string& systemQuestionId,
                                                              const std::string& content, ResultBlock block) {
  // The request encodes GET values itself: text escaped here first would
  // reach the server escaped twice.
  startHttpRequest(getRequestUrl(kPath), Value{{"content", content}, {"sysQaIdString", systemQuestionId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void SystemQuestionCorrectService::stopCorrectSystemQuestion(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
