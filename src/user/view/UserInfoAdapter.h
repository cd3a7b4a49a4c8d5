// The common base of the user screens' table adapters: a data source and
// delegate with no rows. Held by the screen whose table it drives; main
// thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UITableView.h"

namespace kelvo {

class UserInfoAdapter : public UITableViewDataSource,
                        public UITableViewDelegate,
                        public std::enable_shared_from_this<UserInfoAdapter> {
 public:
  ~UserInfoAdapter() override = default;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  // No cell of its own: a subclass that has rows gives them.
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
};

}  // namespace kelvo
