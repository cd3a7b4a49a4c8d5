/*
 * Fetches one question by id and passes the whole reply on to the block as serialized JSON text,
 * not as a mapped model. The shared instance comes from sharedInstance. Each request is keyed by
 * the caller's object, which stopGetKnowledgeQuestion uses to cancel it.
 */
#include "qa/service/GetKnowledgeQuestionService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/data/CollectionExtension.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/KnowledgeQuestion.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<GetKnowledgeQuestionService> GetKnowledgeQuestionService::getInstance() {
  return sharedInstance<GetKnowledgeQuestionService>([] { return new GetKnowledgeQuestionService; });
}

GetKnowledgeQuestionService::GetKnowledgeQuestionService() = default;
GetKnowledgeQuestionService::~GetKnowledgeQuestionService() = default;

void GetKnowledgeQuestionService::startGetKnowledgeQuestion(const std::shared_ptr<void>& object,
                                                            const std::string& questionId, KnowledgeBlock block) {
  startHttpRequest(getRequestUrl(kPath), Value{{"sysqid", questionId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     // Without a block nothing would read the reply, so no JSON is written.
                     if (!block) return;
                     const auto result = reply.result;
                     std::optional<std::string> text;
                     const Value* json = reply.json;
                     // kOutdatedCode (-5) counts as usable as well as 0, so a reply with that code
                     // still hands its JSON on.
                     if ((result->code == 0 || result->code == kOutdatedCode) && json) {
                       Result<std::string> written = CollectionExtension::jsonString(*json);
                       // A JSON value that fails to serialize leaves text as nullopt; the block
                       // still runs with the result.
                       if (written.ok()) text = std::move(written.value());
                     }
                     block(nullptr, text, result);
                   }));
}

void GetKnowledgeQuestionService::stopGetKnowledgeQuestion(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
