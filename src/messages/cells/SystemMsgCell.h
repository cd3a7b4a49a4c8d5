// The row of a system notice (module 3) and of a visitor's broadcast: the
// kind mark, the title, then from top to bottom the text, an optional
// picture (wide for activities), a voice mark, the review note of sorts 1 to
// 3 and the date, each 6 points below the one above. Made from the
// interface file "SystemMsgCell" (reuse "SystemMessageCellID"), held by its
// table; main thread.
#pragma once

#include <memory>
#include <string>

#include "messages/cells/BaseMessageCell.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class KxSystemMessage;
class SystemMsgCell;
class UIGestureRecognizer;
class UIImage;
class UILabel;

class SystemMsgCellDelegate {
 public:
  virtual ~SystemMsgCellDelegate() = default;
  virtual void touchCell(SystemMsgCell& cell, const std::shared_ptr<UIImage>& image) {}
};

class SystemMsgCell : public BaseMessageCell {
 public:
  static constexpr const char* kNibName = "SystemMsgCell";
  static constexpr const char* kReuseIdentifier = "SystemMessageCellID";
  static constexpr std::int64_t kActivityDisplay = 2;

  // The kind mark of a display type: its picture and text.
  struct Mark {
    const char* imageName;
    const char* text;
  };
  static Mark markForDisplayType(std::int64_t displayType);

  explicit SystemMsgCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
  ~SystemMsgCell() override;
  static void registerNib();

  void awakeFromNib() override;
  // Once, by the list, for a newly loaded cell: makes the text view.
  void initSubViewStyles();
  void setData(const KxSystemMessage& message);
  static CGFloat getHeightWithData(const KxSystemMessage& message);
  void handleTap(UIGestureRecognizer& recognizer);

  void setDelegate(const std::shared_ptr<SystemMsgCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets.
  std::shared_ptr<UIView> containerView;
  std::shared_ptr<UILabel> msgTitleLable;
  std::shared_ptr<KXRemixView> remixMsgContentLabel;
  std::shared_ptr<UIView> systemImgContent;
  std::shared_ptr<KXImageView> systemImg;
  std::shared_ptr<UILabel> audioLabel;
  std::shared_ptr<UILabel> reviewTipLabel;
  std::shared_ptr<UILabel> dateLabel;
  std::shared_ptr<UIImageView> messageMarkImage;
  std::shared_ptr<UILabel> messageMarkLabel;

 private:
  void setMessageMark(const KxSystemMessage& message);
  void reOrganizeItems(const KxSystemMessage& message);
  void setImageView(const KxSystemMessage& message);
  void setReviewView(const KxSystemMessage& message);
  void setDateView(const KxSystemMessage& message);
  // The bottom of the lowest element laid out so far.
  CGFloat stackBottom_ = 0;

  std::weak_ptr<SystemMsgCellDelegate> delegate_;
};

}  // namespace kelvo
