// Keeps the waiting cell of an unanswered teacher question up to date: polls
// the question's status every 10 s, turns status, server time and expiry
// into one of six display states, and posts "notify_get_answer" when the
// answer has arrived. One per teacher answer screen, owned by it; made with
// initWithQuestionStatus:. Main thread; the timer runs in the run loop's
// default mode, so no tick comes while a scroll is being tracked.
#pragma once

#include <memory>

#include "qa/legacy/AnswerServiceDelegates.h"

namespace kelvo {

class TeacherWaitingCell;
class Timer;
class UserQuestion;
class VipQuestionStatus;

class WaitingViewManager : public GetVipQuestionStatusDelegate,
                           public std::enable_shared_from_this<WaitingViewManager> {
 public:
  // NOTIFICATION_GET_TEACHER_ANSWER: no object, no user info.
  static constexpr const char* kGetTeacherAnswerNotification = "notify_get_answer";
  static constexpr double kPollSeconds = 10;
  // Display states of TeacherWaitingCell.
  enum DisplayState : int {
    kChecking = 1,
    kAnalysing = 2,
    kMatching = 3,
    kAnswering = 4,
    kBeatTheTeachers = 5,
    kAnswered = 6,
  };

  // Keeps `status`; no cell, no question, no timer yet.
  static std::shared_ptr<WaitingViewManager> initWithQuestionStatus(std::shared_ptr<VipQuestionStatus> status);
  ~WaitingViewManager() override;

  // Keeps the cell and the question unless it already has them (the first
  // ones stay), shows the kept status on the kept cell, and polls unless
  // the kept state is 2, 3 or 4. A running timer is kept, never doubled.
  void registerWaitingView(const std::shared_ptr<TeacherWaitingCell>& cell,
                           const std::shared_ptr<UserQuestion>& question);
  // Stops polling.
  void unregisterAllTargets();

  // The display state (1 to 6) of `status` for `question`; elapsed is the
  // status's server time minus the question's asking time, in seconds (an
  // unknown time counts as 0).
  static int generateDisplayState(const VipQuestionStatus& status, const UserQuestion& question);

  // GetVipQuestionStatusDelegate. A failure changes nothing.
  void didGetVipQuestionStatusSuccess(const std::shared_ptr<VipQuestionStatus>& status) override;
  void didGetVipQuestionStatusFail(const AnswerServiceResult& result) override;

  const std::shared_ptr<TeacherWaitingCell>& waitingView() const { return waitingView_; }
  const std::shared_ptr<UserQuestion>& userQuestion() const { return userQuestion_; }
  const std::shared_ptr<VipQuestionStatus>& questionStatus() const { return questionStatus_; }
  bool isPolling() const;

 private:
  WaitingViewManager() = default;
  void showStatus();
  void startPolling();
  void stopPolling();
  void tick();
  static double elapsed(const VipQuestionStatus& status, const UserQuestion& question);
  static bool isFinal(std::int64_t state) { return state == 2 || state == 3; }

  std::shared_ptr<TeacherWaitingCell> waitingView_;
  std::shared_ptr<UserQuestion> userQuestion_;
  std::shared_ptr<VipQuestionStatus> questionStatus_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace kelvo
