/*
 * Adapts the network side's result callbacks to one delegate slot per operation. Each start
 * forwards to DailyServiceNetImpl along with the slot's current holder, so the request is tagged
 * with who asked. The holder cancels pass an operation key and that pointer to cancelFor. Results
 * come back through the resultOf methods. These adjust the comment model on success where needed,
 * then route through one helper to whoever holds the slot when the reply arrives.
 */
#include "daily/service/DailyService.h"

#include "account/session/UserCenter.h"
#include "daily/model/DailyComment.h"
#include "daily/service/DailyServiceNetImpl.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// A null result counts as failure, so a missing result object reaches the failure operation and is
// never dereferenced.
bool succeeded(const DailyServiceResult& result) { return result && result->code == 0; }

// Code 0 calls the slot's success operation, any other code its failure
// operation; an empty slot hears nothing.
template <typename Delegate, typename Success, typename Failure>
void route(const DailyService::Slot<Delegate>& slot, const DailyServiceResult& result, Success success,
           Failure failure) {
  // The slot is read once into a strong reference, which keeps the delegate alive for the call. An
  // empty slot returns before either operation runs.
  const auto delegate = slot.get();
  if (!delegate) return;
  // For example, code 0 calls success, while code 3 or a null result calls failure.
  if (succeeded(result)) {
    success(*delegate);
  } else {
    failure(*delegate);
  }
}

}  // namespace

