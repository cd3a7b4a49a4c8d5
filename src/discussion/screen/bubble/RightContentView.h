// The content part of a right chat bubble (the logged-in user's row): a
// bubble holding the addressee line, the text, a picture (or the photo
// still to upload) and the date line, which shows the send state of a new
// follow-up, with the red button that resends a failed one. Loaded from
// its interface file "RightContentView" by a right cell; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class RightContentView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class ViewingInquiry;

// Held weakly.
class RightContentViewDelegate {
 public:
  virtual ~RightContentViewDelegate() = default;
  virtual void rightContentViewTouchImageView(RightContentView& view, const std::shared_ptr<KXImageView>& image) = 0;
};

class RightContentView : public UIView {
 public:
  static constexpr const char* kNibName = "RightContentView";
  static void registerNib();

  RightContentView();
  ~RightContentView() override;

  void setViewContent(const std::shared_ptr<ViewingInquiry>& row);
  static CGFloat getViewContent(const ViewingInquiry& row);
  // The date line by send state: sending, just now, failed (with the red
  // button), or `date` for a loaded row.
  void setDateText(const std::string& date);
  void changeState(const ViewingInquiry& row);
  void updateRed();
  void disableCopyIfNeed(const ViewingInquiry& row);
  // Resends, only a failed row.
  void onButtonFail(UIControl& sender);
  void handleTap(UIGestureRecognizer& recognizer);

  std::shared_ptr<RightContentViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<RightContentViewDelegate>& delegate) { delegate_ = delegate; }
  int state() const { return state_; }

  std::shared_ptr<UIView> viewBubble;
  std::shared_ptr<UIImageView> imageViewBubble;
  std::shared_ptr<UILabel> labelToUserName;
  std::shared_ptr<KXRemixView> discussContent;
  std::shared_ptr<UIView> viewImage;
  std::shared_ptr<KXImageView> imageViewContent;
  std::shared_ptr<UILabel> labelDate;
  std::shared_ptr<UIButton> redFail;
  std::shared_ptr<ViewingInquiry> viewInquiry;

  void awakeFromNib();

 private:
  void resend();

  int state_ = 0;
  std::weak_ptr<RightContentViewDelegate> delegate_;
};

}  // namespace kelvo
