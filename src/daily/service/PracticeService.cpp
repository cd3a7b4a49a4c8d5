#include "daily/service/PracticeService.h"

#include "daily/service/PracticeServiceNetImpl.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {

std::shared_ptr<PracticeService> PracticeService::getInstance() {
  static const std::shared_ptr<PracticeService> instance = [] {
    std::shared_ptr<PracticeService> made(new PracticeService());
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

PracticeService::PracticeService() : netImpl_(PracticeServiceNetImpl::getInstance()) {}

void PracticeService::startGetDailyPractice(std::int64_t number, std::int64_t type, std::int64_t grade) {
  if (type > 2) {
    netImpl_->startGetHighLevelPractice(number, grade, getPractice_.holder());
  } else {
    netImpl_->startGetLowLevelPractice(number, type, 0, getPractice_.holder());
  }
}

void PracticeService::cancelGetDailyPractice() {
  netImpl_->cancelGetHighLevelPractice();
  netImpl_->cancelGetLowLevelPractice();
}

void PracticeService::cancelGetDailyPractice(const GetPracticeDelegate* holder) {
  netImpl_->cancelFor(PracticeServiceNetImpl::kHighLevelKey, holder);
  netImpl_->cancelFor(PracticeServiceNetImpl::kLowLevelKey, holder);
}

void PracticeService::startAddScore() { netImpl_->startAddScore(addScore_.holder()); }
void PracticeService::cancelAddScore() { netImpl_->cancelAddScore(); }
void PracticeService::cancelAddScore(const AddScoreDelegate* holder) {
  netImpl_->cancelFor(PracticeServiceNetImpl::kAddScoreKey, holder);
}

void PracticeService::routeQuestion(const PracticeServiceResult& result, const std::shared_ptr<Practice>& practice) {
  const auto delegate = getPractice_.get();
  if (!delegate) return;
  if (result && result->code == 0) {
    delegate->didGetDailyPracticeSuccess(practice);
  } else {
    delegate->didGetDailyPracticeFail(result);
  }
}

void PracticeService::resultOfGetLowLevelPractice(const PracticeServiceResult& result,
                                                  const std::shared_ptr<Practice>& practice) {
  routeQuestion(result, practice);
}

void PracticeService::resultOfGetHighLevelPractice(const PracticeServiceResult& result,
                                                   const std::shared_ptr<Practice>& practice) {
  routeQuestion(result, practice);
}

void PracticeService::resultOfAddScore(const PracticeServiceResult& result) {
  const auto delegate = addScore_.get();
  if (!delegate) return;
  if (result && result->code == 0) {
    delegate->didAddScoreSuccess();
  } else {
    delegate->didAddScoreFail(result);
  }
}

}  // namespace kelvo