std::shared_ptr<DailyService> DailyService::getInstance() {
  // A function-local static builds the instance only once. Because the constructor is private, the
  // raw new goes straight into a shared_ptr.
  static const std::shared_ptr<DailyService> instance = [] {
    std::shared_ptr<DailyService> made(new DailyService());
    // The net side's delegate is set here, after the shared_ptr owns the object. This cannot
    // happen in the constructor, where no owning pointer exists yet.
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

// The network side is fetched as its own shared instance.
DailyService::DailyService() : netImpl_(DailyServiceNetImpl::getInstance()) {}

void DailyService::startGetDailyHome(std::int64_t offset, std::int64_t limit) {
  // holder() tags the request with whoever holds the slot now, so a later holder cancel can pick
  // it out.
  netImpl_->startGetDailyHome(offset, limit, getDailyHome_.holder());
}
// The plain cancels pass no holder, unlike the holder forms further down.
void DailyService::cancelGetDailyHome() { netImpl_->cancelGetDailyHome(); }
void DailyService::startGetDailyPraiseSpit(std::int64_t dailyId) {
  netImpl_->startGetDailyPraiseSpit(dailyId, praiseSpit_.holder());
}
void DailyService::cancelGetDailyPraiseSpit() { netImpl_->cancelGetDailyPraiseSpit(); }
void DailyService::startMakeDailyPraise(std::int64_t dailyId) {
  netImpl_->startMakeDailyPraise(dailyId, makePraise_.holder());
}
void DailyService::cancelMakeDailyPraise() { netImpl_->cancelMakeDailyPraise(); }
void DailyService::startMakeDailySpit(std::int64_t dailyId) {
  netImpl_->startMakeDailySpit(dailyId, makeSpit_.holder());
}
void DailyService::cancelMakeDailySpit() { netImpl_->cancelMakeDailySpit(); }
void DailyService::startGetDailySwitchState() { netImpl_->startGetDailySwitchState(getSwitch_.holder()); }
void DailyService::cancelGetDailySwitchState() { netImpl_->cancelGetDailySwitchState(); }
void DailyService::startSetDailySwitchState(bool state, const std::string& token) {
  netImpl_->startSetDailySwitchState(state, token, setSwitch_.holder());
}
void DailyService::cancelSetDailySwitchState() { netImpl_->cancelSetDailySwitchState(); }
void DailyService::startProposeDailyComment(const std::shared_ptr<DailyComment>& comment) {
  netImpl_->startProposeDailyComment(comment, propose_.holder());
}
void DailyService::cancelProposeDailyComment() { netImpl_->cancelProposeDailyComment(); }
void DailyService::startGetDailyComments(std::int64_t dailyId, std::int64_t offset, std::int64_t limit) {
  netImpl_->startGetDailyComments(dailyId, offset, limit, getComments_.holder());
}
void DailyService::cancelGetDailyComments() { netImpl_->cancelGetDailyComments(); }
void DailyService::startPraiseDailyComment(const std::shared_ptr<DailyComment>& comment) {
  netImpl_->startPraiseDailyComment(comment, praiseComment_.holder());
}
void DailyService::cancelPraiseDailyComment() { netImpl_->cancelPraiseDailyComment(); }

void DailyService::cancelGetDailyHome(const GetDailyHomeDelegate* holder) {
  // Each holder form pairs its operation's key with the pointer it was given.
  netImpl_->cancelFor(DailyServiceNetImpl::kGetDailyHomeKey, holder);
}
void DailyService::cancelGetDailyPraiseSpit(const GetDailyPraiseSpitDelegate* holder) {
  netImpl_->cancelFor(DailyServiceNetImpl::kGetPraiseSpitKey, holder);
}
void DailyService::cancelMakeDailyPraise(const MakeDailyPraiseDelegate* holder) {
  netImpl_->cancelFor(DailyServiceNetImpl::kMakePraiseKey, holder);
}
void DailyService::cancelMakeDailySpit(const MakeDailySpitDelegate* holder) {
  netImpl_->cancelFor(DailyServiceNetImpl::kMakeSpitKey, holder);
}
void DailyService::cancelGetDailySwitchState(const GetDailySwitchStateDelegate* holder) {
  netImpl_->cancelFor(DailyServiceNetImpl::kGetSwitchKey, holder);
}
void DailyService::cancelSetDailySwitchState(const SetDailySwitchStateDelegate* holder) {
  netImpl_->cancelFor(DailyServiceNetImpl::kSetSwitchKey, holder);
}
void DailyService::cancelProposeDailyComment(const ProposeDailyCommentDelegate* holder) {
  netImpl_->cancelFor(DailyServiceNetImpl::kProposeCommentKey, holder);
}
void DailyService::cancelGetDailyComments(const GetDailyCommentsDelegate* holder) {
  netImpl_->cancelFor(DailyServiceNetImpl::kGetCommentsKey, holder);
}
void DailyService::cancelPraiseDailyComment(const PraiseDailyCommentDelegate* holder) {
  netImpl_->cancelFor(DailyServiceNetImpl::kPraiseCommentKey, holder);
}

void DailyService::resultOfGetDailyHome(const DailyServiceResult& result, const Value* days, std::int64_t offset,
                                        std::int64_t limit) {
  route(
      getDailyHome_, result,
      [&](GetDailyHomeDelegate& d) { d.didGetDailyHomeSuccess(days ? *days : Value::array(), offset, limit); },
      [&](GetDailyHomeDelegate& d) { d.didGetDailyHomeFail(result, offset, limit); });
}

void DailyService::resultOfGetPraiseSpit(const DailyServiceResult& result, std::int64_t dailyId,
                                         std::int64_t praiseNum, std::int64_t spitNum, bool isEnable,
                                         std::int64_t disableType, std::int64_t commentNum) {
  route(
      praiseSpit_, result,
      [&](GetDailyPraiseSpitDelegate& d) {
        // Success forwards all counts and flags, while failure passes only the result and the
        // article id.
        d.didGetDailyPraiseSpitSuccess(dailyId, praiseNum, spitNum, isEnable, disableType, commentNum);
      },
      [&](GetDailyPraiseSpitDelegate& d) { d.didGetDailyPraiseSpitFail(result, dailyId); });
}

void DailyService::resultOfMakePraise(const DailyServiceResult& result, std::int64_t dailyId) {
  route(
      makePraise_, result, [&](MakeDailyPraiseDelegate& d) { d.didMakeDailyPraiseSuccess(dailyId); },
      [&](MakeDailyPraiseDelegate& d) { d.didMakeDailyPraiseFail(result, dailyId); });
}

void DailyService::resultOfMakeSpit(const DailyServiceResult& result, std::int64_t dailyId) {
  route(
      makeSpit_, result, [&](MakeDailySpitDelegate& d) { d.didMakeDailySpitSuccess(dailyId); },
      [&](MakeDailySpitDelegate& d) { d.didMakeDailySpitFail(result, dailyId); });
}

void DailyService::resultOfGetDailySwitchState(const DailyServiceResult& result, bool state) {
  route(
      getSwitch_, result, [&](GetDailySwitchStateDelegate& d) { d.didGetDailySwitchStateSuccess(state); },
      [&](GetDailySwitchStateDelegate& d) { d.didGetDailySwitchStateFail(result); });
}

void DailyService::resultOfSetDailySwitchState(const DailyServiceResult& result, bool state) {
  // Both outcomes carry the requested state, so a failing caller knows which setting did not
  // apply.
  route(
      setSwitch_, result, [&](SetDailySwitchStateDelegate& d) { d.didSetDailySwitchStateSuccess(state); },
      [&](SetDailySwitchStateDelegate& d) { d.didSetDailySwitchStateFail(result, state); });
}

void DailyService::resultOfProposeDailyComment(const DailyServiceResult& result,
                                               const std::shared_ptr<DailyComment>& comment) {
  // The comment is stamped before routing, so its author and the "just now" time text are set even
  // when the slot is empty.
  if (succeeded(result) && comment) {
    comment->user = UserCenter::myUserCenter()->myUser();
    comment->timeString = DailyComment::kJustNow;
  }
  route(
      propose_, result, [&](ProposeDailyCommentDelegate& d) { d.didProposeDailyCommentSuccess(comment); },
      [&](ProposeDailyCommentDelegate& d) { d.didProposeDailyCommentFail(result); });
}

void DailyService::resultOfGetDailyComments(const DailyServiceResult& result, const DailyComments& comments,
                                            std::int64_t offset, std::int64_t limit) {
  // The offset and limit travel back on both paths, so a delegate can match a reply to the page it
  // asked for.
  route(
      getComments_, result,
      [&](GetDailyCommentsDelegate& d) { d.didGetDailyCommentsSuccess(comments, offset, limit); },
      [&](GetDailyCommentsDelegate& d) { d.didGetDailyCommentsFail(result, offset, limit); });
}

void DailyService::resultOfPraiseDailyComment(const DailyServiceResult& result,
                                              const std::shared_ptr<DailyComment>& comment) {
  // On success, praise is disabled on the shared comment before routing. The praise count is not
  // changed here.
  if (succeeded(result) && comment) comment->praiseEnabled = false;
  route(
      praiseComment_, result, [&](PraiseDailyCommentDelegate& d) { d.didPraiseDailyCommentSuccess(comment); },
      [&](PraiseDailyCommentDelegate& d) { d.didPraiseDailyCommentFail(result, comment); });
}

}  // namespace kelvo
