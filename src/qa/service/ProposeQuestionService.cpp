/*
 * Checks a question for posting, has startFlow upload its photo, then posts the values
 * questionValues builds from the question. A reply of code 0 or 1 must carry a non-empty id, which
 * becomes the question's id together with its time and speed-up flag; without one the result
 * becomes a malformed-reply failure. Only a post that stays successful tells ShareCenter of a
 * successful ask.
 */
#include "qa/service/ProposeQuestionService.h"

#include <string>
#include <utility>
#include <vector>

#include "account/common/ClientPropsService.h"
#include "account/model/User.h"
#include "capture/model/PhotoSource.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"
#include "social/ShareCenter.h"

namespace kelvo {

std::shared_ptr<ProposeQuestionService> ProposeQuestionService::getInstance() {
  static const std::shared_ptr<ProposeQuestionService> instance(new ProposeQuestionService);
  return instance;
}

ProposeQuestionService::ProposeQuestionService() = default;
ProposeQuestionService::~ProposeQuestionService() = default;

Value ProposeQuestionService::questionValues(const UserQuestion& question) {
  const auto& content = question.content;
  // A question without a subject sends course and grade 0.
  Value values{{"course", question.subject ? question.subject->courseId : 0},
               {"grade", question.subject ? question.subject->gradeId : 0},
               {"content", content && content->text ? *content->text : std::string()}};
  if (const auto& photo = content ? content->photo : nullptr) {
    if (photo->netURL()) values["imgUrl"] = *photo->netURL();
    // The blur values go with every photo, whether or not it has an address; recordId is sent only
    // when it is non-empty.
    values["blurScore"] = photo->blurredScore();
    values["blurImageType"] = photo->blurredType();
    if (photo->recordId() && !photo->recordId()->empty()) values["recordId"] = *photo->recordId();
  }
  if (question.accelerateWord) values["speedUpKw"] = *question.accelerateWord;
  values["acceptVoice"] = question.audioAnswerEnable ? 1 : 0;
  if (!question.atUsers.empty()) {
    std::vector<std::string> ids;
    for (const auto& user : question.atUsers) {
      // Null users are skipped; for example ids "7" and "9" are sent as "7,9".
      if (user) ids.push_back(user->userId);
    }
    values["qiuZhuUserIdStrings"] = ClientPropsService::joinList(ids);
  }
  // A zero or negative count sends no adwardPibbet.
  if (question.pibbetCnt > 0) values["adwardPibbet"] = question.pibbetCnt;
  return values;
}

void ProposeQuestionService::startProposeSimpleQuestion(const std::shared_ptr<UserQuestion>& question,
                                                        const std::shared_ptr<void>& object, QuestionBlock block) {
  // These throws happen before anything is sent and before the block could run.
  if (!question) throw Exception(kNilObject, kNilQuestionReason);
  if (!question->content) throw Exception(kNilObject, kNilContentReason);
  const auto& content = question->content;
  const auto& photo = content->photo;
  // A missing or empty text needs a photo that is not empty; either one alone is enough.
  if ((!content->text || content->text->empty()) && (!photo || photo->empty())) {
    throw Exception(kEmptyContent, kEmptyContentReason);
  }
  std::weak_ptr<ProposeQuestionService> self = std::static_pointer_cast<ProposeQuestionService>(shared_from_this());
  // The third Uploads value is true here, while the answer, discuss and supply posts pass false.
  startFlow(
      object, Uploads{photo, nullptr, true},
      [question, block](const std::shared_ptr<ServiceResultObject>& result) {
        if (block) block(question, result);
      },
      [self, question, block](const std::shared_ptr<void>& owner, std::function<void()> finished) {
        auto service = self.lock();
        if (!service) return;
        service->startHttpRequest(
            HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kPath), questionValues(*question),
            owner,
            ServiceReply::whenFinished(owner, [question, block, finished = std::move(finished)](const ServiceReply& reply) {
              auto result = reply.result;
              if (result->success()) {
                const auto id = reply.json ? string(*reply.json, "result.value.id") : std::nullopt;
                if (id && !id->empty()) {
                  question->questionId = id;
                  question->latelyTime = string(*reply.json, "result.value.submitTimeString");
                  const Value* speedUp = value(*reply.json, "result.value.canSpeedUp");
                  // Only a JSON boolean true counts; a missing key or any other type, even the
                  // number 1, leaves it false.
                  question->isAccelerateSuccess = speedUp && speedUp->is_boolean() && speedUp->get<bool>();
                } else {
                  // This edits the reply's result object, so the block and the ShareCenter check
                  // below both see the failure.
                  result->code = ServiceResultObject::kMalformedReply;
                  result->detail = ServiceResultObject::kMalformedReplyDetail;
                }
              }
              finished();
              if (result->success()) ShareCenter::getInstance()->askSuccess();
              if (block) block(question, result);
            }));
      });
}

void ProposeQuestionService::stopProposeSimpleQuestion(const void* object) {
  stopFlow(object, getRequestUrl(kPath));
}

}  // namespace kelvo
