/*
 * Runs a chain of statistics uploads on one task queue and reports a single result. postData makes
 * the queue, lets the subclass add its payloads through setTask, and starts it. Each reply stores
 * its result in the queue's "result" argument, then resumes the queue on success and stops it on
 * failure. The final task gives block the last stored result, or code 0 when none was stored. The
 * subclasses differ only in which payloads they queue.
 */
#include "analytics/upload/PostUMSDataService.h"

#include <any>

#include "analytics/upload/KXUMSDataProvider.h"
#include "analytics/upload/PostStatisticsService.h"
#include "analytics/upload/UMSResultObject.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/http/HttpTaskQueue.h"
#include "foundation/log/KXLog.h"

namespace kelvo {
namespace {

constexpr const char* kResultArgument = "result";

}  // namespace

void PostUMSDataService::postData(ResultBlock block) {
  // createAndSaveTaskQueue keeps the queue; the reply handlers below hold it only weakly and do
  // nothing once it is gone.
  auto queue = createAndSaveTaskQueue(this);
  setTask(queue);
  queue->setFinalTask([block = std::move(block)](const std::shared_ptr<HttpTaskQueue>& q) {
    std::shared_ptr<UMSResultObject> result;
    if (auto found = q->arguments().find(kResultArgument); found != q->arguments().end()) {
      if (auto* stored = std::any_cast<std::shared_ptr<UMSResultObject>>(&found->second)) result = *stored;
    }
    // With no stored result, the final task reports code 0.
    if (!result) result = UMSResultObject::resultObjectWithCode(0);
    if (block) block(result);
  });
  queue->start();
}

void PostUMSDataService::addPostDataTask(const Value& payload, const std::shared_ptr<HttpTaskQueue>& queue) {
  // Held weakly so a queued task does not keep the service alive; the request is filed under it
  // only if it still exists when the task is built.
  std::weak_ptr<PostUMSDataService> self =
      std::static_pointer_cast<PostUMSDataService>(shared_from_this());
  queue->addTaskUsingBlock([self, payload](const std::shared_ptr<HttpTaskQueue>& q) {
    std::weak_ptr<HttpTaskQueue> weakQueue = q;
    // The request is built when the queue reaches this task, but the payload was already read when
    // addPostDataTask was called.
    return PostStatisticsService::getInstance()->getPostStatisticsTask(
        payload, self.lock(), [weakQueue](const std::shared_ptr<UMSResultObject>& result) {
          auto queue = weakQueue.lock();
          if (!queue) return;
          // Each reply overwrites the last, so the final task sees the result of the most recent
          // reply.
          queue->arguments()[kResultArgument] = result;
          if (result->isSuccess()) {
            KXLogText("success");
            queue->resume();
          } else {
            KXLogText("fail");
            queue->stop();
          }
        });
  });
}

std::shared_ptr<PostUMSFirstDataService> PostUMSFirstDataService::getInstance() {
  static const std::shared_ptr<PostUMSFirstDataService> instance(new PostUMSFirstDataService());
  return instance;
}

void PostUMSFirstDataService::setTask(const std::shared_ptr<HttpTaskQueue>& queue) {
  // All three payloads are read now, before the queue starts, and are sent in this order: first,
  // daily, normal.
  auto provider = KXUMSDataProvider::getInstance();
  addPostDataTask(provider->getFirstPostData(), queue);
  addPostDataTask(provider->getEveryPostData(), queue);
  addPostDataTask(provider->getNormalPostData(), queue);
}

std::shared_ptr<PostUMSDailyDataService> PostUMSDailyDataService::getInstance() {
  static const std::shared_ptr<PostUMSDailyDataService> instance(new PostUMSDailyDataService());
  return instance;
}

// The same chain as the first upload, without the first payload.
void PostUMSDailyDataService::setTask(const std::shared_ptr<HttpTaskQueue>& queue) {
  auto provider = KXUMSDataProvider::getInstance();
  addPostDataTask(provider->getEveryPostData(), queue);
  addPostDataTask(provider->getNormalPostData(), queue);
}

std::shared_ptr<PostUMSUserDataService> PostUMSUserDataService::getInstance() {
  static const std::shared_ptr<PostUMSUserDataService> instance(new PostUMSUserDataService());
  return instance;
}

// Only the daily payload is sent.
void PostUMSUserDataService::setTask(const std::shared_ptr<HttpTaskQueue>& queue) {
  addPostDataTask(KXUMSDataProvider::getInstance()->getEveryPostData(), queue);
}

}  // namespace kelvo
