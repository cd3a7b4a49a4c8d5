/*
 * Loads a user question's detail in one request and maps the reply into the passed question
 * itself. That covers its own fields, its supplement list, and the best and other answers, with
 * each answer mapped using the question as context. The request sends the question id with offset
 * and limit, so other answers come in pages. The block always receives the question's supplements,
 * whether or not the reply succeeded.
 */
#include "qa/service/GetQuestionDetailService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<GetQuestionDetailService> GetQuestionDetailService::getInstance() {
  return sharedInstance<GetQuestionDetailService>([] { return new GetQuestionDetailService; });
}

GetQuestionDetailService::GetQuestionDetailService() = default;
GetQuestionDetailService::~GetQuestionDetailService() = default;

void GetQuestionDetailService::startGetMergerQuestionDetail(const std::shared_ptr<UserQuestion>& question,
                                                            std::int64_t offset, std::int64_t limit,
                                                            const std::shared_ptr<void>& object, DetailBlock block) {
  if (!question || !question->questionId || question->questionId->empty()) {
    // The refusal still hands back whatever supplements a non-null question holds; a null question
    // gives an empty list.
    QaReply::refuseLater(object, [question, block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(question ? question->supplyQuestions : decltype(question->supplyQuestions){}, {}, {}, result);
    });
    return;
  }
  const Value values{{"wenTiId", *question->questionId}, {"offset", offset}, {"limit", limit}};
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [question, block = std::move(block)](const ServiceReply& reply) {
                     Answers best;
                     Answers other;
                     if (reply.result->code == 0 && reply.json) {
                       const Value& json = *reply.json;
                       // The question mapping and both answer lists receive the question under
                       // "question" as their mapping argument.
                       const auto arguments = JsonMappedValue::dictionary({{"question", question}});
                       QaReply::map(json, "getUserQuestionDetail", arguments);
                       // This replaces the question's previous supplement list, which is why the
                       // block reads the supplements from the question rather than from a local.
                       question->supplyQuestions = QaReply::mapList<SupplyQuestion>(json, "getSupplyQuestionList");
                       if (const Value* list = value(json, "result.value.bestAnswers", Value::value_t::array)) {
                         best = QaReply::mapList<UserAnswer>(*list, "getUserAnswerList", arguments);
                       }
                       if (const Value* list = value(json, "result.value.otherAnswers", Value::value_t::array)) {
                         other = QaReply::mapList<UserAnswer>(*list, "getUserAnswerList", arguments);
                       }
                     }
                     if (block) block(question->supplyQuestions, best, other, reply.result);
                   }));
}

void GetQuestionDetailService::stopGetMergerQuestionDetail(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
