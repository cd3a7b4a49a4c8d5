/*
 * Serves the rows of the entity list from the shared MyItemDataManager: the row count, a cell per
 * row, a fixed row height and the reaction to a tap. A null manager counts as zero items
 * everywhere. The list interface makes the table this controller's view, with the controller as
 * its data source and delegate. reloadData must be called after the manager's data changes. A tap
 * only posts a notification carrying the item, and the my-items screen decides what to show.
 */
#include "user/items/EntityContentViewController.h"

#include <utility>

#include "user/items/EntityItemTableCell.h"
#include "user/items/ItemListInterface.h"
#include "user/items/MyItemDataManager.h"
#include "user/items/MyItemNotifications.h"
#include "user/items/NoItemsView.h"
#include "user/model/EntityItem.h"

namespace kelvo {

// The builder casts its owner to this class, and only then makes the table the owner's view and
// sets the owner as data source and delegate.
void EntityContentViewController::registerNib() { UINib::registerBuilder(kNibName, buildItemListInterface<EntityContentViewController>); }

EntityContentViewController::EntityContentViewController(std::shared_ptr<MyItemDataManager> manager)
    : UIViewController(kNibName), dataManager(std::move(manager)) {}

std::shared_ptr<EntityContentViewController> EntityContentViewController::initWithDataManager(
    const std::shared_ptr<MyItemDataManager>& dataManager) {
  return std::make_shared<EntityContentViewController>(dataManager);
}

void EntityContentViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // The note is shown when there is no manager or the manager reports no entity items; updateOver
  // gets the table, the flag and the note view.
  NoItemsView::updateOver(tableView, !dataManager || !dataManager->isHaveEntityItems(), noItemsView);
}

void EntityContentViewController::reloadData() {
  if (tableView) tableView->reloadData();
  // Before the view loads, the outlets are unset, so only the null-checked table reload can run;
  // viewWillAppear sets the note later.
  if (isViewLoaded()) NoItemsView::updateOver(tableView, !dataManager || !dataManager->isHaveEntityItems(), noItemsView);
}

std::int64_t EntityContentViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return dataManager ? dataManager->rowNumOfEntityItems() : 0;
}

std::shared_ptr<UITableViewCell> EntityContentViewController::tableViewCellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<EntityItemTableCell>(
      table.dequeueReusableCellWithIdentifier(EntityItemTableCell::kReuseIdentifier));
  // A dequeued cell of another class casts to null and is replaced by one from the interface file.
  if (!cell) cell = EntityItemTableCell::cellFromNib();
  // If the interface file also fails, a plain unbound cell with the same identifier is returned,
  // so the table still gets a cell.
  if (!cell) return UITableViewCell::create(UITableViewCellStyle::Default, EntityItemTableCell::kReuseIdentifier);
  // A missing manager or an out-of-range row passes null; the entity binding then returns right
  // after the base binding.
  cell->setCellWithItem(dataManager ? dataManager->getEntityItemWithRow(indexPath.row) : nullptr);
  return cell;
}

CGFloat EntityContentViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return EntityItemTableCell::getCellHeight();
}

void EntityContentViewController::tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (!dataManager) return;
  // getEntityItemWithRow returns null for a row outside the list, so the notification can carry a
  // null item.
  postMyItemNotification(kNotificationMyItemShowItemDetailView, dataManager->getEntityItemWithRow(indexPath.row));
}

}  // namespace kelvo
