// One floor of a thread: the author's head, name and master badge, the
// posting time, the floor number, the text (copyable) with, for a reply, a
// button over the quoted floor's number, and an optional picture. Its
// background follows its place in the list. It sizes itself by a class
// operation. From the interface file "CommunityCommentCell"; held by its
// table, the delegate weakly. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class CommunityComment;
class CommunityCommentCell;
class KXImageView;
class KXLabel;
class NSLayoutConstraint;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImage;
class UIImageView;
class UILabel;
class UILongPressGestureRecognizer;
class UITapGestureRecognizer;
class User;

// Held weakly; each call is made only while it is alive.
class CommunityCommentCellDelegate {
 public:
  virtual ~CommunityCommentCellDelegate() = default;
  virtual void communityCommentCellDidTapImage(CommunityCommentCell& cell, const std::shared_ptr<UIImage>& image,
                                               const std::string& url) = 0;
  virtual void communityCommentCellDidTapUser(CommunityCommentCell& cell, const std::shared_ptr<User>& user) = 0;
  // The quoted floor's comment id.
  virtual void communityCommentCellDidTapRepliedComment(CommunityCommentCell& cell, std::int64_t commentID) = 0;
  // Once per press, when it begins.
  virtual void communityCommentCellDidLongPressComment(CommunityCommentCell& cell,
                                                       const std::shared_ptr<CommunityComment>& comment) = 0;
};

class CommunityCommentCell : public KXTableViewCell {
 public:
  using KXTableViewCell::KXTableViewCell;
  static constexpr const char* kName = "CommunityCommentCell";
  static constexpr CGFloat kBaseHeight = 55;
  static constexpr CGFloat kTextWidth = 255;
  static constexpr CGFloat kFontSize = 15;
  static constexpr CGFloat kTextGap = 8;
  static constexpr CGFloat kPictureHeight = 64;
  static constexpr CGFloat kPictureRowHeight = 72;
  // Position indexes of loadContentWithComment.
  static constexpr int kFirstRow = 1;
  static constexpr int kLastRow = 2;

  static void registerNib();
  ~CommunityCommentCell() override;

  // 55, + height of the shown text + 8 when it is not empty, + 72 with a
  // picture address. A reply measures "回复N楼：" and its content.
  static CGFloat cellHeightWithComment(const CommunityComment& comment);
  // The text a reply's label shows: "回复", two spaces per GB18030 byte of
  // "N楼", "：" and the content.
  static std::string quotedText(std::int64_t floor, const std::string& content);
  // "N楼", and the floor button's title "  N楼  ".
  static std::string floorText(std::int64_t floor);
  static std::string floorButtonTitle(std::int64_t floor);

  // Fills the row; `index` 1 first row, 2 last row, anything else middle.
  void loadContentWithComment(const std::shared_ptr<CommunityComment>& comment, int index);
  void initializeBackgroundWithIndex(int index);

  void awakeFromNib() override;
  void layoutSubviews() override;
  void onButtonOtherUser(UIControl& sender);
  void onButtonFloor(UIControl& sender);
  void onTapImage(UIGestureRecognizer& recognizer);
  void onLongPress(UIGestureRecognizer& recognizer);

  std::shared_ptr<CommunityCommentCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CommunityCommentCellDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<CommunityComment>& comment() const { return comment_; }
  // The background picture's name now in use.
  const std::string& backgroundName() const { return backgroundName_; }

  // Outlets.
  std::shared_ptr<UIImageView> imageViewBackground, imageViewMaster;
  std::shared_ptr<KXImageView> imageViewHead, imageViewContent;
  std::shared_ptr<UILabel> labelUserName, labelTime, labelFloorNumer;
  std::shared_ptr<KXLabel> labelContent;
  std::shared_ptr<UIButton> buttonFloor;
  std::shared_ptr<UIControl> buttonUser;
  std::shared_ptr<NSLayoutConstraint> constraintImageHeight;
  std::shared_ptr<UITapGestureRecognizer> imageTapGesture;
  std::shared_ptr<UILongPressGestureRecognizer> longPressGesture;

 private:
  std::weak_ptr<CommunityCommentCellDelegate> delegate_;
  std::shared_ptr<CommunityComment> comment_;
  std::string backgroundName_;
};

}  // namespace kelvo
