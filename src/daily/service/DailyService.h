// The older daily facade that the daily screens, the application delegate
// and the notification settings call: one start and cancel per operation
// and one delegate slot per operation (held weakly; a caller sets itself
// just before it starts). A reply goes to the delegate holding the slot
// when it arrives: code 0 calls its success operation, any other code its
// failure operation, and an empty slot hears nothing. Process-wide
// singleton (getInstance), the delegate of DailyServiceNetImpl; main thread.
//
// Several screens may share a slot: each request remembers the delegate
// that held its slot when it started, so that a caller going away cancels
// only its own requests and clears the slot only while it still holds it
// (the holder forms).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "daily/service/DailyServiceNetImplDelegate.h"
#include "daily/service/DelegateSlot.h"

namespace kelvo {

class DailyServiceNetImpl;

class DailyService : public DailyServiceNetImplDelegate, public std::enable_shared_from_this<DailyService> {
 public:
  // One delegate slot, not retained (see DelegateSlot).
  template <typename Delegate>
  using Slot = DelegateSlot<Delegate>;

  // Created on first use, becoming the network side's delegate.
  static std::shared_ptr<DailyService> getInstance();

  // Day records from day `offset`, `limit` days.
  void startGetDailyHome(std::int64_t offset, std::int64_t limit);
  void cancelGetDailyHome();
  void startGetDailyPraiseSpit(std::int64_t dailyId);
  void cancelGetDailyPraiseSpit();
  void startMakeDailyPraise(std::int64_t dailyId);
  void cancelMakeDailyPraise();
  void startMakeDailySpit(std::int64_t dailyId);
  void cancelMakeDailySpit();
  void startGetDailySwitchState();
  void cancelGetDailySwitchState();
  // POSTs "iosToken" and "dailyPaper" (1 on, 0 off); the state sent is
  // told back either way.
  void startSetDailySwitchState(bool state, const std::string& token);
  void cancelSetDailySwitchState();
  // On success the comment carries its new id, the signed-in user as its
  // author and the time text "刚刚".
  void startProposeDailyComment(const std::shared_ptr<DailyComment>& comment);
  void cancelProposeDailyComment();
  void startGetDailyComments(std::int64_t dailyId, std::int64_t offset, std::int64_t limit);
  void cancelGetDailyComments();
  // On success the comment can no longer be praised; its count is the
  // caller's to raise.
  void startPraiseDailyComment(const std::shared_ptr<DailyComment>& comment);
  void cancelPraiseDailyComment();

  // The holder forms: each stops only the running requests of its kind that
  // started while `holder` held the slot.
  void cancelGetDailyHome(const GetDailyHomeDelegate* holder);
  void cancelGetDailyPraiseSpit(const GetDailyPraiseSpitDelegate* holder);
  void cancelMakeDailyPraise(const MakeDailyPraiseDelegate* holder);
  void cancelMakeDailySpit(const MakeDailySpitDelegate* holder);
  void cancelGetDailySwitchState(const GetDailySwitchStateDelegate* holder);
  void cancelSetDailySwitchState(const SetDailySwitchStateDelegate* holder);
  void cancelProposeDailyComment(const ProposeDailyCommentDelegate* holder);
  void cancelGetDailyComments(const GetDailyCommentsDelegate* holder);
  void cancelPraiseDailyComment(const PraiseDailyCommentDelegate* holder);

