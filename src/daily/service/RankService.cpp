/*
 * Routes leaderboard replies from the network singleton to whichever receiver holds the slot when
 * each reply arrives. The slot holder at start time is passed down, so a per-holder cancel can
 * find those requests.
 */
#include "daily/service/RankService.h"

#include "foundation/service/ServiceResultObject.h"

namespace kelvo {

std::shared_ptr<RankService> RankService::getInstance() {
  static const std::shared_ptr<RankService> instance = [] {
    std::shared_ptr<RankService> made(new RankService());
    // The delegate is set only after the shared_ptr exists, because the net side keeps a weak
    // reference.
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

RankService::RankService() : netImpl_(RankServiceNetImpl::getInstance()) {}

void RankService::startGetRankingData(std::int64_t listId, std::int64_t rankType, std::int64_t dateType) {
  // The current slot holder is attached to the request; cancelGetRankingData(holder) matches on it
  // later.
  netImpl_->startGetRankingData(listId, rankType, dateType, receiver_.holder());
}

void RankService::cancelGetRankingData() { netImpl_->cancelGetRankingData(); }

void RankService::cancelGetRankingData(const GetRankingDataDelegate* holder) {
  netImpl_->cancelGetRankingData(static_cast<const void*>(holder));
}

void RankService::resultOfGetRankingData(const std::shared_ptr<ServiceResultObject>& result, const RankUsers& users,
                                         std::int64_t rankType, std::int64_t dateType, std::int64_t userPosition) {
  // The slot is read at reply time, not start time, so a receiver set after the start still hears
  // the reply.
  const auto delegate = receiver_.get();
  if (!delegate) return;
  // Only code 0 is a success here, though a result object counts 1 as one.
  if (result && result->code == 0) {
    delegate->didGetRankingDataSuccess(users, rankType, dateType, userPosition);
  } else {
    // A null result also takes the failure path.
    delegate->didGetRankingDataFail(result, rankType, dateType);
  }
}

}  // namespace kelvo
