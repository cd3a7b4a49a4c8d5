// The store's app-wide cache. For now its banner adverts, taken from the
// unified settings at launch and handed to the advert delegate. Process-wide
// singleton (getInstance); the delegate is held without ownership. Main
// thread.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class StoreAd;

class StoreAdDelegate {
 public:
  virtual ~StoreAdDelegate() = default;
  virtual void didGetStoreAdsSuccess(const std::vector<std::shared_ptr<StoreAd>>& storeAds) = 0;
};

class StoreDataManager {
 public:
  static std::shared_ptr<StoreDataManager> getInstance();

  void setStoreAdDelegate(const std::shared_ptr<StoreAdDelegate>& delegate) { storeAdDelegate_ = delegate; }

  // Keeps a copy of the settings' store banner list when the section has
  // one and tells the delegate; without it the adverts stay as they were.
  void tryGetStoreAds();

  const std::vector<std::shared_ptr<StoreAd>>& storeAds() const { return storeAds_; }

 private:
  StoreDataManager() = default;

  std::weak_ptr<StoreAdDelegate> storeAdDelegate_;
  std::vector<std::shared_ptr<StoreAd>> storeAds_;
};

}  // namespace kelvo
