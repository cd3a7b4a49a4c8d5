// The unified server settings: one object per section of the settings
// document, each null when the document had no usable section. Made by the
// mapper ("getUnifyConfig") from a whole settings reply; held by
// UnifyConfigManager and replaced whole on each successful fetch. Readers ask
// the manager for a section by one of the names below. Main thread.
#pragma once

#include <memory>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class BannerConfig;
class BlurVerifyConfig;
class FullScreenAdConfig;
class MasterInfoConfig;
class MsgAdoptPibbetRangeConfig;
class NumericalConfig;
class RewardPibbetsStyleConfig;
class ShopScrollMsgConfig;
class StoreBannerConfig;
class SwitchConfig;
class WeiboConfig;

// Section names: each is the property's name on UnifyConfig.
inline constexpr const char* KXSwitchConfig = "switchConfig";
inline constexpr const char* KXMasterInfoConfig = "masterInfoConfig";
// Plural in the name only: the section is "fullScreenAdConfig".
inline constexpr const char* KXFullScreenAdsConfig = "fullScreenAdConfig";
inline constexpr const char* KXActivityConfig = "activityConfig";
inline constexpr const char* KXBannerConfig = "bannerConfig";
inline constexpr const char* KXWeiboConfig = "weiboConfig";
inline constexpr const char* KXStoreBannerConfig = "storeBannerConfig";
inline constexpr const char* KXNumericalConfig = "numericalConfig";
inline constexpr const char* KXRewardPibbetsStyleConfig = "rewardPibbetsStyleConfig";
inline constexpr const char* KXShopScrollMsgConfig = "shopScrollMsgConfig";
inline constexpr const char* KXMsgAdoptPibbetRangeConfig = "msgAdoptPibbetRangeConfig";
inline constexpr const char* KXBlurVerifyConfig = "blurVerifyConfig";

class UnifyConfig : public KVCObject {
 public:
  // Registers the class, its properties and every section class this
  // library defines (once).
  static void registerClass();

  std::shared_ptr<SwitchConfig> switchConfig;
  std::shared_ptr<MasterInfoConfig> masterInfoConfig;
  std::shared_ptr<FullScreenAdConfig> fullScreenAdConfig;
  // The activity model ("ActivityBean") belongs to the activity services;
  // typed loosely so the settings do not depend on them.
  std::shared_ptr<KVCObject> activityConfig;
  std::shared_ptr<BannerConfig> bannerConfig;
  std::shared_ptr<WeiboConfig> weiboConfig;
  std::shared_ptr<StoreBannerConfig> storeBannerConfig;
  std::shared_ptr<NumericalConfig> numericalConfig;
  std::shared_ptr<RewardPibbetsStyleConfig> rewardPibbetsStyleConfig;
  std::shared_ptr<ShopScrollMsgConfig> shopScrollMsgConfig;
  std::shared_ptr<MsgAdoptPibbetRangeConfig> msgAdoptPibbetRangeConfig;
  std::shared_ptr<BlurVerifyConfig> blurVerifyConfig;
};

}  // namespace kelvo
