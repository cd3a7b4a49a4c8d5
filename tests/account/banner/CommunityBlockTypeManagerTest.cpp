// The board list against the loopback fixture server: the built-in boards
// until the server answers, the server's list replacing them and cached in
// Documents, and the cache read back after a memory warning.
#include "account/banner/CommunityBlockTypeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "community/model/CommunityBlock.h"
#include "community/service/GetCommunityBlocksService.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {
namespace community_block_type_manager_test {

using testing::Reply;

constexpr const char* kPath = "/mobile/forumBlockDefine.json";

std::vector<std::int64_t> idsOf(const CommunityBlockTypeManager::Blocks& blocks) {
  std::vector<std::int64_t> ids;
  for (const auto& block : blocks) ids.push_back(block->blockId);
  return ids;
}

Value boards(std::initializer_list<std::pair<int, const char*>> list) {
  Value blocks = Value::array();
  for (const auto& [id, name] : list) blocks.push_back({{"id", id}, {"name", name}});
  return testing::SiteOverLoopback::envelope(0, Value{{"blocks", blocks}});
}

class CommunityBlockTypeManagerOverLoopback : public testing::SiteOverLoopback {
 protected:
  // Waits until every board request has been answered.
  bool settle() {
    return waitFor([] { return GetCommunityBlocksService::getInstance()->observables().empty(); });
  }
  static void memoryWarning() {
    NotificationCenter::defaultCenter()->post(UIApplicationDidReceiveMemoryWarningNotification);
  }
};

TEST_F(CommunityBlockTypeManagerOverLoopback, BuiltInBoardsUntilTheServerAnswers) {
  server.route("GET", kPath, Reply::json(envelopeWithoutValue(500)));
  auto manager = CommunityBlockTypeManager::getInstance();
  ASSERT_TRUE(settle());
  EXPECT_EQ(idsOf(manager->getCommunityBlocks()), (std::vector<std::int64_t>{3, 1, 4, 2}));
  EXPECT_EQ(manager->getBlockNameWithBlockId(4), "休闲互动");
  EXPECT_EQ(manager->getPageIndexWithBlockId(2), 3u);
  EXPECT_EQ(manager->getPageIndexWithBlockId(99), 4u);
  EXPECT_FALSE(manager->getBlockNameWithBlockId(99));
  Files::waitForLaterWrites();
  EXPECT_FALSE(Files::exists(CommunityBlockTypeManager::cachePath()));
}

TEST_F(CommunityBlockTypeManagerOverLoopback, ServerListIsCachedAndReadBackAfterMemoryWarning) {
  server.route("GET", kPath, Reply::json(boards({{9, "Puzzles"}, {5, "Books"}})));
  auto manager = CommunityBlockTypeManager::getInstance();
  ASSERT_TRUE(settle());
  EXPECT_EQ(idsOf(manager->getCommunityBlocks()), (std::vector<std::int64_t>{9, 5}));
  // The list is written behind the reply's handler.
  Files::waitForLaterWrites();
  auto cached = PropertyList::readFile(CommunityBlockTypeManager::cachePath());
  ASSERT_TRUE(cached.ok());
  EXPECT_EQ(*cached, (Value{{{"keyBlockId", 9}, {"keyBlockName", "Puzzles"}},
                            {{"keyBlockId", 5}, {"keyBlockName", "Books"}}}));

  // The server fails from now on: the cache is what remains.
  server.route("GET", kPath, Reply::closed());
  memoryWarning();
  EXPECT_FALSE(manager->communityBlocks());
  EXPECT_EQ(idsOf(manager->getCommunityBlocks()), (std::vector<std::int64_t>{9, 5}));
  EXPECT_EQ(manager->getBlockNameWithBlockId(5), "Books");
  ASSERT_TRUE(settle());
  EXPECT_EQ(idsOf(manager->getCommunityBlocks()), (std::vector<std::int64_t>{9, 5}));
}

TEST_F(CommunityBlockTypeManagerOverLoopback, EmptyServerListEmptiesMemoryButNotTheCache) {
  server.route("GET", kPath, Reply::json(boards({{9, "Puzzles"}})));
  auto manager = CommunityBlockTypeManager::getInstance();
  ASSERT_TRUE(settle());
  server.route("GET", kPath, Reply::json(boards({})));
  memoryWarning();
  manager->getCommunityBlocks();
  ASSERT_TRUE(settle());

  EXPECT_TRUE(manager->getCommunityBlocks().empty());
  EXPECT_EQ(manager->getPageIndexWithBlockId(9), 0u);
  // The list is written behind the reply's handler.
  Files::waitForLaterWrites();
  auto cached = PropertyList::readFile(CommunityBlockTypeManager::cachePath());
  ASSERT_TRUE(cached.ok());
  EXPECT_EQ(cached->size(), 1u);
}

TEST_F(CommunityBlockTypeManagerOverLoopback, DamagedCacheFallsBackToBuiltInBoards) {
  server.route("GET", kPath, Reply::closed());
  auto manager = CommunityBlockTypeManager::getInstance();
  ASSERT_TRUE(settle());
  ASSERT_TRUE(Files::writeAtomically(CommunityBlockTypeManager::cachePath(), std::string("<plist><array>")).ok());
  memoryWarning();
  EXPECT_EQ(idsOf(manager->getCommunityBlocks()), (std::vector<std::int64_t>{3, 1, 4, 2}));
  ASSERT_TRUE(settle());
}

}  // namespace community_block_type_manager_test
}  // namespace
}  // namespace kelvo
