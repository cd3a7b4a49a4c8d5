// The network side of the leaderboard lists: asks "mobile/qatop.json" for
// the first 100 entries of one list through the older request manager
// under the key "ra$grd", hears the reply as the notification of that key
// (from creation on), reads the entries and reports once per request not
// cancelled to its delegate (the RankService facade). Each request carries
// its rank and date type, echoed with the reply, so that several lists may
// be in flight at once. Process-wide singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "qa/legacy/LegacyRequests.h"

namespace kelvo {

class ServiceResultObject;
class User;

using RankUsers = std::vector<std::shared_ptr<User>>;

class RankServiceNetImplDelegate {
 public:
  virtual ~RankServiceNetImplDelegate() = default;
  // `users` is empty whenever the result is a failure; `userPosition` is the
  // server's own place (0 when it gave none).
  virtual void resultOfGetRankingData(const std::shared_ptr<ServiceResultObject>& result, const RankUsers& users,
                                      std::int64_t rankType, std::int64_t dateType, std::int64_t userPosition) = 0;
};

class RankServiceNetImpl {
 public:
  static constexpr const char* kGetRankingKey = "ra$grd";
  static constexpr const char* kRankingPath = "mobile/qatop.json";
  static constexpr std::int64_t kRankingLimit = 100;

  static std::shared_ptr<RankServiceNetImpl> getInstance();
  ~RankServiceNetImpl();
  RankServiceNetImpl(const RankServiceNetImpl&) = delete;
  RankServiceNetImpl& operator=(const RankServiceNetImpl&) = delete;

  // Not retained.
  void setDelegate(const std::shared_ptr<RankServiceNetImplDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<RankServiceNetImplDelegate> delegate() const { return delegate_.lock(); }

  // `listId` is the server's "topId"; the types travel with the request.
  // `holder` is the caller it is sent for (an address, null for nobody).
  void startGetRankingData(std::int64_t listId, std::int64_t rankType, std::int64_t dateType,
                           const void* holder = nullptr);
  // Stops every pending list request; nothing is reported for them.
  void cancelGetRankingData();
  // Stops only the pending list requests sent for `holder`.
  void cancelGetRankingData(const void* holder);

  // The reply handler: reports to the delegate exactly once.
  void handleGetRankingData(const Notification& notification);

 private:
  RankServiceNetImpl();

  LegacyRequests requests_;
  std::weak_ptr<RankServiceNetImplDelegate> delegate_;
  ObserverToken token_{};
};

}  // namespace kelvo
