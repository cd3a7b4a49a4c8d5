#include "community/service/CommunityReply.h"

#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo::CommunityReply {

JsonMappedValue map(const Value* json, const char* name, const JsonMappedValue& arguments) {
  if (!json) return {};
  try {
    return JsonDeserializer::shareDeserializer()->deserialize(*json, name, arguments);
  } catch (const Exception& e) {
    KXLog("mapping %s failed: %s", name, e.what());
    return {};
  }
}

}  // namespace kelvo::CommunityReply
