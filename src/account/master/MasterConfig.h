// One expert level of the level settings (bronze, silver, gold) or the
// entry configuration that opens the level road: its type, name, required
// items and the total at which a user counts as near it. A plain model made
// by the mapper and held by MasterInfoConfig and MasterInfoManager. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class StarData;

class MasterConfig : public KVCObject {
 public:
  // Registers the class and its item class with the class registry (once).
  static void registerClass();

  std::int64_t starType = 0;  // the level type code
  std::string starName;       // shown on the level road
  // The items required for the level, with the required counts.
  std::vector<std::shared_ptr<StarData>> starRequirement;
  // The total of counted items at which a user is near this level.
  std::int64_t minBaseNumber = 0;
  // Carried with the level; nothing reads it.
  std::int64_t maxBaseNumber = 0;
};

}  // namespace kelvo
