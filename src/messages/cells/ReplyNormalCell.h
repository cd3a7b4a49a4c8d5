// The row of a reply (module 1): the answerer's head and name (or the
// mascot for a photo-search recommendation), the date, up to three lines of
// the answer's text, a thumbnail that records the picture's address and a
// voice mark. The class measure and the filled frame use the same
// constants, so the table's row height and the cell's frame agree. Made
// from the interface file "ReplyNormalCell" (reuse "ReplyNormalCellId"),
// held by its table; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "messages/cells/BaseMessageCell.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class ReplyMessage;
class UIGestureRecognizer;
class UIImage;
class UILabel;
class UserTalking;

class ReplyNormalCell;

class ReplyNormalCellDelegate {
 public:
  virtual ~ReplyNormalCellDelegate() = default;
  // The thumbnail was tapped; `image` is what it shows (may be null).
  virtual void touchNormalCell(ReplyNormalCell& cell, const std::shared_ptr<UIImage>& image) = 0;
};

class ReplyNormalCell : public BaseMessageCell {
 public:
  static constexpr const char* kNibName = "ReplyNormalCell";
  static constexpr const char* kReuseIdentifier = "ReplyNormalCellId";
  // A photo-search recommendation.
  static constexpr std::int64_t kRecommendationType = 22;
  static constexpr const char* kRecommendationName = "Kelvito   为你找到了参考答案";
  static constexpr const char* kRepliedSuffix = "   回复你";
  static constexpr const char* kRecommendationAvatar = "image_message_reply_avatar";
  // Where the text starts and the lines it may take.
  static constexpr CGFloat kTextTop = 56;
  static constexpr int kMaxLines = 3;
  static constexpr CGFloat kFontSize = 12;

  explicit ReplyNormalCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
  ~ReplyNormalCell() override;

  // Registers the interface files "ReplyNormalCell" and "DiscussNormalCell".
  static void registerNibs();

  void awakeFromNib() override;
  // Fills the row and sets the frame's height to the content's + 10.
  void setCellData(const ReplyMessage& message);
  // The row's height for an answer talking, without a cell.
  static CGFloat getCellHeight(const std::shared_ptr<UserTalking>& talking);
  // Lays the text, thumbnail and voice mark out; answers the content's
  // bottom + 5.
  CGFloat getContentViewHeight(const std::shared_ptr<UserTalking>& talking);
  void tapImage(UIGestureRecognizer& recognizer);

  void setDelegate(const std::shared_ptr<ReplyNormalCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets.
  std::shared_ptr<KXImageView> imageUser;
  std::shared_ptr<UILabel> labelUserName;
  std::shared_ptr<UILabel> labelReplyTips;
  std::shared_ptr<UILabel> labelDate;
  std::shared_ptr<KXImageView> imageThumb;
  std::shared_ptr<UIView> viewBackground;
  std::shared_ptr<UILabel> labelVoice;
  std::shared_ptr<KXRemixView> labelRemixContent;

  // Builds the parts both interface files share into `cell`.
  static void buildInterface(ReplyNormalCell& cell);

 private:
  void setHeaderView(const ReplyMessage& message);

  std::weak_ptr<ReplyNormalCellDelegate> delegate_;
};

}  // namespace kelvo
