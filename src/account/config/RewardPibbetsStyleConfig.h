// Which currency icon a question's reward shows: up to and including the
// first limit the first icon, up to and including the second the second,
// above it the third.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class RewardPibbetsStyleConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::int64_t firstLevelMaxRewardNums = 0;
  std::int64_t secondLevelMaxRewardNums = 0;

  // The icon of a reward and its width in points.
  struct Icon {
    const char* imageName;
    double width;
  };
  // The icon of `reward` under the section "rewardPibbetsStyleConfig" of the
  // unified settings; the first icon while the section is missing.
  static Icon iconForReward(std::int64_t reward);
};

}  // namespace kelvo
