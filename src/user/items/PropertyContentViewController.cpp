/*
 * Feeds the virtual-items table from the shared data manager. Section count, rows and each
 * section's type come from its grouped lists; cells are dequeued or built per type, and a
 * selection posts the show-detail notification with the item. The empty note is refreshed on
 * appearance and after each reload, both times from isHavePropertyItems. A null data manager
 * yields no sections and shows the note.
 */
#include "user/items/PropertyContentViewController.h"

#include <utility>

#include "user/items/BaseItemTableCell.h"
#include "user/items/ItemListInterface.h"
#include "user/items/MyItemDataManager.h"
#include "user/items/MyItemNotifications.h"
#include "user/items/NoItemsView.h"
#include "user/items/PropertySectionHeadView.h"
#include "user/model/Item.h"
#include "user/model/PropertyItem.h"

namespace kelvo {
namespace {

// Any type other than the two known ones gets an empty title.
const char* sectionTitle(std::int64_t type) {
  if (type == kItemTypeSuperCard) return "超能卡";
  if (type == kItemTypeBubble) return "讨论气泡";
  return "";
}

}  // namespace

// The list's interface comes from the shared template builder instantiated for this class.
void PropertyContentViewController::registerNib() { UINib::registerBuilder(kNibName, buildItemListInterface<PropertyContentViewController>); }

PropertyContentViewController::PropertyContentViewController(std::shared_ptr<MyItemDataManager> manager)
    : UIViewController(kNibName), dataManager(std::move(manager)) {}

std::shared_ptr<PropertyContentViewController> PropertyContentViewController::initWithDataManager(
    const std::shared_ptr<MyItemDataManager>& dataManager) {
  return std::make_shared<PropertyContentViewController>(dataManager);
}

void PropertyContentViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  NoItemsView::updateOver(tableView, !dataManager || !dataManager->isHavePropertyItems(), noItemsView);
}

void PropertyContentViewController::reloadData() {
  if (tableView) tableView->reloadData();
  // Only once the view is loaded; before that, viewWillAppear places the note.
  if (isViewLoaded()) NoItemsView::updateOver(tableView, !dataManager || !dataManager->isHavePropertyItems(), noItemsView);
}

std::int64_t PropertyContentViewController::numberOfSectionsInTableView(UITableView&) {
  return dataManager ? dataManager->sectionNumOfPropertyItems() : 0;
}

std::int64_t PropertyContentViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t section) {
  return dataManager ? dataManager->getNumOfPropertyItemsInSection(section) : 0;
}

std::shared_ptr<UITableViewCell> PropertyContentViewController::tableViewCellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  // Type 0 comes back outside the sections or without a manager, and it selects the empty
  // identifier.
  const std::int64_t type = dataManager ? dataManager->getPropertyItemsTypeWithSection(indexPath.section) : 0;
  const char* identifier = type == kItemTypeSuperCard ? kSuperCardReuseIdentifier
                           : type == kItemTypeBubble  ? kBubbleReuseIdentifier
                                                      : "";
  auto cell = std::dynamic_pointer_cast<BaseItemTableCell>(table.dequeueReusableCellWithIdentifier(identifier));
  // With no reusable cell, a new one is made from the cell file of the section's type.
  if (!cell) cell = BaseItemTableCell::itemCellWithItemType(type);
  // A type without a cell file still gets a plain row rather than none.
  if (!cell) return UITableViewCell::create(UITableViewCellStyle::Default, identifier);
  // The manager answers null for an index outside the sections, so the cell is then given no item.
  cell->setCellWithItem(dataManager->getPropertyItemWithSection(indexPath.section, indexPath.row));
  return cell;
}

CGFloat PropertyContentViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  // Every row has the same fixed height, whatever its type.
  return BaseItemTableCell::getCellHeight();
}

CGFloat PropertyContentViewController::tableViewHeightForHeaderInSection(UITableView&, std::int64_t) {
  return PropertySectionHeadView::getHeight();
}

std::shared_ptr<UIView> PropertyContentViewController::tableViewViewForHeaderInSection(UITableView&,
                                                                                       std::int64_t section) {
  // A fresh header is loaded on each call; when the file yields none, the table gets no header
  // view.
  auto head = PropertySectionHeadView::headFromNib();
  if (head && dataManager) head->setTitle(sectionTitle(dataManager->getPropertyItemsTypeWithSection(section)));
  return head;
}

void PropertyContentViewController::tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (!dataManager) return;
  // The item may be null for an index outside the sections; it is posted as is.
  postMyItemNotification(kNotificationMyItemShowItemDetailView,
                         dataManager->getPropertyItemWithSection(indexPath.section, indexPath.row));
}

}  // namespace kelvo
