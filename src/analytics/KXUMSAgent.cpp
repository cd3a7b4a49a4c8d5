#include "analytics/KXUMSAgent.h"

namespace kelvo {

std::shared_ptr<KXUMSAgent> KXUMSAgent::getInstance() {
  static const std::shared_ptr<KXUMSAgent> instance(new KXUMSAgent());
  return instance;
}

void KXUMSAgent::logEvent(const std::string& eventId, const std::string& eventLabel, double duTime) {
  events_.push_back({eventId, eventLabel, duTime});
}

void KXUMSAgent::logEvent(const std::string& eventId, const std::string& eventLabel) {
  logEvent(eventId, eventLabel, 0);
}

void KXUMSAgent::logRealTimeEvent(const std::string& eventId, const std::string& eventLabel) {
  realTimeEvents_.push_back({eventId, eventLabel, 1});
}

void KXUMSAgent::logUserId(const std::string& userId) {
  if (userId.empty()) return;
  loggedUserId_ = userId;
}

}  // namespace kelvo
