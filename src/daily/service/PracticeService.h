// The older practice facade the practice screen talks to: one start and
// cancel per operation and one delegate slot per operation (held weakly; a
// caller sets itself just before it starts). A reply goes to the delegate
// holding the slot when it arrives: code 0 calls its success operation, any
// other code its failure operation, and an empty slot hears nothing.
// Process-wide singleton (getInstance), the delegate of
// PracticeServiceNetImpl; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "daily/service/DelegateSlot.h"
#include "daily/service/PracticeServiceDelegates.h"

namespace kelvo {

class PracticeServiceNetImpl;

class PracticeService : public PracticeServiceNetImplDelegate {
 public:
  static std::shared_ptr<PracticeService> getInstance();

  // Level above 2: the high-level question with the day number and grade;
  // otherwise the low-level one with the day number, the level and grade 0.
  void startGetDailyPractice(std::int64_t number, std::int64_t type, std::int64_t grade);
  // Stops the high-level and then the low-level request.
  void cancelGetDailyPractice();
  void startAddScore();
  void cancelAddScore();
  // The holder forms: stop only the requests started while `holder` held
  // the slot.
  void cancelGetDailyPractice(const GetPracticeDelegate* holder);
  void cancelAddScore(const AddScoreDelegate* holder);

  void setGetPracticeDelegate(const std::shared_ptr<GetPracticeDelegate>& d) { getPractice_.set(d); }
  std::shared_ptr<GetPracticeDelegate> getPracticeDelegate() const { return getPractice_.get(); }
  void clearGetPracticeDelegate(const GetPracticeDelegate* holder) { getPractice_.clear(holder); }
  void setAddScoreDelegate(const std::shared_ptr<AddScoreDelegate>& d) { addScore_.set(d); }
  std::shared_ptr<AddScoreDelegate> addScoreDelegate() const { return addScore_.get(); }
  void clearAddScoreDelegate(const AddScoreDelegate* holder) { addScore_.clear(holder); }

  // ---- PracticeServiceNetImplDelegate ----
  void resultOfGetLowLevelPractice(const PracticeServiceResult& result,
                                   const std::shared_ptr<Practice>& practice) override;
  void resultOfGetHighLevelPractice(const PracticeServiceResult& result,
                                    const std::shared_ptr<Practice>& practice) override;
  void resultOfAddScore(const PracticeServiceResult& result) override;

 private:
  PracticeService();
  void routeQuestion(const PracticeServiceResult& result, const std::shared_ptr<Practice>& practice);

  std::shared_ptr<PracticeServiceNetImpl> netImpl_;
  DelegateSlot<GetPracticeDelegate> getPractice_;
  DelegateSlot<AddScoreDelegate> addScore_;
};

}  // namespace kelvo
