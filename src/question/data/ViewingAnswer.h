// One answer as the answer screens list it, and the sender of the user's
// own: it carries a new or failed answer through its send states, encodes
// its picture off the main thread, posts it, keeps a failed one as a
// failed-answer draft and tells its delegate (a cell) of every state
// change. Answers listed by the server are wrapped too, in state 0. Held by
// the question detail data (std::make_shared); while an attempt runs the
// attempt holds it as well, so a screen that goes does not cut the attempt
// short. Main thread; only the JPEG encoding runs on a global queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvo {

class DraftManager;
class ServiceResultObject;
class UIImage;
class UserAnswer;
class ViewingAnswer;

// Held weakly.
class ViewingAnswerDelegate {
 public:
  virtual ~ViewingAnswerDelegate() = default;
  // After each change of the entity's state (also when it stays the same
  // across an attempt's result).
  virtual void viewingAnswerStateDidChange(ViewingAnswer& answer) = 0;
};

class ViewingAnswer : public std::enable_shared_from_this<ViewingAnswer> {
 public:
  enum State : std::int64_t {
    kStateSent = 0,      // listed by the server, or sent
    kStateSending = 1,
    kStateFailed = 2,    // kept as a failed-answer draft; a tap sends it again
    kStateRejected = 3,  // refused with -4: not kept; a tap returns it to the composer
  };
  static constexpr std::int64_t kRejectedCode = -4;
  static constexpr const char* kReloadAnswerNotification = "RELOAD_ANSWER_KEY";
  static constexpr const char* kPlainEvent = "1303";
  static constexpr const char* kPictureEvent = "1304";
  static constexpr const char* kPostFailEvent = "9008";
  // The newbie award's caption; %d is the award.
  static constexpr const char* kAwardFormat = "新手答题奖励+%dPibbet";

  // init: no answer, state 0.
  ViewingAnswer();
  // initWithUserAnswer:image: - state 0; `image` is the picture still to
  // upload with the answer (null: none).
  ViewingAnswer(std::shared_ptr<UserAnswer> answer, std::shared_ptr<UIImage> image);
  // Stops a posting request still made for this entity.
  ~ViewingAnswer();

  const std::shared_ptr<UserAnswer>& userAnswer() const { return userAnswer_; }
  void setUserAnswer(std::shared_ptr<UserAnswer> answer) { userAnswer_ = std::move(answer); }
  const std::shared_ptr<UIImage>& imageWillSend() const { return imageWillSend_; }
  void setImageWillSend(std::shared_ptr<UIImage> image) { imageWillSend_ = std::move(image); }
  std::int64_t state() const { return state_; }
  void setState(std::int64_t state) { state_ = state; }
  std::shared_ptr<ViewingAnswerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ViewingAnswerDelegate>& delegate) { delegate_ = delegate; }

  // Starts an attempt (the first send and every resend): state 1, the
  // picture encoded at quality 0.3 when it is not uploaded yet, then the
  // post. Requires: held by a std::shared_ptr.
  void send();
  // Stops the posting request made for this entity; its block is not called.
  void stopSending();
  // Stores / drops this answer's failed-answer draft (type 3, for its
  // answerer).
  void cacheAnswer();
  void removeAnswerCache();

 private:
  void asyncCompressProposeImage(std::function<void()> then);
  void startProposeAnswer();
  void handleResult(const std::shared_ptr<ServiceResultObject>& result, std::int64_t award);
  void handleProposeAnswerFail(const std::shared_ptr<ServiceResultObject>& result);
  void handleProposeAnswerSuccess();
  void handleXinShouAwardPibbet(std::int64_t award);
  void tellDelegate();
  std::shared_ptr<DraftManager> draftManager();

  std::shared_ptr<UserAnswer> userAnswer_;
  std::shared_ptr<UIImage> imageWillSend_;
  std::int64_t state_ = kStateSent;
  std::weak_ptr<ViewingAnswerDelegate> delegate_;
  std::shared_ptr<DraftManager> draftManager_;
  // The picture being encoded and sent in the current attempt; null
  // between attempts.
  std::shared_ptr<UIImage> tempImage_;
};

}  // namespace kelvo
