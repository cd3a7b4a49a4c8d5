#include "qa/service/CollectQuestionService.h"

#include <algorithm>
#include <any>
#include <utility>

#include "analytics/KXUMSAgent.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaReply.h"

namespace kelvo {
namespace {

constexpr const char* kCollectEvent = "3701";
constexpr const char* kDisCollectEvent = "3702";

std::shared_ptr<HttpRequestOption> restarting() { return HttpRequestOption::option(HttpRequestOption::kRestart); }

bool hasId(const std::shared_ptr<UserQuestion>& question) {
  return question && question->questionId && !question->questionId->empty();
}

}  // namespace

std::shared_ptr<CollectQuestionService> CollectQuestionService::getInstance() {
  return sharedInstance<CollectQuestionService>([] { return new CollectQuestionService; });
}

CollectQuestionService::CollectQuestionService() = default;
CollectQuestionService::~CollectQuestionService() = default;

void CollectQuestionService::registerCollectionsScreen(const std::shared_ptr<void>& owner) {
  std::erase_if(collectionsScreens_, [](const std::weak_ptr<void>& screen) { return screen.expired(); });
  if (owner) collectionsScreens_.push_back(owner);
}

bool CollectQuestionService::isCollectionsScreen(const void* owner) {
  return std::any_of(collectionsScreens_.begin(), collectionsScreens_.end(),
                     [owner](const std::weak_ptr<void>& screen) { return screen.lock().get() == owner; });
}

void CollectQuestionService::notifyDisCollect(const char* name, std::any object, const void* owner) {
  if (refreshState_ != 0 || isCollectionsScreen(owner)) return;
  Notification notification;
  notification.name = name;
  notification.object = std::move(object);
  NotificationCenter::defaultCenter()->post(notification);
}

void CollectQuestionService::startCollectQuestion(const std::shared_ptr<UserQuestion>& question,
                                                  const std::shared_ptr<void>& object, ResultBlock block) {
  if (!hasId(question)) return QaReply::refuseLater(object, std::move(block));
  KXUMSAgent::getInstance()->logEvent(kCollectEvent, kCollectEvent);
  std::weak_ptr<CollectQuestionService> self = std::static_pointer_cast<CollectQuestionService>(shared_from_this());
  startHttpRequest(restarting(), getRequestUrl(kCollectPath), Value{{"wenTiId", *question->questionId}}, object,
                   ServiceReply::whenFinished(object, [self, question, block = std::move(block)](const ServiceReply& reply) {
                     const auto code = reply.result->code;
                     if (code == 0 || code == kAlreadyCollected) {
                       question->isCollected = true;
                       // Only a collect that holds makes the lists reload.
                       if (auto service = self.lock()) service->refreshState_ = kNeedsReload;
                     }
                     if (block) block(reply.result);
                   }));
}

void CollectQuestionService::stopCollectQuestion(const void* object) { stopHttpRequest(getRequestUrl(kCollectPath), object); }

void CollectQuestionService::startDisCollectQuestion(const std::shared_ptr<UserQuestion>& question,
                                                     const std::shared_ptr<void>& object, ResultBlock block) {
  if (!hasId(question)) return QaReply::refuseLater(object, std::move(block));
  KXUMSAgent::getInstance()->logEvent(kDisCollectEvent, kDisCollectEvent);
  std::weak_ptr<CollectQuestionService> self = std::static_pointer_cast<CollectQuestionService>(shared_from_this());
  const void* owner = object.get();
  startHttpRequest(restarting(), getRequestUrl(kDisCollectPath), Value{{"wenTiId", *question->questionId}}, object,
                   ServiceReply::whenFinished(object, [self, owner, question, block = std::move(block)](
                                                          const ServiceReply& reply) {
                     // A failed uncollect leaves the entry where it is: the
                     // lists keep it.
                     if (reply.result->code == 0) {
                       question->isCollected = false;
                       if (auto service = self.lock()) {
                         service->notifyDisCollect(kDeleteDisCollectQuestionNotification, question, owner);
                       }
                     }
                     if (block) block(reply.result);
                   }));
}

void CollectQuestionService::stopDisCollectQuestion(const void* object) {
  stopHttpRequest(getRequestUrl(kDisCollectPath), object);
}

void CollectQuestionService::startGetUserCollectQuestions(std::int64_t offset, std::int64_t limit,
                                                          const std::shared_ptr<void>& object, QuestionsBlock block) {
  startHttpRequest(restarting(), getRequestUrl(kUserCollectionsPath), Value{{"offset", offset}, {"limit", limit}},
                   object, ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     std::optional<std::vector<std::shared_ptr<UserQuestion>>> list;
                     if (reply.result->code == 0 && reply.json) {
                       list = QaReply::mapList<UserQuestion>(
                           *reply.json, "getUserCollections",
                           JsonMappedValue::dictionary({{"isCollected", JsonMappedValue(Value(true))}}));
                     }
                     if (block) block(list, reply.result);
                   }));
}

