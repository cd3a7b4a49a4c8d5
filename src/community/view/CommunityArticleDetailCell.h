// The opening post of a thread: the author's head, name, master badge and
// grade mark, the posting time, the text (copyable), an optional picture
// and the number of comments. It sizes itself by a class operation so the
// table needs no cell to size the row. From the interface file
// "CommunityArticleDetailCell"; held by its table, the delegate weakly.
// Main thread.
#pragma once

#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class CommunityArticle;
class CommunityArticleDetailCell;
class KXImageView;
class KXLabel;
class NSLayoutConstraint;
class UIControl;
class UIGestureRecognizer;
class UIImage;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;
class User;

// Held weakly; both calls are made only while it is alive.
class CommunityArticleDetailCellDelegate {
 public:
  virtual ~CommunityArticleDetailCellDelegate() = default;
  // The picture shown (null while it loads) and the post's picture address.
  virtual void communityArticleDetailCellDidTapImage(CommunityArticleDetailCell& cell,
                                                     const std::shared_ptr<UIImage>& image,
                                                     const std::string& url) = 0;
  virtual void communityArticleDetailCellDidTapUser(CommunityArticleDetailCell& cell,
                                                    const std::shared_ptr<User>& user) = 0;
};

class CommunityArticleDetailCell : public KXTableViewCell {
 public:
  using KXTableViewCell::KXTableViewCell;
  static constexpr const char* kName = "CommunityArticleDetailCell";
  static constexpr CGFloat kBaseHeight = 73;
  static constexpr CGFloat kTextWidth = 290;
  static constexpr CGFloat kFontSize = 15;
  static constexpr CGFloat kTextGap = 8;
  static constexpr CGFloat kPictureHeight = 64;
  static constexpr CGFloat kPictureRowHeight = 74;
  static constexpr std::uint32_t kGradeBorderColour = 0x4EB9EB;

  // Registers the interface file; once, from the library's registration.
  static void registerNib();
  ~CommunityArticleDetailCell() override;

  // 73, + text height + 8 with a text, + 74 with a picture address.
  static CGFloat cellHeightWithArticle(const CommunityArticle& article);
  void loadContentWithArticle(const std::shared_ptr<CommunityArticle>& article);

  void awakeFromNib() override;
  void layoutSubviews() override;
  void onButtonOtherUser(UIControl& sender);
  void onTapImage(UIGestureRecognizer& recognizer);

  std::shared_ptr<CommunityArticleDetailCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CommunityArticleDetailCellDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<CommunityArticle>& article() const { return article_; }

  // Outlets.
  std::shared_ptr<KXImageView> imageViewContent, imageViewUserHead;
  std::shared_ptr<UILabel> labelUserName, labelTime, labelGrade, labelCommentCount;
  std::shared_ptr<KXLabel> labelContent;
  std::shared_ptr<UIImageView> imageViewMaster;
  std::shared_ptr<UIControl> buttonUser;
  std::shared_ptr<NSLayoutConstraint> constraintImageHeight;
  std::shared_ptr<UITapGestureRecognizer> imageTapGesture;

 private:
  std::weak_ptr<CommunityArticleDetailCellDelegate> delegate_;
  std::shared_ptr<CommunityArticle> article_;
};

}  // namespace kelvo
