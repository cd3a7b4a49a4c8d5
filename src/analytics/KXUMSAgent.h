// The usage analytics agent: the one entry point through which services and
// screens hand in events and the logged-in user's id. For now it keeps the
// event records in memory, in the order they came; sending them belongs to
// its uploads. One process-wide instance (getInstance), kept until the
// process ends. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class KXUMSAgent {
 public:
  // One stored event: its id, label and duration value (a duration or a
  // count, as the caller means it).
  struct EventRecord {
    std::string eventId;
    std::string label;
    double duration = 0;
    bool operator==(const EventRecord&) const = default;
  };

  static std::shared_ptr<KXUMSAgent> getInstance();

  // Stores one event record; never fails.
  void logEvent(const std::string& eventId, const std::string& eventLabel, double duTime);
  // logEvent:eventLabel:: one occurrence, without a duration.
  void logEvent(const std::string& eventId, const std::string& eventLabel);
  // logRealTimeEvent:eventLabel:: a record with the count 1 that is sent at
  // once rather than with the stored events; kept apart, oldest first,
  // until the agent's uploads send it.
  void logRealTimeEvent(const std::string& eventId, const std::string& eventLabel);
  // Keeps a non-empty id as the user the user-data record is posted for;
  // an empty id does nothing.
  void logUserId(const std::string& userId);

  // Records `className` as the screen on top, for the error reports.
  void setTopViewController(const std::string& className) { topViewController_ = className; }
  // The last name recorded; empty before any.
  const std::string& topViewController() const { return topViewController_; }

  // The stored events, oldest first.
  const std::vector<EventRecord>& events() const { return events_; }
  const std::vector<EventRecord>& realTimeEvents() const { return realTimeEvents_; }
  // The last non-empty id handed to logUserId; empty before any.
  const std::string& loggedUserId() const { return loggedUserId_; }

 private:
  KXUMSAgent() = default;

  std::vector<EventRecord> events_;
  std::vector<EventRecord> realTimeEvents_;
  std::string loggedUserId_;
  std::string topViewController_;
};

}  // namespace kelvo
