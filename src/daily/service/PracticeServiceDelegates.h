// The delegates of the practice facade and of its network side. Each is
// held weakly by the object that calls it; calls arrive on the main thread.
#pragma once

#include <memory>

namespace kelvo {

class Practice;
class ServiceResultObject;

using PracticeServiceResult = std::shared_ptr<ServiceResultObject>;

// Who receives the question of a level.
class GetPracticeDelegate {
 public:
  virtual ~GetPracticeDelegate() = default;
  virtual void didGetDailyPracticeSuccess(const std::shared_ptr<Practice>& practice) { (void)practice; }
  virtual void didGetDailyPracticeFail(const PracticeServiceResult& result) { (void)result; }
};

// Who receives the outcome of reporting a right answer.
class AddScoreDelegate {
 public:
  virtual ~AddScoreDelegate() = default;
  virtual void didAddScoreSuccess() = 0;
  virtual void didAddScoreFail(const PracticeServiceResult& result) = 0;
};

// The facade, hearing every reply of the network side once.
class PracticeServiceNetImplDelegate {
 public:
  virtual ~PracticeServiceNetImplDelegate() = default;
  virtual void resultOfGetLowLevelPractice(const PracticeServiceResult& result,
                                           const std::shared_ptr<Practice>& practice) = 0;
  virtual void resultOfGetHighLevelPractice(const PracticeServiceResult& result,
                                            const std::shared_ptr<Practice>& practice) = 0;
  virtual void resultOfAddScore(const PracticeServiceResult& result) = 0;
};

}  // namespace kelvo
