#include "discussion/teacher/WaitingViewManager.h"

#include <utility>

#include "discussion/teacher/TeacherWaitingCell.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "qa/legacy/AnswerService.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/VipQuestionStatus.h"

namespace kelvo {

std::shared_ptr<WaitingViewManager> WaitingViewManager::initWithQuestionStatus(
    std::shared_ptr<VipQuestionStatus> status) {
  auto manager = std::shared_ptr<WaitingViewManager>(new WaitingViewManager());
  manager->questionStatus_ = std::move(status);
  return manager;
}

WaitingViewManager::~WaitingViewManager() {
  stopPolling();
  // Only a status request this manager started is stopped, and the slot is
  // emptied only while it still names this manager.
  auto service = AnswerService::getInstance();
  service->cancelGetVipQuestionStatus(this);
  service->clearGetVipQuestionStatusDelegate(this);
}

double WaitingViewManager::elapsed(const VipQuestionStatus& status, const UserQuestion& question) {
  return CommonUtil::getTimeIntervalFrom(question.time.value_or(0), status.currentTime.value_or(0));
}

int WaitingViewManager::generateDisplayState(const VipQuestionStatus& status, const UserQuestion& question) {
  const std::int64_t state = status.questionState;
  if (question.answerCnt > 0) return kAnswered;
  if (state <= 1 && elapsed(status, question) > status.expiredSecond) return kBeatTheTeachers;
  if (isFinal(state)) return kBeatTheTeachers;
  if (state == 1) return kAnswering;
  if (state == 0) {
    const double passed = elapsed(status, question);
    if (passed < 10) return kChecking;
    if (passed < 120) return kAnalysing;
    return kMatching;
  }
  return kAnswered;
}

void WaitingViewManager::registerWaitingView(const std::shared_ptr<TeacherWaitingCell>& cell,
                                             const std::shared_ptr<UserQuestion>& question) {
  if (!waitingView_) waitingView_ = cell;
  if (!userQuestion_) userQuestion_ = question;
  showStatus();
  const std::int64_t state = questionStatus_ ? questionStatus_->questionState : 0;
  if (!isFinal(state) && state != 4) startPolling();
}

void WaitingViewManager::unregisterAllTargets() { stopPolling(); }

bool WaitingViewManager::isPolling() const { return timer_ && timer_->isValid(); }

void WaitingViewManager::showStatus() {
  if (!waitingView_ || !questionStatus_ || !userQuestion_) return;
  waitingView_->setWaitingDisplayStatus(generateDisplayState(*questionStatus_, *userQuestion_));
}

void WaitingViewManager::startPolling() {
  if (isPolling()) return;
  std::weak_ptr<WaitingViewManager> weak = weak_from_this();
  timer_ = Timer::scheduledTimer(kPollSeconds, true, [weak](Timer&) {
    if (auto self = weak.lock()) self->tick();
  });
}

void WaitingViewManager::stopPolling() {
  if (auto timer = std::exchange(timer_, nullptr); timer && timer->isValid()) timer->invalidate();
}

void WaitingViewManager::tick() {
  if (!userQuestion_ || !userQuestion_->questionId || userQuestion_->questionId->empty()) return;
  if (questionStatus_ && questionStatus_->questionState == 4) {
    stopPolling();
    return;
  }
  auto service = AnswerService::getInstance();
  service->getVipQuestionStatusDelegate = std::static_pointer_cast<GetVipQuestionStatusDelegate>(shared_from_this());
  service->startGetVipQuestionStatus(userQuestion_->questionId);
}

void WaitingViewManager::didGetVipQuestionStatusSuccess(const std::shared_ptr<VipQuestionStatus>& status) {
  if (!status) return;
  // A status never goes back to waiting once a teacher took the question.
  if (status->questionState < 1 && questionStatus_ && questionStatus_->questionState > 0) return;
  questionStatus_ = status;
  showStatus();
  const std::int64_t state = status->questionState;
  if (isFinal(state)) {
    stopPolling();
  } else if (state <= 1 && userQuestion_ && elapsed(*status, *userQuestion_) > status->expiredSecond) {
    stopPolling();
  } else if (state == 4) {
    stopPolling();
    NotificationCenter::defaultCenter()->post(kGetTeacherAnswerNotification);
  }
}

void WaitingViewManager::didGetVipQuestionStatusFail(const AnswerServiceResult&) {}

}  // namespace kelvo
