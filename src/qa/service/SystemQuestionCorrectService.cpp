#include "qa/service/SystemQuestionCorrectService.h"

#include <utility>

#include "account/ServiceReply.h"
#include "platform/foundation/Json.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<SystemQuestionCorrectService> SystemQuestionCorrectService::getInstance() {
  static const std::shared_ptr<SystemQuestionCorrectService> instance(new SystemQuestionCorrectService);
  return instance;
}

SystemQuestionCorrectService::SystemQuestionCorrectService() = default;
SystemQuestionCorrectService::~SystemQuestionCorrectService() = default;

void SystemQuestionCorrectService::startCorrectSystemQuestion(const std::shared_ptr<void>& object,
                                                              const std::string& systemQuestionId,
                                                              const std::string& content, ResultBlock block) {
  std::weak_ptr<void> caller = object;
  // The request encodes GET values itself: text escaped here first would
  // reach the server escaped twice.
  startHttpRequest(getRequestUrl(kPath), Value{{"content", content}, {"sysQaIdString", systemQuestionId}}, object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!QaReply::isFinished(observable) || !caller.lock() || !block) return;
                     block(ServiceReply::resultOf(observable));
                   });
}

void SystemQuestionCorrectService::stopCorrectSystemQuestion(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
