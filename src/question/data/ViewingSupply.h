// One supplement of a question as the answer screens list it, and the
// sender of the asker's own: it carries a new or failed supplement through
// its send states, encodes its picture off the main thread, posts it, keeps
// a failed one as a failed-supplement draft and tells its delegate (the
// supplement's view) of every state change. Supplements listed by the
// server are wrapped too, in state 0. Held by the question detail data
// (std::make_shared); while an attempt runs the attempt holds it as well.
// Main thread; only the JPEG encoding runs on a global queue.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class DraftManager;
class ServiceResultObject;
class SupplyQuestion;
class UIImage;
class UserQuestion;
class ViewingSupply;

// Held weakly.
class ViewingSupplyDelegate {
 public:
  virtual ~ViewingSupplyDelegate() = default;
  virtual void viewingSupplyStateDidChange(ViewingSupply& supply) = 0;
};

class ViewingSupply : public std::enable_shared_from_this<ViewingSupply> {
 public:
  enum State : std::int64_t {
    kStateSent = 0,
    kStateSending = 1,
    kStateFailed = 2,    // kept as a failed-supplement draft
    kStateRejected = 3,  // refused with -4: edited again in the composer
    kStateRefused = 4,   // refused with -5: the question has all the supplements it may
  };
  static constexpr std::int64_t kRejectedCode = -4;
  static constexpr std::int64_t kRefusedCode = -5;
  static constexpr const char* kPlainEvent = "1305";
  static constexpr const char* kPictureEvent = "1306";
  static constexpr const char* kPostFailEvent = "9010";

  // initWithSupply:image: - state 0; `image` is the picture still to
  // upload (null: none).
  ViewingSupply(std::shared_ptr<SupplyQuestion> supply, std::shared_ptr<UIImage> image);
  ~ViewingSupply();

  const std::shared_ptr<SupplyQuestion>& supplyQuestion() const { return supplyQuestion_; }
  const std::shared_ptr<UserQuestion>& ownerQuestion() const { return ownerQuestion_; }
  void setOwnerQuestion(std::shared_ptr<UserQuestion> question) { ownerQuestion_ = std::move(question); }
  const std::shared_ptr<UIImage>& imageWillSend() const { return imageWillSend_; }
  void setImageWillSend(std::shared_ptr<UIImage> image) { imageWillSend_ = std::move(image); }
  std::int64_t state() const { return state_; }
  void setState(std::int64_t state) { state_ = state; }
  std::shared_ptr<ViewingSupplyDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ViewingSupplyDelegate>& delegate) { delegate_ = delegate; }

  // Starts an attempt: state 1, the supplement bound to ownerQuestion, the
  // picture encoded at quality 0.3 when it is not uploaded yet, then the
  // post. A picture that cannot be encoded ends the attempt as a failed
  // upload (state 2, with its draft). Requires: held by a std::shared_ptr.
  void send();
  // Stores / drops the failed-supplement draft (type 4, for the owner
  // question's asker).
  void cacheSupply();
  void removeSupplyCache();

 private:
  void startProposeSupply();
  void handleResult(const std::shared_ptr<ServiceResultObject>& result, bool resultOfPhoto);
  void tellDelegate();
  std::shared_ptr<DraftManager> draftManager();

  std::shared_ptr<SupplyQuestion> supplyQuestion_;
  std::shared_ptr<UserQuestion> ownerQuestion_;
  std::shared_ptr<UIImage> imageWillSend_;
  std::int64_t state_ = kStateSent;
  std::weak_ptr<ViewingSupplyDelegate> delegate_;
  std::shared_ptr<DraftManager> draftManager_;
  std::shared_ptr<UIImage> tempImage_;
};

}  // namespace kelvo
