// The row of a discussion message (module 5): the reply cell's layout over a
// talking made from the message: a supplement's text and picture (type 17),
// a comment's text, picture and voice (types 5, 6 and 20), nothing for any
// other type. Made from the interface file "DiscussNormalCell" (reuse
// "DiscussNormalCellId"), held by its table; main thread.
#pragma once

#include <memory>
#include <string>

#include "messages/cells/ReplyNormalCell.h"

namespace kelvo {

class DiscussMessage;

class DiscussNormalCell : public ReplyNormalCell {
 public:
  static constexpr const char* kNibName = "DiscussNormalCell";
  static constexpr const char* kReuseIdentifier = "DiscussNormalCellId";

  explicit DiscussNormalCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             std::string reuseIdentifier = {});
  ~DiscussNormalCell() override;
  static void registerNib();

  void setData(const DiscussMessage& message);
  CGFloat getDiscussContentViewHeight(const DiscussMessage& message);
  static CGFloat getHeightWithMessage(const DiscussMessage& message);
  // What the row shows of the message; null for a type it does not show.
  static std::shared_ptr<UserTalking> talkingOf(const DiscussMessage& message);

 private:
  void setHeaderView(const DiscussMessage& message);
};

}  // namespace kelvo
