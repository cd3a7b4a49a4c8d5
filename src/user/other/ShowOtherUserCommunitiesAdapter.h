// The posts list of another user's profile: the own-list thread rows
// without their more button; a row opens its thread, a row's picture the
// picture at full size. Main thread.
#pragma once

#include "community/view/CommunityListCell.h"
#include "user/other/ShowOtherUserTableViewAdapter.h"

namespace kelvo {

class ShowOtherUserCommunitiesAdapter : public ShowOtherUserTableViewAdapter, public CommunityListCellDelegate {
 public:
  static constexpr const char* kEmptyMessage = "TA还没有发过帖哦~";

  std::string getEmptyTrendMessage() const override { return kEmptyMessage; }
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void communityListCellDidTouchImage(CommunityListCell& cell) override;
};

}  // namespace kelvo
