// The expert levels and the expert entry configurations. A section of the
// unified server settings, made by the mapper and held by the settings
// object; a plain model, main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class MasterConfig;

class MasterInfoConfig : public KVCObject {
 public:
  // Registers the class and its level class with the class registry (once).
  static void registerClass();

  // The levels in order: index 0 bronze, 1 silver, 2 gold.
  std::vector<std::shared_ptr<MasterConfig>> starLevelConfigs;
  // The first element opens the level road.
  std::vector<std::shared_ptr<MasterConfig>> starEnterConfigs;
};

}  // namespace kelvo
