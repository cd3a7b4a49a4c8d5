#include "web/hybrid/KXCDVUMSAgent.h"

#include "analytics/KXUMSAgent.h"
#include "platform/foundation/Json.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"

namespace kelvo {

KXCDVUMSAgent::KXCDVUMSAgent() { addAction("onEvent", &KXCDVUMSAgent::onEvent); }

void KXCDVUMSAgent::onEvent(const CDVInvokedUrlCommand& command) {
  const Value& id = command.argumentAtIndex(0);
  if (!id.is_string() || id.get<std::string>().empty()) return;
  KXUMSAgent::getInstance()->logEvent(id.get<std::string>(), id.get<std::string>(), 0);
}

}  // namespace kelvo
