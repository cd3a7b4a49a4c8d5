#include "analytics/KXUMSAgent.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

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

void KXUMSAgent::logRealTimeSearch(const std::string& keyword, std::int64_t index, const std::string& eventId,
                                   const std::string& eventLabel) {
  realTimeSearches_.push_back({keyword, index});
  logRealTimeEvent(eventId, eventLabel);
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
  for (const auto& name : classNames) logPageEnd(name);
}

void KXUMSAgent::loadPageNamesWithPath(const std::string& path) {
  pageNames_.clear();
  if (path.empty()) return;
  auto table = PropertyList::readFile(path);
  if (!table || !table->is_object()) return;
  for (const auto& [className, pageName] : table->items()) {
    if (pageName.is_string()) pageNames_[className] = pageName.get<std::string>();
  }
}

void KXUMSAgent::logPageStart(const std::string& className) {
  const auto named = pageNames_.find(className);
  if (named == pageNames_.end()) return;
  openPages_[named->second].push_back(currentDate());
}

void KXUMSAgent::logPageEnd(const std::string& className) {
  const auto named = pageNames_.find(className);
  if (named == pageNames_.end()) return;
  auto open = openPages_.find(named->second);
  if (open == openPages_.end() || open->second.empty()) return;
  const double start = open->second.back();
  open->second.pop_back();
  const double end = currentDate();
  pages_.push_back({named->second, start, end});
  logEvent(named->second, named->second, end - start);
}

}  // namespace kelvo
