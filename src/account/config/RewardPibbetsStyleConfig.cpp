#include "account/config/RewardPibbetsStyleConfig.h"

#include <mutex>

#include "account/config/UnifyConfigManager.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void RewardPibbetsStyleConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<RewardPibbetsStyleConfig>("RewardPibbetsStyleConfig")
        .property("firstLevelMaxRewardNums", &RewardPibbetsStyleConfig::firstLevelMaxRewardNums)
        .property("secondLevelMaxRewardNums", &RewardPibbetsStyleConfig::secondLevelMaxRewardNums);
  });
}

RewardPibbetsStyleConfig::Icon RewardPibbetsStyleConfig::iconForReward(std::int64_t reward) {
  const auto config =
      UnifyConfigManager::sharedManager()->getConfigWithName<RewardPibbetsStyleConfig>("rewardPibbetsStyleConfig");
  if (!config || reward <= config->firstLevelMaxRewardNums) return {"image_pibbets_icon_one22x36", 11};
  if (reward <= config->secondLevelMaxRewardNums) return {"image_pibbets_icon_two32x36", 16};
  return {"image_pibbets_icon_three32x36", 16};
}

}  // namespace kelvo
