/*
 * Answers zero rows and no cell, so the tables it drives stay empty unless a subclass overrides
 * both.
 */
#include "user/view/UserInfoAdapter.h"

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

std::int64_t UserInfoAdapter::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) { return 0; }

std::shared_ptr<UITableViewCell> UserInfoAdapter::tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return nullptr;
}

}  // namespace kelvo
