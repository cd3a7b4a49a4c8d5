// The page store "pr": one run record per process start of the app, each
// with its client record and its page visits. The current run is the record
// whose "s" is the store's start date. Page starts are written on the store
// queue; the other operations wait for it. One process-wide instance
// (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/store/UMSDataService.h"

namespace kelvo {

class PageViewService : public UMSDataService {
 public:
  // A location fix: degrees.
  struct Location {
    double latitude = 0;
    double longitude = 0;
  };

  static std::shared_ptr<PageViewService> getInstance();

  // initPageViewArray:: `startTime` (ms) becomes the store's start date and
  // a run record for it is appended.
  void initPageViewArray(std::int64_t startTime);
  std::int64_t startDate() const { return startDate_; }
  // appEnd:: the last record ends at `time` (ms); its "du" is set only when
  // it is the current run. Nothing with no record.
  void appEnd(std::int64_t time);
  // pageViewStart:: a visit of `pageName` starting now, in the current run
  // (a run record for the start date is added when the last is another run).
  void pageViewStart(const std::string& pageName);
  // pageViewEnd:: closes the latest visit of `pageName` in the current run
  // and returns its duration (ms); nullopt (nothing logged) when the run has
  // no such visit or the last record is another run (which then gets a new
  // current run holding an open visit, as a start would).
  std::optional<std::int64_t> pageViewEnd(const std::string& pageName);
  // updateLocationInfo:: stores "lo" and "la" ("%f") in user defaults and in
  // the last run's client record. Nothing without a location.
  void updateLocationInfo(const std::optional<Location>& location);
  // The finished runs for the first, normal and real-time payloads: with one
  // record, that one; with more, those before the first current run (all
  // when there is none); a fresh run record when that leaves none.
  Value getPostData();
  // For the daily payload: one fresh run record, never the stored ones.
  Value getEveryPostData();
  // Keeps only the current run (the last record that is one); a single
  // record stays; an empty store gets a run for the start date.
  void cleanData() override;

  // A run record starting and ending at `time`, with a new client record and
  // no visits.
  static Value newRunRecord(std::int64_t time);

 private:
  PageViewService() : UMSDataService("pr") {}
  bool isCurrentRun(const Value& record) const;

  std::int64_t startDate_ = 0;
};

}  // namespace kelvo
