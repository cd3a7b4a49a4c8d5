#include "analytics/store/EventService.h"

#include "analytics/store/ClientDataService.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<EventService> EventService::getInstance() {
  static const std::shared_ptr<EventService> instance(new EventService());
  return instance;
}

Value EventService::createEventRecord(const std::string& eventId, const std::string& eventLabel,
                                      std::int64_t duTime) {
  return Value{{"evid", eventId},
               {"evla", eventLabel},
               {"evt", ClientDataService::getCurrentTimeNumberValue()},
               {"evd", duTime}};
}

void EventService::addEventRecord(const std::string& eventId, const std::string& eventLabel, std::int64_t duTime) {
  enqueueChange([record = createEventRecord(eventId, eventLabel, duTime)](Value& array) { array.push_back(record); });
}

Value EventService::getPostData() {
  return readForPost(Value{{"evid", ""}, {"evla", ""}, {"evt", ClientDataService::getCurrentTimeNumberValue()}, {"evd", 1}});
}

Value EventService::storedRecords() const { return readArray(); }

}  // namespace kelvo
