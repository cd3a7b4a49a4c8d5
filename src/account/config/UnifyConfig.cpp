#include "account/config/UnifyConfig.h"

#include <mutex>

#include "account/config/BannerConfig.h"
#include "account/config/BlurVerifyConfig.h"
#include "account/config/FullScreenAd.h"
#include "account/config/FullScreenAdConfig.h"
#include "account/config/MasterInfoConfig.h"
#include "account/config/MsgAdoptPibbetRangeConfig.h"
#include "account/config/NumericalConfig.h"
#include "account/config/RewardPibbetsStyleConfig.h"
#include "account/config/ShopScrollMsgConfig.h"
#include "account/config/StoreAd.h"
#include "account/config/StoreBannerConfig.h"
#include "account/config/SwitchConfig.h"
#include "account/config/WeiboConfig.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UnifyConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    SwitchConfig::registerClass();
    MasterInfoConfig::registerClass();
    FullScreenAd::registerClass();
    FullScreenAdConfig::registerClass();
    BannerConfig::registerClass();
    WeiboConfig::registerClass();
    StoreAd::registerClass();
    StoreBannerConfig::registerClass();
    NumericalConfig::registerClass();
    RewardPibbetsStyleConfig::registerClass();
    ShopScrollMsgConfig::registerClass();
    MsgAdoptPibbetRangeConfig::registerClass();
    BlurVerifyConfig::registerClass();
    ClassRegistry::define<UnifyConfig>("UnifyConfig")
        .property(KXSwitchConfig, &UnifyConfig::switchConfig)
        .property(KXMasterInfoConfig, &UnifyConfig::masterInfoConfig)
        .property(KXFullScreenAdsConfig, &UnifyConfig::fullScreenAdConfig)
        .property(KXActivityConfig, &UnifyConfig::activityConfig)
        .property(KXBannerConfig, &UnifyConfig::bannerConfig)
        .property(KXWeiboConfig, &UnifyConfig::weiboConfig)
        .property(KXStoreBannerConfig, &UnifyConfig::storeBannerConfig)
        .property(KXNumericalConfig, &UnifyConfig::numericalConfig)
        .property(KXRewardPibbetsStyleConfig, &UnifyConfig::rewardPibbetsStyleConfig)
        .property(KXShopScrollMsgConfig, &UnifyConfig::shopScrollMsgConfig)
        .property(KXMsgAdoptPibbetRangeConfig, &UnifyConfig::msgAdoptPibbetRangeConfig)
        .property(KXBlurVerifyConfig, &UnifyConfig::blurVerifyConfig);
  });
}

}  // namespace kelvo
