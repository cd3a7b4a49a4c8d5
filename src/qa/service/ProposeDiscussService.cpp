/*
 * Posts a follow-up entry under an answer, or with vip a teacher reply, through one shared path:
 * the entry's answer and question are checked, startFlow uploads its picture and voice, and vip
 * chooses the post's keys, path and reply fields. A code-0 reply fills the entry's id, time and,
 * for vip, its picture address.
 */
#include "qa/service/ProposeDiscussService.h"

#include <string>
#include <utility>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/ProposeAnswerService.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<ProposeDiscussService> ProposeDiscussService::getInstance() {
  static const std::shared_ptr<ProposeDiscussService> instance(new ProposeDiscussService);
  return instance;
}

ProposeDiscussService::ProposeDiscussService() = default;
ProposeDiscussService::~ProposeDiscussService() = default;

void ProposeDiscussService::startProposeSimpleDiscuss(const std::shared_ptr<Discuss>& discuss,
                                                      const std::shared_ptr<void>& object, DiscussBlock block) {
  // The two public calls differ only in the vip flag passed here.
  startProposeDiscuss(discuss, false, object, std::move(block));
}

void ProposeDiscussService::startProposeVipDiscuss(const std::shared_ptr<Discuss>& discuss,
                                                   const std::shared_ptr<void>& object, DiscussBlock block) {
  startProposeDiscuss(discuss, true, object, std::move(block));
}

void ProposeDiscussService::startProposeDiscuss(const std::shared_ptr<Discuss>& discuss, bool vip,
                                                const std::shared_ptr<void>& object, DiscussBlock block) {
  // Read once, before any upload; the post later sends this same answer's answerId as it stands
  // when the post starts.
  const auto answer = discuss ? discuss->answer : nullptr;
  // A null entry, answer or question, or an empty question id, refuses the post before any upload.
  if (!answer || !answer->question || !answer->question->questionId || answer->question->questionId->empty()) {
    return QaReply::refuseLater(object, [discuss, block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(discuss, result);
    });
  }
  const auto& content = discuss->content;
  std::weak_ptr<ProposeDiscussService> self = std::static_pointer_cast<ProposeDiscussService>(shared_from_this());
  startFlow(
      object, Uploads{content ? content->photo : nullptr, content ? content->audio : nullptr, false},
      [discuss, block](const std::shared_ptr<ServiceResultObject>& result) {
        if (block) block(discuss, result);
      },
      [self, discuss, answer, vip, block](const std::shared_ptr<void>& owner, std::function<void()> finished) {
        auto service = self.lock();
        if (!service) return;
        const std::string& questionId = *answer->question->questionId;
        // The same two ids go under different keys: question id Q and answer id A are sent as
        // wenTiId=Q, daAnId=A for vip and as qid=Q, aid=A otherwise.
        Value values = vip ? Value{{"wenTiId", questionId}, {"daAnId", answer->answerId}}
                           : Value{{"qid", questionId}, {"aid", answer->answerId}};
        // contentValues adds content and, when present, imgUrl and voiceUrl.
        values.update(ProposeAnswerService::contentValues(discuss->content));
        service->startHttpRequest(
            HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(vip ? kVipDiscussPath : kDiscussPath),
            values, owner,
            ServiceReply::whenFinished(owner, [discuss, vip, block, finished = std::move(finished)](
                                                  const ServiceReply& reply) {
              if (reply.result->code == 0 && reply.json) {
                const Value& json = *reply.json;
                discuss->inquiryId = integer(json, vip ? "result.value.mId" : "result.value.msgId");
                if (vip && discuss->content) {
                  // A missing or non-string imgUrl clears photoURL instead of leaving the old
                  // value.
                  const Value* address = value(json, "result.value.imgUrl", Value::value_t::string);
                  discuss->content->photoURL =
                      address ? std::optional<std::string>(address->get<std::string>()) : std::nullopt;
                }
                discuss->submitTime = ProposeAnswerService::kJustNow;
              }
              // The flow is finished before the caller's block runs, on every reply.
              finished();
              if (block) block(discuss, reply.result);
            }));
      });
}

void ProposeDiscussService::stopProposeSimpleDiscuss(const void* object) {
  stopFlow(object, getRequestUrl(kDiscussPath));
}

void ProposeDiscussService::stopProposeVipDiscuss(const void* object) {
  stopFlow(object, getRequestUrl(kVipDiscussPath));
}

}  // namespace kelvo
