// The physical and charge items tab of the my-items screen: one row per
// item with its application date and delivery state; a tapped row asks the
// screen to show the item's detail. Shows "NoItemsView" over the list when
// the user owns no such item. Made from the interface file of its class
// name with the screen's data manager; a child of the screen; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class MyItemDataManager;

class EntityContentViewController : public UIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
 public:
  static constexpr const char* kNibName = "EntityContentViewController";

  static void registerNib();
  explicit EntityContentViewController(std::shared_ptr<MyItemDataManager> dataManager);
  // initWithDataManager:
  static std::shared_ptr<EntityContentViewController> initWithDataManager(
      const std::shared_ptr<MyItemDataManager>& dataManager);

  // Puts the empty note over the list when it has nothing to show.
  void viewWillAppear(bool animated) override;
  // Redraws the list from the data manager, the empty note included.
  void reloadData();

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  std::shared_ptr<MyItemDataManager> dataManager;
  // Outlet.
  std::shared_ptr<UITableView> tableView;
  std::shared_ptr<UIView> noItemsView;
};

}  // namespace kelvo
