// One row of a discussion, and the sender of a new follow-up: it wraps the
// entry (`Discuss`), carries a picked photo still to be encoded, posts the
// entry and tells its delegate (the right bubble that shows it) of every
// change of the entry's send state. Loaded rows are wrapped too and never
// sent. Held by the discussion's row list (std::make_shared); while an
// attempt runs the attempt holds it as well, so a follow-up still sending
// when its screen goes is finished (and its failure shown), not lost.
// Main thread; only the JPEG encoding runs on a global queue.
#pragma once

#include <memory>

namespace kelvo {

class Discuss;
class ServiceResultObject;
class UIImage;
class ViewingInquiry;

// Held weakly.
class ViewIngInquiryDelegate {
 public:
  virtual ~ViewIngInquiryDelegate() = default;
  // After each change of the row's send state.
  virtual void viewingInquiryStateDidChange(ViewingInquiry& inquiry) = 0;
};

class ViewingInquiry : public std::enable_shared_from_this<ViewingInquiry> {
 public:
  static constexpr const char* kPostFailEvent = "9014";

  ViewingInquiry();
  ~ViewingInquiry();

  const std::shared_ptr<Discuss>& inquiry() const { return inquiry_; }
  void setInquiry(std::shared_ptr<Discuss> inquiry) { inquiry_ = std::move(inquiry); }
  // The photo picked in the composer, to be encoded for upload; null when
  // the row brings no new photo.
  const std::shared_ptr<UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
  std::shared_ptr<ViewIngInquiryDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ViewIngInquiryDelegate>& delegate) { delegate_ = delegate; }

  // Starts an attempt (the first send and every resend): state 0 (sending),
  // the photo encoded at quality 0.3 when not uploaded yet, then the post;
  // code 0 gives state 1, any other state 2 with the server's detail as a
  // toast. Requires: held by a std::shared_ptr and an entry set.
  void send();
  // Stops the post made for this row; its result is not heard.
  void stopSending();

 private:
  void startPropose();
  void handleResult(const std::shared_ptr<ServiceResultObject>& result);
  void tellDelegate();

  std::shared_ptr<Discuss> inquiry_;
  std::shared_ptr<UIImage> image_;
  std::weak_ptr<ViewIngInquiryDelegate> delegate_;
};

}  // namespace kelvo
