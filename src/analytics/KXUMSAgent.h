// The usage analytics agent: the one entry point through which services and
// screens hand in events and the logged-in user's id. For now it keeps the
// event records in memory, in the order they came; sending them belongs to
// its uploads. One process-wide instance (getInstance), kept until the
// process ends. Main thread.
#pragma once

#include <cstdint>
#include <map>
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
  // One timed visit of a screen: its page name, start and end dates.
  struct PageRecord {
    std::string pageName;
    double start = 0;
    double end = 0;
    bool operator==(const PageRecord&) const = default;
  };
  // One stored search: the keyword and the position of the result chosen.
  struct SearchRecord {
    std::string keyword;
    std::int64_t index = 0;
    bool operator==(const SearchRecord&) const = default;
  };

  static std::shared_ptr<KXUMSAgent> getInstance();

  // Stores one event record; never fails.
  void logEvent(const std::string& eventId, const std::string& eventLabel, double duTime);
  // Records the event (label equal to the id) only for the result code -2
  // (no data while the network is reachable); other codes record nothing.
  void logRequestIfFail(const std::string& eventId, std::int64_t resultCode);
  // Keeps the first event id and the client the records go out with; the
  // agent counts as started from then on.
  void startWithHttpRequestClient(const std::shared_ptr<void>& client, const std::string& firstEventId);
  bool isStarted() const { return started_; }
  const std::string& firstEventId() const { return firstEventId_; }
  // Ends the current use record and keeps the list of open screens (class
  // names, top first) as the last one saved, then ends the timing of each,
  // in that order.
  void logPageArray(const std::vector<std::string>& classNames);
  // Reads the page-name table (a property list dictionary: screen class
  // name to page name). A missing or unreadable file leaves the table
  // empty, and then no screen is timed.
  void loadPageNamesWithPath(const std::string& path);
  // logPageStart:: starts a visit of the screen's page when the table
  // names the class; otherwise nothing.
  void logPageStart(const std::string& className);
  // logPageEnd:: ends the latest open visit of the screen's page, stores it
  // and logs the page name as an event with the visit's duration. Nothing
  // for a class the table does not name or a page with no open visit.
  void logPageEnd(const std::string& className);
  // The ended visits, oldest first.
  const std::vector<PageRecord>& pages() const { return pages_; }
  const std::vector<std::string>& lastPageArray() const { return lastPageArray_; }
  // How many use records were ended; each logPageArray ends one.
  int endedUseRecords() const { return endedUseRecords_; }
  // logEvent:eventLabel:: one occurrence, without a duration.
  void logEvent(const std::string& eventId, const std::string& eventLabel);
  // logRealTimeEvent:eventLabel:: a record with the count 1 that is sent at
  // once rather than with the stored events; kept apart, oldest first,
  // until the agent's uploads send it.
  void logRealTimeEvent(const std::string& eventId, const std::string& eventLabel);
  // logSearch:index:: stores the keyword with the chosen result's position.
  void logSearch(const std::string& keyword, std::int64_t index) { searches_.push_back({keyword, index}); }
  // logRealTimeSearch:index:event:eventLabel:: a search record and an event
  // (count 1) that are sent at once rather than with the stored ones; kept
  // apart, oldest first, like the real-time events, until the uploads send
  // them.
  void logRealTimeSearch(const std::string& keyword, std::int64_t index, const std::string& eventId,
                         const std::string& eventLabel);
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
  // The stored searches, oldest first.
  const std::vector<SearchRecord>& searches() const { return searches_; }
  const std::vector<SearchRecord>& realTimeSearches() const { return realTimeSearches_; }
  // The last non-empty id handed to logUserId; empty before any.
  const std::string& loggedUserId() const { return loggedUserId_; }

 private:
  KXUMSAgent() = default;

  std::vector<EventRecord> events_;
  std::vector<EventRecord> realTimeEvents_;
  std::vector<SearchRecord> searches_;
  std::vector<SearchRecord> realTimeSearches_;
  std::string loggedUserId_;
  std::string topViewController_;
  std::shared_ptr<void> client_;
  std::string firstEventId_;
  bool started_ = false;
  std::vector<std::string> lastPageArray_;
  int endedUseRecords_ = 0;
  std::map<std::string, std::string> pageNames_;
  // Start dates of the open visits, by page name, latest last.
  std::map<std::string, std::vector<double>> openPages_;
  std::vector<PageRecord> pages_;
};

}  // namespace kelvo
