/*
 * Posts an answer after startFlow has uploaded its content's picture and voice, fills the answer's
 * id and time from a code-0 reply, and reports the outcome with the award a new answerer got.
 * contentValues builds the content fields, which the discuss post reuses.
 */
#include "qa/service/ProposeAnswerService.h"

#include <string>
#include <utility>

#include "capture/model/AudioSource.h"
#include "capture/model/PhotoSource.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<ProposeAnswerService> ProposeAnswerService::getInstance() {
  static const std::shared_ptr<ProposeAnswerService> instance(new ProposeAnswerService);
  return instance;
}

ProposeAnswerService::ProposeAnswerService() = default;
ProposeAnswerService::~ProposeAnswerService() = default;

Value ProposeAnswerService::contentValues(const std::shared_ptr<UserTalking>& content) {
  Value values{{"content", content && content->text ? *content->text : std::string()}};
  // A photo or voice without an address still sends its key, with an empty string.
  if (content && content->photo) values["imgUrl"] = content->photo->netURL().value_or("");
  if (content && content->audio) values["voiceUrl"] = content->audio->netURL().value_or("");
  return values;
}

void ProposeAnswerService::startProposeSimpleAnswer(const std::shared_ptr<UserAnswer>& answer,
                                                    const std::shared_ptr<void>& object, AnswerBlock block) {
  // Any missing link from the answer to a non-empty question id refuses the post before any
  // upload; the block then gets award 0.
  if (!answer || !answer->question || !answer->question->questionId || answer->question->questionId->empty()) {
    return QaReply::refuseLater(object, [answer, block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(answer, result, 0);
    });
  }
  const auto& content = answer->content;
  std::weak_ptr<ProposeAnswerService> self = std::static_pointer_cast<ProposeAnswerService>(shared_from_this());
  // The first block reports an outcome from the upload stage with award 0; the second starts the
  // post once the uploads are done.
  startFlow(
      object, Uploads{content ? content->photo : nullptr, content ? content->audio : nullptr, false},
      [answer, block](const std::shared_ptr<ServiceResultObject>& result) {
        if (block) block(answer, result, 0);
      },
      [self, answer, block](const std::shared_ptr<void>& owner, std::function<void()> finished) {
        auto service = self.lock();
        if (!service) return;
        // The values are built when the post starts, after the uploads, so the addresses they set
        // are in the content values; update adds those keys next to "qid".
        Value values{{"qid", *answer->question->questionId}};
        values.update(contentValues(answer->content));
        service->startHttpRequest(
            HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kPath), values, owner,
            ServiceReply::whenFinished(owner, [answer, block, finished = std::move(finished)](const ServiceReply& reply) {
              std::int64_t award = 0;
              // Only code 0 with a JSON body fills the answer and the award; any other outcome
              // keeps the answer as it was and reports award 0.
              if (reply.result->code == 0 && reply.json) {
                answer->answerId = integer(*reply.json, "result.value.answerId");
                answer->latelyTime = kJustNow;
                award = integer(*reply.json, "result.value.xinShouAwardPibbet");
              }
              // The flow is finished before the caller's block runs, on every reply.
              finished();
              if (block) block(answer, reply.result, award);
            }));
      });
}

void ProposeAnswerService::stopProposeSimpleAnswer(const void* object) { stopFlow(object, getRequestUrl(kPath)); }

}  // namespace kelvo
