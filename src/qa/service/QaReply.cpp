#include "qa/service/QaReply.h"

#include <utility>

#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "qa/QaRegistration.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"

namespace kelvo::QaReply {

JsonMappedValue map(const Value& json, const char* name, const JsonMappedValue& arguments) {
  registerQa();
  try {
    return JsonDeserializer::shareDeserializer()->deserialize(json, name, arguments);
  } catch (const Exception& e) {
    KXLog("mapping %s failed: %s", name, e.what());
    return {};
  }
}

std::optional<Value> answerActionValues(const std::shared_ptr<UserAnswer>& answer,
                                        const std::shared_ptr<UserQuestion>& question) {
  if (!answer || !question || !question->questionId || question->questionId->empty()) return std::nullopt;
  return Value{{"wenTiId", *question->questionId}, {"daAnId", answer->answerId}};
}

void refuseLater(const std::shared_ptr<void>& caller,
                 std::function<void(const std::shared_ptr<ServiceResultObject>& result)> fail) {
  dispatchMainAsync([weak = std::weak_ptr<void>(caller), fail = std::move(fail)] {
    if (!weak.lock() || !fail) return;
    fail(ServiceResultObject::resultObjectWithCode(kMissingValue, kMissingValueDetail));
  });
}

}  // namespace kelvo::QaReply
