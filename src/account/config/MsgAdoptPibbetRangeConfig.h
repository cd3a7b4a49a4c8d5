// The balance limits that choose the look of the adoption list's mascot
// header: up to and including level 1 the first, up to level 2 the second,
// above it the third.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class MsgAdoptPibbetRangeConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::int64_t msgAdoptPibbetlevel1 = 0;
  std::int64_t msgAdoptPibbetlevel2 = 0;
};

}  // namespace kelvo
