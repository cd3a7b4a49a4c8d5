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
  // Built in place: an initializer list would copy every member once more,
  // and bursts of events make this the cost of logging.
  Value record(Value::value_t::object);
  record.emplace("evid", eventId);
  record.emplace("evla", eventLabel);
  record.emplace("evt", ClientDataService::getCurrentTimeNumberValue());
  record.emplace("evd", duTime);
  return record;
}

void EventService::addEventRecord(const std::string& eventId, const std::string& eventLabel, std::int64_t duTime) {
  enqueueChange([record = createEventRecord(eventId, eventLabel, duTime)](Value& array) mutable {
    array.push_back(std::move(record));
  });
}

Value EventService::getPostData() {
  return readForPost(Value{{"evid", ""}, {"evla", ""}, {"evt", ClientDataService::getCurrentTimeNumberValue()}, {"evd", 1}});
}

Value EventService::storedRecords() const { return readArray(); }

}  // namespace kelvo
