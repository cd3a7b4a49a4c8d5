/*
 * Joins InventoryService to the store screens. tryGetDataSource answers from the cached Pibbet
 * list or, when that is empty, registers this manager as the service's shop-items delegate and
 * starts a request. The success and failure callbacks fill the cache and pass the outcome to the
 * data-source delegate. requesting_ marks an outstanding request so that the destructor can cancel
 * it. Banner adverts are read separately from the unified settings.
 */
#include "user/store/StoreDataManager.h"

#include <cstdio>

#include "account/config/StoreBannerConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "user/model/Item.h"
#include "user/model/ShopItem.h"
#include "user/service/InventoryService.h"

namespace kelvo {

std::shared_ptr<StoreDataManager> StoreDataManager::getInstance() {
  // Built with new because the constructor is private, which std::make_shared cannot reach.
  static const std::shared_ptr<StoreDataManager> instance(new StoreDataManager());
  return instance;
}

StoreDataManager::StoreDataManager() : inventory_(InventoryService::getInstance()) {}

StoreDataManager::~StoreDataManager() {
  // Cancels only while a request is outstanding, then leaves the service's delegate slot only if
  // this manager still holds it.
  if (requesting_) inventory_->cancelGetShopItems();
  inventory_->clearGetShopItemsDelegateIfHeldBy(this);
}

void StoreDataManager::clearDataSourceDelegateIfHeldBy(const StoreDataSourceDelegate* holder) {
  auto held = dataSourceDelegate_.lock();
  // An expired delegate also empties the slot, since lock() then gives null.
  if (!held || held.get() == holder) dataSourceDelegate_.reset();
}

void StoreDataManager::tryGetDataSource() {
  // Only the Pibbet list decides whether the goods are loaded; the Shollo list is not checked.
  if (!pibbetItems_.empty()) {
    if (auto delegate = dataSourceDelegate_.lock()) delegate->didGetItemsSuccess();
    return;
  }
  // shared_from_this needs the instance to be owned by a shared_ptr, which getInstance guarantees.
  // The delegate is set before the start so that the reply finds it.
  inventory_->setGetShopItemsDelegate(shared_from_this());
  // Set before the start, so a reply delivered during startGetShopItems still ends with
  // requesting_ false.
  requesting_ = true;
  inventory_->startGetShopItems();
}

void StoreDataManager::setDataSourceWithPibbet(ShopItems pibbet, SholloItems shollo) {
  pibbetItems_ = std::move(pibbet);
  sholloItems_ = std::move(shollo);
}

StoreDataManager::ShopItems StoreDataManager::getDataSourceWithType(std::int64_t tab) const {
  // Worked example: tab 3 keeps phone-card and QB-card types, and tab 0 yields an empty list. Null
  // items are skipped.
  auto inTab = [tab](std::int64_t type) {
    switch (tab) {
      case 1:
        return type == kItemTypeSuperCard;
      case 2:
        return type == kItemTypeBubble;
      case 3:
        return type == kItemTypePhoneCard || type == kItemTypeQBCard;
      default:
        return false;
    }
  };
  ShopItems chosen;
  for (const auto& item : pibbetItems_) {
    if (item && inTab(item->itemTypeId)) chosen.push_back(item);
  }
  return chosen;
}

std::shared_ptr<ShopItem> StoreDataManager::getShopItemWithType(std::int64_t itemTypeId, std::int64_t itemId) const {
  for (const auto& item : pibbetItems_) {
    // A linear scan that returns the first match.
    if (item && item->itemTypeId == itemTypeId && item->itemId == itemId) return item;
  }
  return nullptr;
}

std::string StoreDataManager::getItemKey(std::int64_t itemTypeId, std::int64_t itemId) {
  char key[48];
  // 48 bytes fit two signed 64-bit numbers (20 characters each at most), the underscore and the
  // terminator. Example: (3, 17) gives "3_17".
  std::snprintf(key, sizeof key, "%lld_%lld", static_cast<long long>(itemTypeId), static_cast<long long>(itemId));
  return key;
}

void StoreDataManager::didGetShopItemsSuccess(const ShopItems& pibbetItems, const SholloItems& sholloItems) {
  requesting_ = false;
  // The cache is replaced before the delegate hears, so it reads the new lists.
  setDataSourceWithPibbet(pibbetItems, sholloItems);
  if (auto delegate = dataSourceDelegate_.lock()) delegate->didGetItemsSuccess();
}

void StoreDataManager::didGetShopItemsFail(const std::shared_ptr<ServiceResultObject>& result) {
  // On failure the cached lists are left as they were.
  requesting_ = false;
  if (auto delegate = dataSourceDelegate_.lock()) delegate->didGetItemsFail(result);
}

void StoreDataManager::tryGetStoreAds() {
  auto section =
      std::dynamic_pointer_cast<StoreBannerConfig>(UnifyConfigManager::sharedManager()->getConfigWithName(KXStoreBannerConfig));
  // A missing section, a section of another type (the cast gives null) or no banner list returns
  // silently.
  if (!section || !section->hasBannerConfigs) return;
  storeAds_ = section->bannerConfigs;
  if (auto delegate = storeAdDelegate_.lock()) delegate->didGetStoreAdsSuccess(storeAds_);
}

}  // namespace kelvo
