// The leaderboard facade of the older request style: one list request at a
// time per caller, one receiver slot (held weakly; a screen sets itself
// just before it starts). A reply goes to the receiver holding the slot
// when it arrives: code 0 to its success operation, any other code
// (1 included) to its failure operation; an empty slot hears nothing.
// Each reply names its rank and date type, so that replies of several
// lists in flight are told apart by those, not by order. Process-wide
// singleton (getInstance), the delegate of RankServiceNetImpl; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "daily/service/DailyService.h"
#include "daily/service/RankServiceNetImpl.h"

namespace kelvo {

class GetRankingDataDelegate {
 public:
  virtual ~GetRankingDataDelegate() = default;
  virtual void didGetRankingDataSuccess(const RankUsers& users, std::int64_t rankType, std::int64_t dateType,
                                        std::int64_t userPosition) = 0;
  virtual void didGetRankingDataFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t rankType,
                                     std::int64_t dateType) = 0;
};

class RankService : public RankServiceNetImplDelegate, public std::enable_shared_from_this<RankService> {
 public:
  static std::shared_ptr<RankService> getInstance();

  void startGetRankingData(std::int64_t listId, std::int64_t rankType, std::int64_t dateType);
  // Stops every pending list request.
  void cancelGetRankingData();
  // Stops only the list requests started while `holder` held the slot.
  void cancelGetRankingData(const GetRankingDataDelegate* holder);

  void setGetRankingDataDelegate(const std::shared_ptr<GetRankingDataDelegate>& d) { receiver_.set(d); }
  std::shared_ptr<GetRankingDataDelegate> getRankingDataDelegate() const { return receiver_.get(); }
  // Empties the slot only while `holder` holds it.
  void clearGetRankingDataDelegate(const GetRankingDataDelegate* holder) { receiver_.clear(holder); }

  // RankServiceNetImplDelegate: the routing.
  void resultOfGetRankingData(const std::shared_ptr<ServiceResultObject>& result, const RankUsers& users,
                              std::int64_t rankType, std::int64_t dateType, std::int64_t userPosition) override;

 private:
  RankService();

  std::shared_ptr<RankServiceNetImpl> netImpl_;
  DailyService::Slot<GetRankingDataDelegate> receiver_;
};

}  // namespace kelvo
