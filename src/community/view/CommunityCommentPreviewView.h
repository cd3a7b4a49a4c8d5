// The card the thread screen lays over itself to show a quoted floor: the
// title "N楼的回复", the floor's text (up to 70 points high) and, when the
// floor has a picture, an area whose tap hands the picture's address to the
// delegate. A floor the screen does not hold is fetched first; a failed or
// empty fetch shows the deleted-floor text. One card per thread screen,
// reused for every quotation; part of the screen's interface file. Its
// fetch stops when the card goes. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class CommunityComment;
class CommunityCommentPreviewView;
class NSLayoutConstraint;
class UIActivityIndicatorView;
class UIGestureRecognizer;
class UIImage;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;
class UITextView;

// Held weakly.
class CommunityCommentPreviewViewDelegate {
 public:
  virtual ~CommunityCommentPreviewViewDelegate() = default;
  // `image` is always null: the card draws no picture of its own.
  virtual void communityCommentPreviewViewDidTapImage(CommunityCommentPreviewView& view,
                                                      const std::shared_ptr<UIImage>& image,
                                                      const std::string& url) = 0;
};

class CommunityCommentPreviewView : public UIView {
 public:
  static constexpr const char* kDeletedText = "该楼层已被管理员删除了";
  static constexpr CGFloat kFontSize = 13;
  static constexpr CGFloat kTextWidth = 210;
  static constexpr CGFloat kTextPadding = 18;
  static constexpr CGFloat kMaxTextHeight = 70;
  static constexpr CGFloat kPictureWithText = 35;
  static constexpr CGFloat kPictureAlone = 18;
  static constexpr double kShowSeconds = 0.3;
  static constexpr double kStartScale = 0.1;

  // The card with its parts, as the thread screen's interface file makes it.
  static std::shared_ptr<CommunityCommentPreviewView> createWithParts();
  ~CommunityCommentPreviewView() override;

  // Fetches when the comment has neither text nor picture address, else
  // shows it at once.
  void loadContentFromNetIfNeed(const std::shared_ptr<CommunityComment>& comment);
  void loadContentFromNet();
  void loadContentWithComment(const std::shared_ptr<CommunityComment>& comment);
  // The deleted-floor text under floor `floor`'s title.
  void loadContentWithFloor(std::int64_t floor);
  // Pinned to `view`'s edges, growing from a tenth of its size over 0.3 s.
  void showInView(const std::shared_ptr<UIView>& view);
  // Removed at once.
  void dismiss();
  void onTapBackground(UIGestureRecognizer& recognizer);
  void onTapImage(UIGestureRecognizer& recognizer);

  std::shared_ptr<CommunityCommentPreviewViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CommunityCommentPreviewViewDelegate>& delegate) { delegate_ = delegate; }
  // Null while the deleted-floor text shows.
  const std::shared_ptr<CommunityComment>& comment() const { return comment_; }

  // Outlets.
  std::shared_ptr<UIView> viewBackground, viewContent, viewImageContent;
  std::shared_ptr<UIImageView> imageViewBackground;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UITextView> textViewContent;
  std::shared_ptr<UIActivityIndicatorView> activityIndicator;
  std::shared_ptr<NSLayoutConstraint> constraintImageHeight, constraintTextViewHeight;
  std::shared_ptr<UITapGestureRecognizer> backgroudGesture, imageGesture;

  void layoutSubviews() override;

 private:
  void awakeFromNib();
  void showText(const std::string& text);

  std::weak_ptr<CommunityCommentPreviewViewDelegate> delegate_;
  std::shared_ptr<CommunityComment> comment_;
};

}  // namespace kelvo
