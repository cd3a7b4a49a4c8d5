// One topic of a board list or the friends tab: the author line with the
// grade and type tags, up to three lines of copyable text, one picture
// thumbnail and the comment counter. It lays itself out from the topic and
// sizes the table's row by a class operation before any row exists. The
// user area's topic row derives from it and replaces the marked operations.
// From the interface file "CommunityListCell"; held by its table, the
// delegate weakly. Main thread.
#pragma once

#include <memory>

#include "kit/control/KXCommonCell.h"

namespace kelvo {

class CommunityArticle;
class CommunityListCell;
class KXImageView;
class KXLabel;
class UIControl;
class UIGestureRecognizer;
class UILabel;
class UILongPressGestureRecognizer;
class UITapGestureRecognizer;

// Every call is optional; each is made only while the delegate is alive.
class CommunityListCellDelegate {
 public:
  virtual ~CommunityListCellDelegate() = default;
  virtual void communityListCellDidTouchUser(CommunityListCell& cell) { (void)cell; }
  virtual void communityListCellDidTouchImage(CommunityListCell& cell) { (void)cell; }
  // Once per press, when it is recognised.
  virtual void communityListCellDidLongPress(CommunityListCell& cell) { (void)cell; }
};

class CommunityListCell : public KXCommonCell {
 public:
  static constexpr const char* kName = "CommunityListCell";
  static constexpr const char* kReuseIdentifier = "CommunityListCellId";
  static constexpr CGFloat kTextLeft = 10;
  static constexpr CGFloat kTextTop = 56;
  static constexpr CGFloat kTextStartHeight = 16;
  static constexpr CGFloat kFontSize = 14;
  static constexpr CGFloat kPictureSide = 64;
  static constexpr CGFloat kGap = 10;
  static constexpr CGFloat kFooterHeight = 40;
  static constexpr CGFloat kTagHorizontalMargin = 8;
  static constexpr CGFloat kTagVerticalMargin = 2;
  static constexpr std::int64_t kStudyBlock = 2;
  // Type 1 topics show two lines, no picture and no footer.
  static constexpr std::int64_t kShortType = 1;
  static constexpr std::int64_t kCountShownUpTo = 9999;

  explicit CommunityListCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             std::string reuseIdentifier = kReuseIdentifier);
  ~CommunityListCell() override;
  static void registerNib();
  // The interface file's views, placed in `cell` and given to its outlets;
  // a derived row's interface file starts from them.
  static void layOutRow(const std::shared_ptr<CommunityListCell>& cell);

  void awakeFromNib() override;
  // Resets tags, text and picture, fills them from the topic and takes the
  // row's own height.
  void setCellContent(const std::shared_ptr<CommunityArticle>& article);
  virtual void setHeaderViewContent(const CommunityArticle& article);
  void resetMarkState();
  virtual void setMark(const CommunityArticle& article);
  void setTopMark(const std::string& typeName);
  void setArticleViewContent(const CommunityArticle& article);
  void setFooterViewContent(const CommunityArticle& article);
  // Bottom of the picture box (type 1) or of the footer, + 10.
  CGFloat getContentHeight() const;
  void onButtonUserHead(UIControl& sender);
  void onTapContentImage(UIGestureRecognizer& recognizer);
  void onLongPress(UIGestureRecognizer& recognizer);

  // The table's row height, computed without a row.
  static CGFloat getCellContentHeight(const CommunityArticle& article);
  // The text's height as the row lays it out (2 lines for type 1, else 3).
  static CGFloat getLabelHeight(const CommunityArticle& article);
  // "%i" of the count, "..." above 9999.
  static std::string commentCountText(std::int64_t count);

  const std::shared_ptr<CommunityArticle>& article() const { return article_; }
  std::shared_ptr<CommunityListCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CommunityListCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets (labelContent is made in awakeFromNib).
  std::shared_ptr<KXImageView> imageViewUser, imageViewContent;
  std::shared_ptr<UILabel> labelUserName, labelDate, labelTop, labelGrade, labelCommentNumber;
  std::shared_ptr<UIImageView> imageViewTop, imageViewGrade, imageViewMaster;
  std::shared_ptr<UIView> viewContent, viewImageContent, viewFooter, headView;
  std::shared_ptr<UIControl> buttonUserHead;
  std::shared_ptr<KXLabel> labelContent;
  std::shared_ptr<UITapGestureRecognizer> imageTapGesture;
  std::shared_ptr<UILongPressGestureRecognizer> longPressGesture;

 private:
  std::shared_ptr<CommunityArticle> article_;
  std::weak_ptr<CommunityListCellDelegate> delegate_;
};

}  // namespace kelvo
