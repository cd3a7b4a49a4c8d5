/*
 * Fetches and keeps the recommended questions through GetOcrQuestionsService, and runs the
 * recognition poll as a chain: startPollingOCRResult sends one request, didPoll reads the reply,
 * and armTimer schedules the next start through timerSelector. All of these steps share
 * pollingCounter_ and pollingStopped_. The counter rises with each request sent and falls back
 * with each failed one. The stopped flag is checked at each step, so a stop between a request and
 * its reply still ends the chain. Service callbacks hold the handler weakly; only the pending
 * timer holds it strongly.
 */
#include "question/ocr/OcrQuestionDataHandler.h"

#include <utility>

#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Timer.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/GetOcrQuestionsService.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/main/QKControllerManager.h"

namespace kelvo {

std::shared_ptr<OcrQuestionDataHandler> OcrQuestionDataHandler::initWithQuestion(
    std::shared_ptr<UserQuestion> question, const std::shared_ptr<OcrQuestionDataHandlerDelegate>& delegate) {
  // The constructor is private, so make_shared cannot reach it. The shared_ptr is built from new
  // here, which also lets weak_from_this and shared_from_this work later on.
  return std::shared_ptr<OcrQuestionDataHandler>(new OcrQuestionDataHandler(std::move(question), delegate));
}

OcrQuestionDataHandler::OcrQuestionDataHandler(std::shared_ptr<UserQuestion> question,
                                               const std::shared_ptr<OcrQuestionDataHandlerDelegate>& delegate)
    : question_(std::move(question)), delegate_(delegate) {}

OcrQuestionDataHandler::~OcrQuestionDataHandler() {
  // Withdraws the pending timer and both kinds of service request registered under this handler's
  // address, so nothing is left to report into a handler being destroyed.
  if (pollingTimer_) pollingTimer_->invalidate();
  auto service = GetOcrQuestionsService::getInstance();
  service->stopGetOcrQuestionsService(this);
  service->stopPollingOCRResult(this);
}

std::shared_ptr<SystemQuestion> OcrQuestionDataHandler::currentQuestion() const {
  if (currentQuestionIndex_ < 0 || currentQuestionIndex_ >= static_cast<std::int64_t>(ocrQuestions_.size())) {
    return nullptr;
  }
  return ocrQuestions_[static_cast<std::size_t>(currentQuestionIndex_)];
}

void OcrQuestionDataHandler::loadQuestions(LoadBlock block) {
  std::weak_ptr<OcrQuestionDataHandler> weak = weak_from_this();
  // No question, or a question without an id, sends an empty id.
  const std::string id = question_ ? question_->questionId.value_or("") : std::string();
  GetOcrQuestionsService::getInstance()->startGetOcrQuestionsService(
      shared_from_this(), id,
      [weak, block = std::move(block)](const std::optional<std::vector<std::shared_ptr<SystemQuestion>>>& list,
                                       bool evaluated, const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        // Only code 0 counts. On any other result the old list and rated flag are kept, and the
        // block still hears false.
        const bool ok = result && result->code == 0;
        if (ok) {
          self->ocrQuestions_ = list.value_or(std::vector<std::shared_ptr<SystemQuestion>>{});
          self->isEvaluated_ = evaluated;
        }
        if (block) block(ok);
      });
}

void OcrQuestionDataHandler::startPollingOCRResult() {
  // The timer that led here has fired. Dropping it means a later stop only invalidates a timer
  // that is still pending.
  pollingTimer_ = nullptr;
  if (pollingStopped_) return;
  // Counted before the reply. With kMaxProcessingReplies at 2, the third request that comes back
  // "still running" sees 3 and ends the poll.
  pollingCounter_ += 1;
  std::weak_ptr<OcrQuestionDataHandler> weak = weak_from_this();
  GetOcrQuestionsService::getInstance()->startPollingOCRResult(
      question_, shared_from_this(),
      [weak](const std::shared_ptr<ServiceResultObject>& result, std::int64_t state,
             const std::optional<std::string>& pageUrl) {
        if (auto self = weak.lock()) self->didPoll(result && result->success(), state, pageUrl);
      });
}

void OcrQuestionDataHandler::didPoll(bool succeeded, std::int64_t state, const std::optional<std::string>& pageUrl) {
  if (!succeeded) {
    if (pollingStopped_) return;
    // A failed request is taken back off the count. For example, start (1), fail (0), start (1),
    // then a "still running" reply sees 1 and keeps polling.
    pollingCounter_ -= 1;
    armTimer();
    return;
  }
  auto delegate = delegate_.lock();
  // "Not needed" tells the delegate and arms no timer. Any state other than the three known ones
  // ends the chain silently.
  switch (state) {
    case kStateNoNeed:
      if (delegate) delegate->didOcrNoNeed(*this);
      return;
    case kStateProcessing:
      if (pollingStopped_) return;
      // Counter 3 or more ends the poll with the no-result report and no further timer.
      if (pollingCounter_ > kMaxProcessingReplies) {
        if (delegate) delegate->didOcrEndAndNoResult(*this);
        return;
      }
      if (delegate) delegate->didOcrProcessing(*this);
      armTimer();
      return;
    case kStateFinished:
      // The page gets the reply's address, or an empty one when the reply carries none. A stop
      // that arrived before the reply suppresses the page.
      if (!pollingStopped_) openPage(pageUrl.value_or(""));
      return;
    default:
      return;
  }
}

void OcrQuestionDataHandler::armTimer() {
  // The timer holds the handler until it fires, as the screen may be gone
  // by then; a stopped handler then polls no more.
  auto self = shared_from_this();
  pollingTimer_ = Timer::scheduledTimer(kPollingSeconds, false, [self](Timer&) { self->timerSelector(); });
}

void OcrQuestionDataHandler::timerSelector() { startPollingOCRResult(); }

void OcrQuestionDataHandler::stopPollingOCRResult() {
  pollingStopped_ = true;
  if (pollingTimer_) pollingTimer_->invalidate();
  pollingTimer_ = nullptr;
  GetOcrQuestionsService::getInstance()->stopPollingOCRResult(this);
}

void OcrQuestionDataHandler::openPage(const std::string& pageUrl) {
  // Built by name through ScreenTable with the address as its one argument. When that screen is
  // not registered, or there is no main navigation controller, nothing is shown.
  auto page = ScreenTable::create(kPageScreen, "initWithTargetURL:", {pageUrl});
  const auto& navigation = QKControllerManager::sharedManager()->mainNavigationController();
  if (page && navigation) navigation->pushViewControllerFadeIn(page, true);
}

}  // namespace kelvo
