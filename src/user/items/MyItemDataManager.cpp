/*
 * Fetches the user's items through MyItemService and keeps them for the list screens. A successful
 * reply replaces the entity and property lists, regroups the property items into sections and then
 * tells the delegate. A failed reply only reaches the delegate. Grouping keeps the kGroupedTypes
 * order, skips empty types and filters by the user's masterType. It fills the item groups and
 * their types together, so the two vectors keep the same length. Each accessor checks its index
 * and answers 0 or null when it is out of range.
 */
#include "user/items/MyItemDataManager.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "user/items/MyItemDataSourceDelegate.h"
#include "user/model/Item.h"
#include "user/model/PropertyItem.h"
#include "user/service/MyItemService.h"

namespace kelvo {
namespace {

// The sections, in the order they are shown.
constexpr std::int64_t kGroupedTypes[] = {kItemTypeSuperCard, kItemTypeBubble};

// Bounds-checked lookup: a negative or too-large index gives null; index 3 in a three-item list is
// already out.
template <typename T>
std::shared_ptr<T> itemAt(const std::vector<std::shared_ptr<T>>& items, std::int64_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)];
}

}  // namespace

MyItemDataManager::~MyItemDataManager() = default;

void MyItemDataManager::requestDataSource() {
  // shared_from_this needs the manager to be owned by a shared_ptr. The callback holds only a weak
  // reference, and if the manager is gone when the callback runs, the reply is dropped.
  std::weak_ptr<MyItemDataManager> weak = weak_from_this();
  MyItemService::getInstance()->startGetMyItems(
      shared_from_this(), [weak](const std::shared_ptr<ServiceResultObject>& result,
                                 const std::optional<EntityItems>& entities,
                                 const std::optional<PropertyItems>& properties) {
        auto self = weak.lock();
        if (!self) return;
        // On failure, the stored lists and groups stay as they were.
        if (!result->success()) {
          if (auto delegate = self->dataSourceDelegate_.lock()) delegate->didGetMyItemsFail(result);
          return;
        }
        // A list missing from a successful reply becomes empty and clears the old one.
        self->entityItems_ = entities.value_or(EntityItems{});
        self->propertyItems_ = properties.value_or(PropertyItems{});
        // Grouping has to come after the assignment because it reads propertyItems_. It also has
        // to come before the delegate call, so the section accessors already show the new data.
        self->groupingPropertyItems();
        if (auto delegate = self->dataSourceDelegate_.lock()) delegate->didGetMyItemsSuccess();
      });
}

// Stops the request by this manager's address, the same owner that was passed when it started.
void MyItemDataManager::stopRequestDataSource() { MyItemService::getInstance()->stopGetMyItems(this); }

void MyItemDataManager::groupingPropertyItems() {
  itemsArrayOfGroupedProperty_.clear();
  typesOfPropertyItems_.clear();
  for (const std::int64_t type : kGroupedTypes) {
    PropertyItems visible = getPropertyItemsWithType(type);
    // An empty type gets no section, so the section numbers shift: with no super cards, bubbles
    // become section 0.
    if (visible.empty()) continue;
    itemsArrayOfGroupedProperty_.push_back(std::move(visible));
    typesOfPropertyItems_.push_back(type);
  }
}

MyItemDataManager::PropertyItems MyItemDataManager::getPropertyItemsWithType(std::int64_t itemTypeId) const {
  const auto& user = UserCenter::myUserCenter()->myUser();
  // With no user the level is 0, so only items with a minStarType of 0 or below pass.
  const std::int64_t level = user ? user->masterType : 0;
  PropertyItems visible;
  for (const auto& item : propertyItems_) {
    // Null entries and items of other types are skipped.
    if (item && item->itemTypeId == itemTypeId && item->minStarType <= level) visible.push_back(item);
  }
  return visible;
}

std::int64_t MyItemDataManager::sectionNumOfPropertyItems() const {
  return static_cast<std::int64_t>(itemsArrayOfGroupedProperty_.size());
}

std::int64_t MyItemDataManager::getNumOfPropertyItemsInSection(std::int64_t section) const {
  if (section < 0 || static_cast<std::size_t>(section) >= itemsArrayOfGroupedProperty_.size()) return 0;
  return static_cast<std::int64_t>(itemsArrayOfGroupedProperty_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<PropertyItem> MyItemDataManager::getPropertyItemWithSection(std::int64_t section,
                                                                            std::int64_t row) const {
  if (section < 0 || static_cast<std::size_t>(section) >= itemsArrayOfGroupedProperty_.size()) return nullptr;
  return itemAt(itemsArrayOfGroupedProperty_[static_cast<std::size_t>(section)], row);
}

std::int64_t MyItemDataManager::getPropertyItemsTypeWithSection(std::int64_t section) const {
  // A section out of range reports type 0.
  if (section < 0 || static_cast<std::size_t>(section) >= typesOfPropertyItems_.size()) return 0;
  return typesOfPropertyItems_[static_cast<std::size_t>(section)];
}

std::shared_ptr<EntityItem> MyItemDataManager::getEntityItemWithRow(std::int64_t row) const {
  return itemAt(entityItems_, row);
}

}  // namespace kelvo
