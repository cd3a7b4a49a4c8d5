// The home page's ticker of recent store purchases: runs per server day,
// messages per run, the delay before it and the time per message.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class ShopScrollMsgConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  // The ticker runs while today's runs are below this.
  std::int64_t timesPerDay = 0;
  // Messages per run.
  std::int64_t numsPerTime = 0;
  // Seconds from the page's appearance.
  std::int64_t delayTime = 0;
  // Duration of one message page.
  std::int64_t durationPerMsg = 0;
};

}  // namespace kelvo
