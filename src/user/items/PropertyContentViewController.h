// The virtual-items tab of the my-items screen: one section per item type
// the user may use (super cards, then chat bubbles) under a titled header;
// a tapped row asks the screen to show the item's detail. Shows
// "NoItemsView" over the list when the user owns no virtual item. Made
// from the interface file "PropertyContentViewController" with the
// screen's data manager; a child of the screen; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class MyItemDataManager;

class PropertyContentViewController : public UIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate {
 public:
  static constexpr const char* kNibName = "PropertyContentViewController";
  static constexpr const char* kSuperCardReuseIdentifier = "superCardItemTableCell";
  static constexpr const char* kBubbleReuseIdentifier = "bubbleItemTableCell";

  static void registerNib();
  explicit PropertyContentViewController(std::shared_ptr<MyItemDataManager> dataManager);
  // initWithDataManager:
  static std::shared_ptr<PropertyContentViewController> initWithDataManager(
      const std::shared_ptr<MyItemDataManager>& dataManager);

  // Puts the empty note over the list when it has nothing to show.
  void viewWillAppear(bool animated) override;
  // Redraws the list from the data manager, the empty note included.
  void reloadData();

  std::int64_t numberOfSectionsInTableView(UITableView& tableView) override;
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  std::shared_ptr<MyItemDataManager> dataManager;
  // Outlet.
  std::shared_ptr<UITableView> tableView;
  // The empty view once it was added; it is added once per list.
  std::shared_ptr<UIView> noItemsView;
};

}  // namespace kelvo
