#include "analytics/KXUMSAgent.h"

namespace kelvo {

std::shared_ptr<KXUMSAgent> KXUMSAgent::getInstance() {
  static const std::shared_ptr<KXUMSAgent> instance(new KXUMSAgent());
  return instance;
}

void KXUMSAgent::logRequestIfFail(const std::string& eventId, std::int64_t resultCode) {
  if (resultCode == -2) logEvent(eventId, eventId, 0);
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

void KXUMSAgent::startWithHttpRequestClient(const std::shared_ptr<void>& client, const std::string& firstEventId) {
  client_ = client;
  firstEventId_ = firstEventId;
  started_ = true;
}

void KXUMSAgent::logPageArray(const std::vector<std::string>& classNames) {
  ++endedUseRecords_;
  lastPageArray_ = classNames;
}

}  // namespace kelvo
