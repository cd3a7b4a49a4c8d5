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

  std::int64_t timesPerDay = 0;  // the ticker runs while today's runs are below this
  std::int64_t numsPerTime = 0;  // messages per run
  std::int64_t delayTime = 0;  // seconds from the page's appearance
  std::int64_t durationPerMsg = 0;  // duration of one message page
};

}  // namespace kelvo
