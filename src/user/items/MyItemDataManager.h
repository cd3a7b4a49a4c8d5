// The owned items of one my-items screen: loads the bag through
// MyItemService, keeps the physical and charge items and the virtual items
// in reply order, and groups the virtual items the user may use into
// sections, super cards (3) first, then chat bubbles (4). An item is
// visible when its minStarType is not above the logged-in user's
// masterType (0 with nobody logged in). A failed load keeps what was there.
// One per screen, held by it (std::shared_ptr); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class EntityItem;
class MyItemDataSourceDelegate;
class PropertyItem;

class MyItemDataManager : public std::enable_shared_from_this<MyItemDataManager> {
 public:
  using EntityItems = std::vector<std::shared_ptr<EntityItem>>;
  using PropertyItems = std::vector<std::shared_ptr<PropertyItem>>;

  ~MyItemDataManager();

  // Not retained.
  void setDataSourceDelegate(const std::shared_ptr<MyItemDataSourceDelegate>& d) { dataSourceDelegate_ = d; }

  // Loads the bag, with this manager as the caller object.
  void requestDataSource();
  // The running load ends unheard.
  void stopRequestDataSource();

  std::int64_t sectionNumOfPropertyItems() const;
  std::int64_t getNumOfPropertyItemsInSection(std::int64_t section) const;
  // Null outside the sections.
  std::shared_ptr<PropertyItem> getPropertyItemWithSection(std::int64_t section, std::int64_t row) const;
  // 0 outside the sections.
  std::int64_t getPropertyItemsTypeWithSection(std::int64_t section) const;
  // Whether the user owns any virtual item, visible or not.
  bool isHavePropertyItems() const { return !propertyItems_.empty(); }

  std::int64_t rowNumOfEntityItems() const { return static_cast<std::int64_t>(entityItems_.size()); }
  std::shared_ptr<EntityItem> getEntityItemWithRow(std::int64_t row) const;
  bool isHaveEntityItems() const { return !entityItems_.empty(); }

  // The visible virtual items of one type, in list order.
  PropertyItems getPropertyItemsWithType(std::int64_t itemTypeId) const;

  const EntityItems& entityItems() const { return entityItems_; }
  const PropertyItems& propertyItems() const { return propertyItems_; }

 private:
  void groupingPropertyItems();

  std::weak_ptr<MyItemDataSourceDelegate> dataSourceDelegate_;
  EntityItems entityItems_;
  PropertyItems propertyItems_;
  std::vector<PropertyItems> itemsArrayOfGroupedProperty_;
  std::vector<std::int64_t> typesOfPropertyItems_;
};

}  // namespace kelvo
