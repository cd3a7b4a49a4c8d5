/*
 * Makes two requests about a posted question's photo. One loads the bank questions matched to it
 * together with an evaluated flag. The other polls the recognition state and, once it is finished,
 * reads the answer page address. Both check their input first and hand a bad id to
 * QaReply::refuseLater without sending, so the block still gets called, with empty values.
 * Requests are keyed by the caller's object, and each stop method cancels that owner's request of
 * its own path only.
 */
#include "qa/service/GetOcrQuestionsService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<GetOcrQuestionsService> GetOcrQuestionsService::getInstance() {
  return sharedInstance<GetOcrQuestionsService>([] { return new GetOcrQuestionsService; });
}

GetOcrQuestionsService::GetOcrQuestionsService() = default;
GetOcrQuestionsService::~GetOcrQuestionsService() = default;

void GetOcrQuestionsService::startGetOcrQuestionsService(const std::shared_ptr<void>& object,
                                                         const std::string& questionId, QuestionsBlock block) {
  // An empty id is refused up front; the block gets nullopt and false with the refusal result.
  if (questionId.empty()) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(std::nullopt, false, result);
    });
  }
  startHttpRequest(getRequestUrl(kQuestionsPath), Value{{"wenTiId", questionId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     std::optional<std::vector<std::shared_ptr<SystemQuestion>>> list;
                     bool evaluated = false;
                     // Only code 0 maps the list; any other code or a missing body yields nullopt
                     // and evaluated false.
                     if (reply.result->code == 0 && reply.json) {
                       list = QaReply::mapList<SystemQuestion>(*reply.json, "getOcrQuestions");
                       const Value* flag = value(*reply.json, "result.value.isEvaluated", Value::value_t::boolean);
                       // A missing or non-boolean isEvaluated counts as false.
                       evaluated = flag && flag->get<bool>();
                     }
                     if (block) block(list, evaluated, reply.result);
                   }));
}

void GetOcrQuestionsService::stopGetOcrQuestionsService(const void* object) {
  stopHttpRequest(getRequestUrl(kQuestionsPath), object);
}

void GetOcrQuestionsService::startPollingOCRResult(const std::shared_ptr<UserQuestion>& question,
                                                   const std::shared_ptr<void>& object, PollBlock block) {
  // A null question, a missing id or an empty one is refused, and the block gets state 0 and no
  // page.
  if (!question || !question->questionId || question->questionId->empty()) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(result, 0, std::nullopt);
    });
  }
  startHttpRequest(getRequestUrl(kPollPath), Value{{"wenTiId", *question->questionId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     std::int64_t state = 0;
                     std::optional<std::string> page;
                     // Unlike the questions request, this accepts any success() code, not only 0.
                     if (reply.result->success() && reply.json) {
                       state = integer(*reply.json, "result.value.lunxunState");
                       // The page address is read only for kFinishedState (3); for example, state
                       // 2 reports 2 with nullopt.
                       if (state == kFinishedState) page = string(*reply.json, "result.value.ocrurl");
                     }
                     if (block) block(reply.result, state, page);
                   }));
}

void GetOcrQuestionsService::stopPollingOCRResult(const void* object) {
  stopHttpRequest(getRequestUrl(kPollPath), object);
}

}  // namespace kelvo
