// The questions list of another user's profile: the own-list question rows
// without their more button; an ordinary question opens the reduced
// question screen, any other the teacher answer screen by its id. Main
// thread.
#pragma once

#include "user/other/ShowOtherUserTableViewAdapter.h"

namespace kelvo {

class ShowOtherUserQuestionsAdapter : public ShowOtherUserTableViewAdapter {
 public:
  static constexpr const char* kEmptyMessage = "TA还没有提问哦~";

  std::string getEmptyTrendMessage() const override { return kEmptyMessage; }
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
};

}  // namespace kelvo
