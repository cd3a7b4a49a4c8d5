// The row of a community reply (module 8): the replier's head, name and the
// date, the reply ("[图片]" for a picture, then its text) and, on a panel,
// the user's own comment or post it answers. Made from the interface file
// "CommunityCell" (reuse "CommunityCellId"), held by its table; 140 points
// high. Main thread.
#pragma once

#include <memory>
#include <string>

#include "messages/cells/BaseMessageCell.h"

namespace kelvo {

class CommunityComment;
class CommunityMessage;
class KXImageView;
class UILabel;

class CommunityCell : public BaseMessageCell {
 public:
  static constexpr const char* kNibName = "CommunityCell";
  static constexpr const char* kReuseIdentifier = "CommunityCellId";
  static constexpr const char* kPictureMark = "[图片]";
  static constexpr const char* kRepliedComment = "回复我的评论:";
  static constexpr const char* kRepliedPost = "回复我的帖子:";

  explicit CommunityCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
  ~CommunityCell() override;
  static void registerNib();

  void awakeFromNib() override;
  void setCellContentView(const CommunityMessage& message);
  static CGFloat getCellContentHeight(const CommunityMessage& message);

  // Outlets.
  std::shared_ptr<KXImageView> imageViewUser;
  std::shared_ptr<UILabel> labelUserName;
  std::shared_ptr<UILabel> labelReply;
  std::shared_ptr<UILabel> labelDate;
  std::shared_ptr<UILabel> labelReplyContent;
  std::shared_ptr<UILabel> labelTopicContent;
  std::shared_ptr<UIImageView> replyBg;

 private:
  void setHeaderView(const CommunityMessage& message);
  void setReplyContentView(const CommunityComment& comment);
  void setTopicContentView(const CommunityMessage& message);
};

}  // namespace kelvo
