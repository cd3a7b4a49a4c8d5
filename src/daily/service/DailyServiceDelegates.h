// The callers' side of the older daily facade: one protocol per operation,
// each told of success (code 0) or failure (any other code) of the requests
// it started, on the main thread. The push switch's protocol has a header of
// its own, which the application delegate includes alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "daily/service/SetDailySwitchStateDelegate.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class DailyComment;
class ServiceResultObject;

using DailyServiceResult = std::shared_ptr<ServiceResultObject>;
using DailyComments = std::vector<std::shared_ptr<DailyComment>>;

class GetDailyHomeDelegate {
 public:
  virtual ~GetDailyHomeDelegate() = default;
  // `days`: the day records (a list, possibly empty).
  virtual void didGetDailyHomeSuccess(const Value& days, std::int64_t offset, std::int64_t limit) = 0;
  virtual void didGetDailyHomeFail(const DailyServiceResult& result, std::int64_t offset, std::int64_t limit) = 0;
};

class GetDailyPraiseSpitDelegate {
 public:
  virtual ~GetDailyPraiseSpitDelegate() = default;
  virtual void didGetDailyPraiseSpitSuccess(std::int64_t dailyId, std::int64_t praiseNum, std::int64_t spitNum,
                                            bool isEnable, std::int64_t disableType, std::int64_t commentNum) = 0;
  virtual void didGetDailyPraiseSpitFail(const DailyServiceResult& result, std::int64_t dailyId) = 0;
};

class MakeDailyPraiseDelegate {
 public:
  virtual ~MakeDailyPraiseDelegate() = default;
  virtual void didMakeDailyPraiseSuccess(std::int64_t dailyId) = 0;
  virtual void didMakeDailyPraiseFail(const DailyServiceResult& result, std::int64_t dailyId) = 0;
};

class MakeDailySpitDelegate {
 public:
  virtual ~MakeDailySpitDelegate() = default;
  virtual void didMakeDailySpitSuccess(std::int64_t dailyId) = 0;
  virtual void didMakeDailySpitFail(const DailyServiceResult& result, std::int64_t dailyId) = 0;
};

class GetDailySwitchStateDelegate {
 public:
  virtual ~GetDailySwitchStateDelegate() = default;
  virtual void didGetDailySwitchStateSuccess(bool state) = 0;
  virtual void didGetDailySwitchStateFail(const DailyServiceResult& result) = 0;
};

class ProposeDailyCommentDelegate {
 public:
  virtual ~ProposeDailyCommentDelegate() = default;
  // The comment that was posted, with its id, author and "刚刚".
  virtual void didProposeDailyCommentSuccess(const std::shared_ptr<DailyComment>& comment) = 0;
  virtual void didProposeDailyCommentFail(const DailyServiceResult& result) = 0;
};

class GetDailyCommentsDelegate {
 public:
  virtual ~GetDailyCommentsDelegate() = default;
  virtual void didGetDailyCommentsSuccess(const DailyComments& comments, std::int64_t offset, std::int64_t limit) = 0;
  virtual void didGetDailyCommentsFail(const DailyServiceResult& result, std::int64_t offset, std::int64_t limit) = 0;
};

class PraiseDailyCommentDelegate {
 public:
  virtual ~PraiseDailyCommentDelegate() = default;
  // The comment praised, no longer praisable.
  virtual void didPraiseDailyCommentSuccess(const std::shared_ptr<DailyComment>& comment) = 0;
  virtual void didPraiseDailyCommentFail(const DailyServiceResult& result,
                                         const std::shared_ptr<DailyComment>& comment) = 0;
};

}  // namespace kelvo
