// How the network side of the older daily service reports each reply: once
// per request not cancelled, with the result read from the reply (code 0
// success) and the values the reply gave or the request echoed. The
// DailyService facade is the one implementation. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "daily/service/DailyServiceDelegates.h"

namespace kelvo {

class DailyServiceNetImplDelegate {
 public:
  virtual ~DailyServiceNetImplDelegate() = default;
  // `days`: null when the reply did not parse; else the day records.
  virtual void resultOfGetDailyHome(const DailyServiceResult& result, const Value* days, std::int64_t offset,
                                    std::int64_t limit) = 0;
  virtual void resultOfGetPraiseSpit(const DailyServiceResult& result, std::int64_t dailyId, std::int64_t praiseNum,
                                     std::int64_t spitNum, bool isEnable, std::int64_t disableType,
                                     std::int64_t commentNum) = 0;
  virtual void resultOfMakePraise(const DailyServiceResult& result, std::int64_t dailyId) = 0;
  virtual void resultOfMakeSpit(const DailyServiceResult& result, std::int64_t dailyId) = 0;
  virtual void resultOfGetDailySwitchState(const DailyServiceResult& result, bool state) = 0;
  virtual void resultOfSetDailySwitchState(const DailyServiceResult& result, bool state) = 0;
  virtual void resultOfProposeDailyComment(const DailyServiceResult& result,
                                           const std::shared_ptr<DailyComment>& comment) = 0;
  virtual void resultOfGetDailyComments(const DailyServiceResult& result, const DailyComments& comments,
                                        std::int64_t offset, std::int64_t limit) = 0;
  virtual void resultOfPraiseDailyComment(const DailyServiceResult& result,
                                          const std::shared_ptr<DailyComment>& comment) = 0;
};

}  // namespace kelvo
