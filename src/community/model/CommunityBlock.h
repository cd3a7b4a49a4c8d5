// One community board: its id and name. Made by the board list request's
// mapping and by the board manager's built-in list and cache; held by the
// board list. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class CommunityBlock : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  CommunityBlock() = default;
  CommunityBlock(std::int64_t blockId, std::string blockName);
  static std::shared_ptr<CommunityBlock> initWithBlockId(std::int64_t blockId, std::string blockName);

  std::int64_t blockId = 0;
  std::string blockName;
};

}  // namespace kelvo
