#include "qa/service/FriendQuestionService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<FriendQuestionService> FriendQuestionService::getInstance() {
  return sharedInstance<FriendQuestionService>([] { return new FriendQuestionService; });
}

FriendQuestionService::FriendQuestionService() : unreadCntKeyObject_(std::make_shared<int>(0)) {}

FriendQuestionService::~FriendQuestionService() {
  if (updateTimer_) updateTimer_->invalidate();
}

void FriendQuestionService::startGetFriendsQuestions(std::uint64_t offset, std::uint64_t limit,
                                                     const std::shared_ptr<void>& object, QuestionsBlock block) {
  startHttpRequest(getRequestUrl(kQuestionsPath), Value{{"offset", offset}, {"limit", limit}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     const auto result = reply.result;
                     std::optional<Questions> questions;
                     const Value* json = reply.json;
                     if (result->success() && json) questions = QaReply::mapList<UserQuestion>(*json, kMapping);
                     block(result, questions);
                   }));
}

void FriendQuestionService::stopGetFriendsQuestions(const void* object) {
  stopHttpRequest(getRequestUrl(kQuestionsPath), object);
}

void FriendQuestionService::startReadFriendQuestion(const std::shared_ptr<void>& object, ResultBlock block) {
  startHttpRequest(getRequestUrl(kReadPath), Value(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     block(reply.result);
                   }));
}

void FriendQuestionService::stopReadFriendQuestion(const void* object) { stopHttpRequest(getRequestUrl(kReadPath), object); }

void FriendQuestionService::startUpdateUnreadCount() {
  if (updateTimer_ && updateTimer_->isValid()) return;
  std::weak_ptr<FriendQuestionService> self = std::static_pointer_cast<FriendQuestionService>(shared_from_this());
  updateTimer_ = Timer::scheduledTimer(kUpdateInterval, true, [self](Timer&) {
    if (auto service = self.lock()) service->handleUpdateUnreadCount();
  });
  updateTimer_->fire();
}

void FriendQuestionService::stopUpdateUnreadCount() {
  if (!updateTimer_ || !updateTimer_->isValid()) return;
  std::exchange(updateTimer_, nullptr)->invalidate();
}

void FriendQuestionService::handleUpdateUnreadCount() {
  if (!UserCenter::myUserCenter()->isLoggedIn()) return;
  startHttpRequest(getRequestUrl(kUnreadCountPath), Value(), unreadCntKeyObject_,
                   ServiceReply::whenFinished(unreadCntKeyObject_, [](const ServiceReply& reply) {
                     if (!reply.result->success()) return;
                     const Value* json = reply.json;
                     const Value* count = json ? number(*json, "result.value.dtUnReadCount") : nullptr;
                     // The user logged in when the reply arrives.
                     const auto& user = UserCenter::myUserCenter()->myUser();
                     if (!count || !user) return;
                     user->unreadFansQuestionNum = integer(*json, "result.value.dtUnReadCount");
                     NotificationCenter::defaultCenter()->post(UserCenter::kFansQuestionReadStateDidUpdateNotification);
                   }));
}

}  // namespace kelvo
