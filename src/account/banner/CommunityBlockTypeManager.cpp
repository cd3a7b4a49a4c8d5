#include "account/banner/CommunityBlockTypeManager.h"

#include <utility>

#include "community/model/CommunityBlock.h"
#include "community/service/GetCommunityBlocksService.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/SharedSlot.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
std::shared_ptr<CommunityBlockTypeManager> CommunityBlockTypeManager::getInstance() {
  auto& instance = sharedSlot<CommunityBlockTypeManager>();
  if (!instance) {
    instance.reset(new CommunityBlockTypeManager);
    instance->start();
  }
  return instance;
}

void CommunityBlockTypeManager::resetForTesting() { sharedSlot<CommunityBlockTypeManager>().reset(); }

CommunityBlockTypeManager::CommunityBlockTypeManager() : communityBlocks_(defaultBlocks()) {}

CommunityBlockTypeManager::~CommunityBlockTypeManager() {
  NotificationCenter::defaultCenter()->removeObserver(memoryWarningToken_);
}

void CommunityBlockTypeManager::start() {
  requestCommunityBlocks();
  memoryWarningToken_ = NotificationCenter::defaultCenter()->addObserver(
      UIApplicationDidReceiveMemoryWarningNotification, nullptr,
      [this](const Notification&) { communityBlocks_.reset(); });
}

std::string CommunityBlockTypeManager::cachePath() { return Sandbox::documentsPath() + "/" + kCacheFileName; }

CommunityBlockTypeManager::Blocks CommunityBlockTypeManager::defaultBlocks() {
  return {CommunityBlock::initWithBlockId(3, "萌图吧"), CommunityBlock::initWithBlockId(1, "明星动漫"),
          CommunityBlock::initWithBlockId(4, "休闲互动"), CommunityBlock::initWithBlockId(2, "学习交流")};
}

const CommunityBlockTypeManager::Blocks& CommunityBlockTypeManager::getCommunityBlocks() {
  if (!communityBlocks_) {
    readCache();
    requestCommunityBlocks();
  }
  return *communityBlocks_;
}

std::size_t CommunityBlockTypeManager::getPageIndexWithBlockId(std::int64_t blockId) {
  const Blocks& blocks = getCommunityBlocks();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i]->blockId == blockId) return i;
  }
  return blocks.size();
}

std::optional<std::string> CommunityBlockTypeManager::getBlockNameWithBlockId(std::int64_t blockId) {
  for (const auto& block : getCommunityBlocks()) {
    if (block->blockId == blockId) return block->blockName;
  }
  return std::nullopt;
}

void CommunityBlockTypeManager::readCache() {
  Blocks blocks = readBlockListFromFile();
  communityBlocks_ = blocks.empty() ? defaultBlocks() : std::move(blocks);
}

CommunityBlockTypeManager::Blocks CommunityBlockTypeManager::readBlockListFromFile() {
  Blocks blocks;
  const std::string path = cachePath();
  Files::waitForLaterWrite(path);
  auto list = PropertyList::readFile(path);
  if (!list.ok() || !list->is_array()) return blocks;
  for (const Value& entry : *list) {
    if (!entry.is_object()) continue;
    const auto id = entry.find(kBlockIdKey);
    const auto name = entry.find(kBlockNameKey);
    const std::int64_t blockId =
        id != entry.end() ? NumberRange::integerInRange(*id).value_or(0) : 0;
    std::string blockName = name != entry.end() && name->is_string() ? name->get<std::string>() : std::string();
    blocks.push_back(CommunityBlock::initWithBlockId(blockId, std::move(blockName)));
  }
  return blocks;
}

void CommunityBlockTypeManager::writeBlockListToFile(const Blocks& blocks) {
  Value list = Value::array();
  for (const auto& block : blocks) list.push_back({{kBlockIdKey, block->blockId}, {kBlockNameKey, block->blockName}});
  // The server sends the list again at every launch; a list lost to a
  // power cut reads as none and the built-in boards stand in. The sandbox's
  // writer makes the file: the reply's handler does not wait for the disk.
  auto bytes = PropertyList::write(list);
  if (bytes.ok()) Files::writeCacheFileLater(cachePath(), std::move(bytes).value());
}

void CommunityBlockTypeManager::requestCommunityBlocks() {
  std::weak_ptr<CommunityBlockTypeManager> weakSelf = weak_from_this();
  GetCommunityBlocksService::getInstance()->startGetCommunityBlocks(
      shared_from_this(), [weakSelf](const std::shared_ptr<ServiceResultObject>& result,
                                     const std::optional<Blocks>& blocks) {
        auto self = weakSelf.lock();
        if (!self || !result || !result->success()) return;
        self->communityBlocks_ = blocks.value_or(Blocks());
        if (!self->communityBlocks_->empty()) writeBlockListToFile(*self->communityBlocks_);
      });
}

}  // namespace kelvo
