#include "account/config/RewardPibbetsStyleConfig.h"

#include <mutex>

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

}  // namespace kelvo
