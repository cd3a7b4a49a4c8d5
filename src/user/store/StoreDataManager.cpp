#include "user/store/StoreDataManager.h"

#include "account/config/StoreBannerConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"

namespace kelvo {

std::shared_ptr<StoreDataManager> StoreDataManager::getInstance() {
  static const std::shared_ptr<StoreDataManager> instance(new StoreDataManager());
  return instance;
}

void StoreDataManager::tryGetStoreAds() {
  auto section =
      std::dynamic_pointer_cast<StoreBannerConfig>(UnifyConfigManager::sharedManager()->getConfigWithName(KXStoreBannerConfig));
  if (!section || section->bannerConfigs.empty()) return;
  storeAds_ = section->bannerConfigs;
  if (auto delegate = storeAdDelegate_.lock()) delegate->didGetStoreAdsSuccess(storeAds_);
}

}  // namespace kelvo
