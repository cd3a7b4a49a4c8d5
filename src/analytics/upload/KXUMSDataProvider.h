// Assembles the four statistics payloads (first, daily, normal, real-time)
// from the record stores, and passes the start, the clearing and the app end
// on to them. One process-wide instance (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Value.h"

namespace kelvo {

class KXUMSDataProvider {
 public:
  static std::shared_ptr<KXUMSDataProvider> getInstance();

  // Nine keys: "ex", "ev", "sc", "share", "pr" (finished runs), "dt" "data",
  // "uid", "net", "data" (daily papers).
  Value getNormalPostData();
  // "pr", "dt" "first", "first" (the client record of "pr"[0]), "net".
  Value getFirstPostData();
  // "pr" (one fresh run), "uid", "dt" "daily", "net".
  Value getEveryPostData();
  // The normal payload's keys with only the given event and search records
  // ("pr" the finished runs; the other arrays empty).
  Value getRealTimePostData(const std::optional<Value>& event, const std::optional<Value>& search);

  // createNewData:: starts the stores: common, event, error (crash capture
  // included), search, page (a run for `startTime`, ms), share.
  void createNewData(std::int64_t startTime);
  // cleanPostData: removes what the last normal payload held from the
  // error, page, share, search, event and common stores.
  void cleanPostData();
  // recordAppEnd:: the current run ends at `time` (ms).
  void recordAppEnd(std::int64_t time);

 private:
  KXUMSDataProvider() = default;
};

}  // namespace kelvo