  // The slots, in the order of the operations above.
  void setGetDailyHomeDelegate(const std::shared_ptr<GetDailyHomeDelegate>& d) { getDailyHome_.set(d); }
  std::shared_ptr<GetDailyHomeDelegate> getDailyHomeDelegate() const { return getDailyHome_.get(); }
  void clearGetDailyHomeDelegate(const GetDailyHomeDelegate* holder) { getDailyHome_.clear(holder); }
  void setGetDailyPraiseSpitDelegate(const std::shared_ptr<GetDailyPraiseSpitDelegate>& d) { praiseSpit_.set(d); }
  std::shared_ptr<GetDailyPraiseSpitDelegate> getDailyPraiseSpitDelegate() const { return praiseSpit_.get(); }
  void clearGetDailyPraiseSpitDelegate(const GetDailyPraiseSpitDelegate* holder) { praiseSpit_.clear(holder); }
  void setMakeDailyPraiseDelegate(const std::shared_ptr<MakeDailyPraiseDelegate>& d) { makePraise_.set(d); }
  std::shared_ptr<MakeDailyPraiseDelegate> makeDailyPraiseDelegate() const { return makePraise_.get(); }
  void clearMakeDailyPraiseDelegate(const MakeDailyPraiseDelegate* holder) { makePraise_.clear(holder); }
  void setMakeDailySpitDelegate(const std::shared_ptr<MakeDailySpitDelegate>& d) { makeSpit_.set(d); }
  std::shared_ptr<MakeDailySpitDelegate> makeDailySpitDelegate() const { return makeSpit_.get(); }
  void clearMakeDailySpitDelegate(const MakeDailySpitDelegate* holder) { makeSpit_.clear(holder); }
  void setGetDailySwitchStateDelegate(const std::shared_ptr<GetDailySwitchStateDelegate>& d) { getSwitch_.set(d); }
  std::shared_ptr<GetDailySwitchStateDelegate> getDailySwitchStateDelegate() const { return getSwitch_.get(); }
  void clearGetDailySwitchStateDelegate(const GetDailySwitchStateDelegate* holder) { getSwitch_.clear(holder); }
  void setSetDailySwitchStateDelegate(const std::shared_ptr<SetDailySwitchStateDelegate>& d) { setSwitch_.set(d); }
  std::shared_ptr<SetDailySwitchStateDelegate> setDailySwitchStateDelegate() const { return setSwitch_.get(); }
  void clearSetDailySwitchStateDelegate(const SetDailySwitchStateDelegate* holder) { setSwitch_.clear(holder); }
  void setProposeDailyCommentDelegate(const std::shared_ptr<ProposeDailyCommentDelegate>& d) { propose_.set(d); }
  std::shared_ptr<ProposeDailyCommentDelegate> proposeDailyCommentDelegate() const { return propose_.get(); }
  void clearProposeDailyCommentDelegate(const ProposeDailyCommentDelegate* holder) { propose_.clear(holder); }
  void setGetDailyCommentsDelegate(const std::shared_ptr<GetDailyCommentsDelegate>& d) { getComments_.set(d); }
  std::shared_ptr<GetDailyCommentsDelegate> getDailyCommentsDelegate() const { return getComments_.get(); }
  void clearGetDailyCommentsDelegate(const GetDailyCommentsDelegate* holder) { getComments_.clear(holder); }
  void setPraiseDailyCommentDelegate(const std::shared_ptr<PraiseDailyCommentDelegate>& d) { praiseComment_.set(d); }
  std::shared_ptr<PraiseDailyCommentDelegate> praiseDailyCommentDelegate() const { return praiseComment_.get(); }
  void clearPraiseDailyCommentDelegate(const PraiseDailyCommentDelegate* holder) { praiseComment_.clear(holder); }

  // ---- DailyServiceNetImplDelegate: the routing ----
  void resultOfGetDailyHome(const DailyServiceResult& result, const Value* days, std::int64_t offset,
                            std::int64_t limit) override;
  void resultOfGetPraiseSpit(const DailyServiceResult& result, std::int64_t dailyId, std::int64_t praiseNum,
                             std::int64_t spitNum, bool isEnable, std::int64_t disableType,
                             std::int64_t commentNum) override;
  void resultOfMakePraise(const DailyServiceResult& result, std::int64_t dailyId) override;
  void resultOfMakeSpit(const DailyServiceResult& result, std::int64_t dailyId) override;
  void resultOfGetDailySwitchState(const DailyServiceResult& result, bool state) override;
  void resultOfSetDailySwitchState(const DailyServiceResult& result, bool state) override;
  void resultOfProposeDailyComment(const DailyServiceResult& result,
                                   const std::shared_ptr<DailyComment>& comment) override;
  void resultOfGetDailyComments(const DailyServiceResult& result, const DailyComments& comments,
                                std::int64_t offset, std::int64_t limit) override;
  void resultOfPraiseDailyComment(const DailyServiceResult& result,
                                  const std::shared_ptr<DailyComment>& comment) override;

 private:
  DailyService();

  std::shared_ptr<DailyServiceNetImpl> netImpl_;
  Slot<GetDailyHomeDelegate> getDailyHome_;
  Slot<GetDailyPraiseSpitDelegate> praiseSpit_;
  Slot<MakeDailyPraiseDelegate> makePraise_;
  Slot<MakeDailySpitDelegate> makeSpit_;
  Slot<GetDailySwitchStateDelegate> getSwitch_;
  Slot<SetDailySwitchStateDelegate> setSwitch_;
  Slot<ProposeDailyCommentDelegate> propose_;
  Slot<GetDailyCommentsDelegate> getComments_;
  Slot<PraiseDailyCommentDelegate> praiseComment_;
};

}  // namespace kelvo
