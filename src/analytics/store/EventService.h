// The event store "ev": {"evid", "evla", "evt", "evd"} records, written on
// the store queue. One process-wide instance (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "analytics/store/UMSDataService.h"

namespace kelvo {

class EventService : public UMSDataService {
 public:
  static std::shared_ptr<EventService> getInstance();

  // initEventArray: reads the array and stores it back.
  void initEventArray() { loadAndResave(); }
  // addEventRecord:eventLabel:duTime:: stores an event logged now.
  void addEventRecord(const std::string& eventId, const std::string& eventLabel, std::int64_t duTime);
  // createEventRecord:eventLabel:duTime:: the sending form of an event
  // logged now; not stored.
  static Value createEventRecord(const std::string& eventId, const std::string& eventLabel, std::int64_t duTime);
  // The stored events, missing keys filled ("evd" 1).
  Value getPostData();
  // Removes the events the last getPostData gave out.
  void cleanData() override { removeSent(); }
  // The stored array as it is. Main thread.
  Value storedRecords() const;

 private:
  EventService() : UMSDataService("ev") {}
};

}  // namespace kelvo
