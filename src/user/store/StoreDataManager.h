// The store's app-wide cache: the goods sold for Pibbet and for Shollo,
// loaded once through InventoryService and then answered from memory, and
// the store's banner adverts taken from the unified settings at launch.
// Process-wide singleton (getInstance); both delegates are held without
// ownership, and a client going away clears the slot only while it still
// holds it. Main thread.
//
// The goods count as loaded once the Pibbet list holds one good: a reply
// with an empty Pibbet list leaves them unloaded, and the next
// tryGetDataSource asks again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "user/service/InventoryServiceDelegates.h"

namespace kelvo {

class InventoryService;
class ServiceResultObject;
class ShopItem;
class SholloItem;
class StoreAd;

class StoreAdDelegate {
 public:
  virtual ~StoreAdDelegate() = default;
  virtual void didGetStoreAdsSuccess(const std::vector<std::shared_ptr<StoreAd>>& storeAds) = 0;
};

class StoreDataSourceDelegate {
 public:
  virtual ~StoreDataSourceDelegate() = default;
  // The goods are in the cache.
  virtual void didGetItemsSuccess() {}
  // The goods request failed; the cache is as it was.
  virtual void didGetItemsFail(const std::shared_ptr<ServiceResultObject>& /*result*/) {}
};

class StoreDataManager : public GetShopItemsDelegate, public std::enable_shared_from_this<StoreDataManager> {
 public:
  using ShopItems = std::vector<std::shared_ptr<ShopItem>>;
  using SholloItems = std::vector<std::shared_ptr<SholloItem>>;

  static std::shared_ptr<StoreDataManager> getInstance();
  // Cancels a pending goods request and leaves the store service's slot.
  ~StoreDataManager() override;

  std::shared_ptr<StoreDataSourceDelegate> dataSourceDelegate() const { return dataSourceDelegate_.lock(); }
  void setDataSourceDelegate(const std::shared_ptr<StoreDataSourceDelegate>& delegate) {
    dataSourceDelegate_ = delegate;
  }
  // Empties the slot only while `holder` still holds it.
  void clearDataSourceDelegateIfHeldBy(const StoreDataSourceDelegate* holder);
  void setStoreAdDelegate(const std::shared_ptr<StoreAdDelegate>& delegate) { storeAdDelegate_ = delegate; }

  // Loaded goods: the delegate hears didGetItemsSuccess at once and nothing
  // is asked. Otherwise the goods are requested from InventoryService.
  void tryGetDataSource();
  void setDataSourceWithPibbet(ShopItems pibbet, SholloItems shollo);
  // The Pibbet goods of a store tab, in cache order: 1 super cards, 2 chat
  // bubbles, 3 phone-credit and QB cards; any other tab none.
  ShopItems getDataSourceWithType(std::int64_t tab) const;
  const SholloItems& getSholloItems() const { return sholloItems_; }
  const ShopItems& pibbetItems() const { return pibbetItems_; }
  // The first Pibbet good of that type and id; null when none or unloaded.
  std::shared_ptr<ShopItem> getShopItemWithType(std::int64_t itemTypeId, std::int64_t itemId) const;
  // "<type>_<id>".
  static std::string getItemKey(std::int64_t itemTypeId, std::int64_t itemId);

  // Keeps a copy of the settings' store banner list whenever the section
  // has one (an empty one included) and hands it to the advert delegate;
  // without the list the adverts stay as they were and nobody is told.
  void tryGetStoreAds();
  void setStoreAdsWithData(std::vector<std::shared_ptr<StoreAd>> ads) { storeAds_ = std::move(ads); }
  const std::vector<std::shared_ptr<StoreAd>>& storeAds() const { return storeAds_; }

  // GetShopItemsDelegate.
  void didGetShopItemsSuccess(const ShopItems& pibbetItems, const SholloItems& sholloItems) override;
  void didGetShopItemsFail(const std::shared_ptr<ServiceResultObject>& result) override;

 private:
  StoreDataManager();

  // Held so that the service outlives this manager at process exit.
  std::shared_ptr<InventoryService> inventory_;
  std::weak_ptr<StoreDataSourceDelegate> dataSourceDelegate_;
  std::weak_ptr<StoreAdDelegate> storeAdDelegate_;
  ShopItems pibbetItems_;
  SholloItems sholloItems_;
  std::vector<std::shared_ptr<StoreAd>> storeAds_;
  bool requesting_ = false;
};

}  // namespace kelvo
