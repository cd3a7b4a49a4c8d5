// The usage analytics agent: the one entry point through which screens and
// services hand in events, screen visits, searches, shares, daily-paper ids,
// failed requests and caught exceptions. The records wait in the record
// stores until an upload sends them; the agent runs one launch upload per
// process start (after one location fix) and a daily upload on each later
// activation or login. One process-wide instance (getInstance), kept until
// the process ends. Main thread; upload results arrive on the main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/CLLocationManager.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class HttpRequestClient;
class UMSResultObject;

class KXUMSAgent : public CLLocationManagerDelegate, public std::enable_shared_from_this<KXUMSAgent> {
 public:
  // One stored event as the event store holds it: id, label and duration
  // value ("evd").
  struct EventRecord {
    std::string eventId;
    std::string label;
    double duration = 0;
    bool operator==(const EventRecord&) const = default;
  };
  // One search handed to a real-time upload.
  struct SearchRecord {
    std::string keyword;
    std::int64_t index = 0;
    bool operator==(const SearchRecord&) const = default;
  };
  // Hears the end of the launch upload: "first" or "daily", and its result.
  using LaunchUploadHandler = std::function<void(const std::string& series, const UMSResultObject& result)>;

  // Creates the agent on first use: a fresh installation (no "uid" in user
  // defaults) is marked, the page-name table "ViewControllerNames" read.
  static std::shared_ptr<KXUMSAgent> getInstance();
  // Drops the instance as a process end would; the next getInstance makes a
  // new one, as the next process start does.
  static void resetInstanceForTesting();
  ~KXUMSAgent() override;

  // startWithHttpRequestClient:firstEventId: / startWithHttpRequestClient:.
  // Starts the stores (crash capture included), logs the first event id on a
  // fresh installation, and runs the launch upload after one location fix
  // (at once when location services are off). Every upload goes through
  // `client`, which the agent keeps.
  void startWithHttpRequestClient(const std::shared_ptr<HttpRequestClient>& client, const std::string& firstEventId);
  void startWithHttpRequestClient(const std::shared_ptr<HttpRequestClient>& client);
  bool isStarted() const { return started_; }
  const std::string& firstEventId() const { return firstEventId_; }
  bool isFirst() const { return isFirst_; }
  // Whether the launch upload has finished (success or failure).
  bool canPostDaily() const { return canPostDaily_; }
  // The start of this process start's run, ms since 1970.
  std::int64_t startDate() const { return startDate_; }
  void setLaunchUploadHandler(LaunchUploadHandler handler) { launchUploadHandler_ = std::move(handler); }

  // logEvent:eventLabel:: an event with duration value 1.
  void logEvent(const std::string& eventId, const std::string& eventLabel);
  // logEvent:eventLabel:duTime:: an event with the caller's number (a
  // duration in ms, server seconds or a count, as the caller means it).
  void logEvent(const std::string& eventId, const std::string& eventLabel, std::int64_t duTime);
  // Logs an event (id and label the text) only for the result code -2.
  void logRequestIfFail(const std::string& eventId, std::int64_t resultCode);
  // Sends one event at once; stored in the batch (with a new time) when that
  // upload fails.
  void logRealTimeEvent(const std::string& eventId, const std::string& eventLabel);
  // Sends one search and one event at once; both stored when that fails.
  void logRealTimeSearch(const std::string& keyword, std::int32_t index, const std::string& eventId,
                         const std::string& eventLabel);
  void logSearch(const std::string& keyword, std::int32_t index);
  void logShare(const std::string& shareId, const std::string& shareKey);
  void logPaperId(std::int64_t paperId);
  // Page timing, for screens the page-name table names (others: nothing).
  void logPageStart(const std::string& className);
  // Ends the latest visit of the screen's page in this run and logs its
  // duration (ms) as an event named by the page.
  void logPageEnd(const std::string& className);
  // The app end: the current run ends now, then each screen's visit ends,
  // from index 0 (the top screen) down.
  void logPageArray(const std::vector<std::string>& classNames);
  // logException:: stores a "ce" error report.
  void logException(const Exception& exception);
  // The screen named in error reports ("null" until the first call).
  void setTopViewController(const std::string& className);
  std::string topViewController() const;
  // A non-empty id runs the user upload once the launch upload has finished.
  void logUserId(const std::string& userId);

  // The stored events, oldest first (reads the event store).
  std::vector<EventRecord> events() const;
  // The records handed to real-time uploads in this process, oldest first.
  const std::vector<EventRecord>& realTimeEvents() const { return realTimeEvents_; }
  const std::vector<SearchRecord>& realTimeSearches() const { return realTimeSearches_; }
  // The screen list of the last app end.
  const std::vector<std::string>& lastPageArray() const { return lastPageArray_; }

  // CLLocationManagerDelegate, main thread.
  void locationManagerDidChangeAuthorizationStatus(CLLocationManager& manager, std::int32_t status) override;
  void locationManagerDidFailWithError(CLLocationManager& manager, const std::string& error) override;
  void locationManagerDidUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) override;

 private:
  KXUMSAgent();
  void addObservers();
  void recordAppEnd();
  void postLaunchData(const std::optional<CLLocation>& location);
  void handleOpenDataResult(const std::string& series, const std::shared_ptr<UMSResultObject>& result);
  void postUserData();
  void postRealTime(const std::optional<std::pair<std::string, std::string>>& event,
                    const std::optional<std::pair<std::string, std::int32_t>>& search);

  bool isFirst_ = false;
  bool canPostDaily_ = false;
  bool started_ = false;
  std::int64_t startDate_ = 0;
  std::string firstEventId_;
  std::shared_ptr<HttpRequestClient> client_;
  std::shared_ptr<CLLocationManager> locationManager_;
  std::map<std::string, std::string> pageViewDic_;
  std::vector<ObserverToken> observers_;
  LaunchUploadHandler launchUploadHandler_;
  std::vector<EventRecord> realTimeEvents_;
  std::vector<SearchRecord> realTimeSearches_;
  std::vector<std::string> lastPageArray_;
};

}  // namespace kelvo
