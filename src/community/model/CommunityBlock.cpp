#include "community/model/CommunityBlock.h"

#include <mutex>
#include <utility>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void CommunityBlock::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<CommunityBlock>("CommunityBlock")
        .property("blockId", &CommunityBlock::blockId)
        .property("blockName", &CommunityBlock::blockName);
  });
}

CommunityBlock::CommunityBlock(std::int64_t blockId, std::string blockName)
    : blockId(blockId), blockName(std::move(blockName)) {}

std::shared_ptr<CommunityBlock> CommunityBlock::initWithBlockId(std::int64_t blockId, std::string blockName) {
  return std::make_shared<CommunityBlock>(blockId, std::move(blockName));
}

}  // namespace kelvo
