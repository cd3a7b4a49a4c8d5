// The photo-search side of one answer screen: the question-bank questions
// the server recommends for a photographed question (with whether the
// pupil rated them already), and for a question just posted the poll of
// the recognition's state. The poll runs once at once, then on a 10 s
// one-shot timer re-armed after each "still running" reply and after each
// failed request (failures are not counted); the third "still running"
// reply ends it without a result, "not needed" ends it, "finished" opens
// the recommendation page in place of the screen. Stopping is final.
// Owned by its screen (the pending timer keeps it alive until it fires);
// the delegate is weak. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class OcrQuestionDataHandler;
class SystemQuestion;
class Timer;
class UserQuestion;

class OcrQuestionDataHandlerDelegate {
 public:
  virtual ~OcrQuestionDataHandlerDelegate() = default;
  virtual void didOcrNoNeed(OcrQuestionDataHandler& handler) = 0;
  virtual void didOcrEndAndNoResult(OcrQuestionDataHandler& handler) = 0;
  virtual void didOcrProcessing(OcrQuestionDataHandler& handler) = 0;
};

class OcrQuestionDataHandler : public std::enable_shared_from_this<OcrQuestionDataHandler> {
 public:
  static constexpr double kPollingSeconds = 10;
  // The recognition states of the poll reply.
  static constexpr std::int64_t kStateNoNeed = 1;
  static constexpr std::int64_t kStateProcessing = 2;
  static constexpr std::int64_t kStateFinished = 3;
  // A "still running" reply past this count ends the poll.
  static constexpr std::int64_t kMaxProcessingReplies = 2;
  static constexpr const char* kPageScreen = "OCRAnswerViewController";

  using LoadBlock = std::function<void(bool success)>;

  // initWithQuestion:delegate:.
  static std::shared_ptr<OcrQuestionDataHandler> initWithQuestion(std::shared_ptr<UserQuestion> question,
                                                                  const std::shared_ptr<OcrQuestionDataHandlerDelegate>& delegate);
  // Cancels its requests and its timer.
  ~OcrQuestionDataHandler();

  // Fetches the recommendations; on code 0 they and the rated flag replace
  // the old ones. The block hears whether it worked.
  void loadQuestions(LoadBlock block);
  // Requires: held by a std::shared_ptr.
  void startPollingOCRResult();
  void stopPollingOCRResult();
  void timerSelector();

  const std::shared_ptr<UserQuestion>& question() const { return question_; }
  void setDelegate(const std::shared_ptr<OcrQuestionDataHandlerDelegate>& delegate) { delegate_ = delegate; }
  const std::vector<std::shared_ptr<SystemQuestion>>& ocrQuestions() const { return ocrQuestions_; }
  std::int64_t currentQuestionIndex() const { return currentQuestionIndex_; }
  void setCurrentQuestionIndex(std::int64_t index) { currentQuestionIndex_ = index; }
  // The recommendation at the index; null when there is none.
  std::shared_ptr<SystemQuestion> currentQuestion() const;
  bool isEvaluated() const { return isEvaluated_; }
  std::int64_t OCRPollingCounter() const { return pollingCounter_; }
  bool OCRPollingStopped() const { return pollingStopped_; }
  const std::shared_ptr<Timer>& pollingTimer() const { return pollingTimer_; }

 private:
  OcrQuestionDataHandler(std::shared_ptr<UserQuestion> question,
                         const std::shared_ptr<OcrQuestionDataHandlerDelegate>& delegate);
  void armTimer();
  void didPoll(bool succeeded, std::int64_t state, const std::optional<std::string>& pageUrl);
  void openPage(const std::string& pageUrl);

  std::shared_ptr<UserQuestion> question_;
  std::weak_ptr<OcrQuestionDataHandlerDelegate> delegate_;
  std::vector<std::shared_ptr<SystemQuestion>> ocrQuestions_;
  std::int64_t currentQuestionIndex_ = 0;
  bool isEvaluated_ = false;
  std::int64_t pollingCounter_ = 0;
  bool pollingStopped_ = false;
  std::shared_ptr<Timer> pollingTimer_;
};

}  // namespace kelvo
