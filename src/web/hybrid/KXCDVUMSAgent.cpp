#include "web/hybrid/KXCDVUMSAgent.h"

#include <optional>
#include <string>

#include "analytics/KXUMSAgent.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"

namespace kelvo {

KXCDVUMSAgent::KXCDVUMSAgent() {
  addAction("onEvent", &KXCDVUMSAgent::onEvent);
  addAction("onRealTimeData", &KXCDVUMSAgent::onRealTimeData);
}

void KXCDVUMSAgent::onEvent(const CDVInvokedUrlCommand& command) {
  const Value& id = command.argumentAtIndex(0);
  if (!id.is_string() || id.get<std::string>().empty()) return;
  KXUMSAgent::getInstance()->logEvent(id.get<std::string>(), id.get<std::string>());
}

void KXCDVUMSAgent::onRealTimeData(const CDVInvokedUrlCommand& command) {
  const Value& data = command.argumentAtIndex(0);
  if (!data.is_object()) return;
  const auto item = [&data](const char* key) -> std::optional<std::string> {
    const auto found = data.find(key);
    return found == data.end() ? std::nullopt : ValueConversion::textFromValue(*found);
  };
  const auto keyword = item("kw");
  const auto position = item("pos");
  const auto eventId = item("evid");
  if (!keyword || !position || !eventId) return;
  KXUMSAgent::getInstance()->logRealTimeSearch(*keyword, static_cast<std::int32_t>(ValueConversion::integerFromText(*position)), *eventId,
                                               *eventId);
}

}  // namespace kelvo
