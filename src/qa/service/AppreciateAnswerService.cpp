#include "qa/service/AppreciateAnswerService.h"

#include <utility>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserAnswer.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<AppreciateAnswerService> AppreciateAnswerService::getInstance() {
  return sharedInstance<AppreciateAnswerService>([] { return new AppreciateAnswerService; });
}

AppreciateAnswerService::AppreciateAnswerService() = default;
AppreciateAnswerService::~AppreciateAnswerService() = default;

void AppreciateAnswerService::startAppreciateAnswerOnly(const std::shared_ptr<UserAnswer>& answer,
                                                        const std::shared_ptr<UserQuestion>& question,
                                                        const std::shared_ptr<void>& object, ResultBlock block) {
  if (auto task = getAppreciateTask(answer, question, object, block)) {
    startHttpTask(task);
    return;
  }
  QaReply::refuseLater(object, std::move(block));
}

std::shared_ptr<HttpRequestTask> AppreciateAnswerService::getAppreciateTask(
    const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
    const std::shared_ptr<void>& object, ResultBlock block) {
  auto values = QaReply::answerActionValues(answer, question);
  if (!values) return nullptr;
  auto task = HttpRequestTask::task();
  task->service = weak_from_this();
  task->option = HttpRequestOption::option(0);
  task->target = getRequestUrl(kPath);
  task->values = std::move(*values);
  task->setObject(object);
  task->handler = ServiceReply::whenFinished(object, [answer, block = std::move(block)](const ServiceReply& reply) {
    if (reply.result->success()) answer->isBeAppreciated = true;
    if (block) block(reply.result);
  });
  return task;
}

}  // namespace kelvo