void CollectQuestionService::stopGetUserCollectQuestions(const void* object) {
  stopHttpRequest(getRequestUrl(kUserCollectionsPath), object);
}

void CollectQuestionService::startGetSystemCollectQuestions(std::int64_t offset, std::int64_t limit,
                                                            const std::shared_ptr<void>& object,
                                                            SystemQuestionsBlock block) {
  startHttpRequest(restarting(), getRequestUrl(kSystemCollectionsPath), Value{{"offset", offset}, {"limit", limit}},
                   object, ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     std::optional<std::vector<std::shared_ptr<SystemQuestion>>> list;
                     if (reply.result->code == 0 && reply.json) {
                       list = QaReply::mapList<SystemQuestion>(
                           *reply.json, "getSystemCollections",
                           JsonMappedValue::dictionary({{"isCollected", JsonMappedValue(Value(true))}}));
                     }
                     if (block) block(list, reply.result);
                   }));
}

void CollectQuestionService::stopGetSystemCollectQuestions(const void* object) {
  stopHttpRequest(getRequestUrl(kSystemCollectionsPath), object);
}

void CollectQuestionService::startCollectSystemQuestion(const std::string& systemQuestionId,
                                                        const std::shared_ptr<void>& object, ResultBlock block) {
  if (systemQuestionId.empty()) return QaReply::refuseLater(object, std::move(block));
  startHttpRequest(getRequestUrl(kCollectSystemPath), Value{{"sysQaId", systemQuestionId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void CollectQuestionService::stopCollectSystemQuestion(const void* object) {
  stopHttpRequest(getRequestUrl(kCollectSystemPath), object);
}

void CollectQuestionService::startDisCollectSystemQuestion(const std::string& systemQuestionId,
                                                           const std::shared_ptr<void>& object, ResultBlock block) {
  if (systemQuestionId.empty()) return QaReply::refuseLater(object, std::move(block));
  std::weak_ptr<CollectQuestionService> self = std::static_pointer_cast<CollectQuestionService>(shared_from_this());
  const void* owner = object.get();
  startHttpRequest(getRequestUrl(kDisCollectSystemPath), Value{{"sysQaId", systemQuestionId}}, object,
                   ServiceReply::whenFinished(object, [self, owner, systemQuestionId, block = std::move(block)](
                                                          const ServiceReply& reply) {
                     if (reply.result->code == 0) {
                       if (auto service = self.lock()) {
                         service->notifyDisCollect(kDeleteDisCollectSystemQuestionNotification,
                                                   systemQuestionId, owner);
                       }
                     }
                     if (block) block(reply.result);
                   }));
}

void CollectQuestionService::stopDisCollectSystemQuestion(const void* object) {
  stopHttpRequest(getRequestUrl(kDisCollectSystemPath), object);
}

}  // namespace kelvo
