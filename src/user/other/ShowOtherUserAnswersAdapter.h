// The answers list of another user's profile: the own-list answer rows
// captioned as this user's answer, without their more button; a row opens
// the answer's question. Main thread.
#pragma once

#include "user/other/ShowOtherUserTableViewAdapter.h"

namespace kelvo {

class ShowOtherUserAnswersAdapter : public ShowOtherUserTableViewAdapter {
 public:
  static constexpr const char* kEmptyMessage = "TA还没有回答过问题哦~";
  static constexpr const char* kReplyTips = "Ta对这题的回答:";

  std::string getEmptyTrendMessage() const override { return kEmptyMessage; }
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
};

}  // namespace kelvo
