#include "qa/service/QaReply.h"

#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "qa/QaRegistration.h"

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

}  // namespace kelvo::QaReply
