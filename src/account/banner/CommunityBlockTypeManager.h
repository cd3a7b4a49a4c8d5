// Holds the community boards (id and name) the community screens page
// through: four built-in boards at first, replaced by the server's list,
// which is cached in a property list in Documents. A memory warning drops the
// list; the next read reloads it from the cache and asks the server again.
// Process-wide (getInstance). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class CommunityBlock;

class CommunityBlockTypeManager : public std::enable_shared_from_this<CommunityBlockTypeManager> {
 public:
  static constexpr const char* kCacheFileName = "com.morrant.kelvo.CommunityBlocks.plist";
  static constexpr const char* kBlockIdKey = "keyBlockId";
  static constexpr const char* kBlockNameKey = "keyBlockName";

  using Blocks = std::vector<std::shared_ptr<CommunityBlock>>;

  // Made on first use with the built-in boards, asking the server at once.
  static std::shared_ptr<CommunityBlockTypeManager> getInstance();
  // Drops the shared manager; the next getInstance() starts a new one.
  static void resetForTesting();
  ~CommunityBlockTypeManager();
  CommunityBlockTypeManager(const CommunityBlockTypeManager&) = delete;
  CommunityBlockTypeManager& operator=(const CommunityBlockTypeManager&) = delete;

  // The boards in page order. With no list in memory: the cached list (the
  // built-in boards when none is cached), and the server is asked again.
  const Blocks& getCommunityBlocks();
  // The position of the first board with `blockId`; the board count when
  // none has it.
  std::size_t getPageIndexWithBlockId(std::int64_t blockId);
  // The name of the first board with `blockId`; nullopt when none has it.
  std::optional<std::string> getBlockNameWithBlockId(std::int64_t blockId);

  // The list in memory; nullopt after a memory warning until the next read.
  const std::optional<Blocks>& communityBlocks() const { return communityBlocks_; }
  static std::string cachePath();

 private:
  CommunityBlockTypeManager();
  void start();
  static Blocks defaultBlocks();
  void readCache();
  static Blocks readBlockListFromFile();
  static void writeBlockListToFile(const Blocks& blocks);
  void requestCommunityBlocks();

  std::optional<Blocks> communityBlocks_;
  ObserverToken memoryWarningToken_ = 0;
};

}  // namespace kelvo
