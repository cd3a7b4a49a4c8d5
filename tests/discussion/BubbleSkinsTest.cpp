// The chat bubble skins and voice player looks against the loopback fixture
// server and this process's sandbox: what makes a usable skin, what is
// fetched and kept, and what a new launch finds.
#include "discussion/KXBubbleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "discussion/BubblePlayerManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIImage.h"
#include "support/FixtureServer.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

// Reads a bundled PNG to serve as a reply body. If the resource is missing, EXPECT fails the test
// but an image/png reply with an empty body is still returned.
Reply pictureReply(const char* bundleName) {
  auto bytes = Files::read(Bundle::mainBundle()->pathForResource(bundleName, "png"));
  EXPECT_TRUE(bytes.ok()) << bundleName;
  Reply reply;
  reply.contentType = "image/png";
  if (bytes) reply.body.assign(bytes->begin(), bytes->end());
  return reply;
}

class BubbleSkins : public ::testing::Test {
 protected:
  // The server starts and the site points at it before the managers are reset, so new managers
  // build addresses from the fixture server. The skin folder is removed so nothing on disk
  // survives from an earlier test, and the stored player list is dropped. Any bubble picture a
  // test does not route answers 404.
  BubbleSkins() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    (void)Files::remove(Sandbox::documentsPath() + "/" + KXBubbleManager::kFolderName);
    KXBubbleManager::resetSharedManagerForTesting();
    BubblePlayerManager::resetSharedManagerForTesting();
    UserDefaults::standardUserDefaults()->removeObjectForKey(BubblePlayerManager::kPlayerInfosKey);
    server.routePrefix("GET", "/mobile/i/item/bubble/", Reply::text("no such picture", "text/plain", 404));
  }
  ~BubbleSkins() override {
    // Waits for outstanding requests first, so no reply reaches a manager after it is reset; the
    // site address is cleared last.
    EXPECT_TRUE(testing::settleNetwork());
    KXBubbleManager::resetSharedManagerForTesting();
    BubblePlayerManager::resetSharedManagerForTesting();
    ServerConfig::shared()->setSiteURL(std::nullopt);
  }

  void servePictures(const std::string& id) {
    // The normal and `_2x` pictures come from two different bundled images.
    server.route("GET", "/mobile/i/item/bubble/" + id + ".png", pictureReply("image_blueArrow"));
    server.route("GET", "/mobile/i/item/bubble/" + id + "_2x.png", pictureReply("image_refresh_background_1"));
  }
  // Waits for both pictures of `id` on disk.
  bool picturesArrive(const std::string& id) {
    auto manager = KXBubbleManager::sharedManager();
    return RunLoop::main().runUntil(
        [&] {
          // `false` is the normal-scale path and `true` the double-scale one; both must exist.
          return Files::exists(manager->picturePath(id, false)) && Files::exists(manager->picturePath(id, true));
        },
        10);
  }
  // Waits until the catalogue file holds `id` with `insets`.
  bool catalogueHolds(const std::string& id, const std::string& insets) {
    const std::string path = KXBubbleManager::sharedManager()->folderPath() + "/" + KXBubbleManager::kInfosFileName;
    return RunLoop::main().runUntil(
        [&] {
          // The file is reread on each poll because the catalogue is written asynchronously.
          auto stored = PropertyList::readFile(path);
          return stored.ok() && stored->contains(id) && stored->at(id).value("insets", "") == insets;
        },
        10);
  }
  // Waits for `count` requests of the picture of `id` at normal scale.
  bool pictureAskedFor(const std::string& id, std::size_t count) {
    return RunLoop::main().runUntil(
        [&] { return server.requestsTo("/mobile/i/item/bubble/" + id + ".png").size() >= count; }, 10);
  }

  FixtureServer server;
};

TEST_F(BubbleSkins, OnlyAnEntryWithPicturesAndInsetsIsASkin) {
  // Pictures are served for 12, 13 and 14 only, so 15's requests get the 404.
  for (const char* id : {"12", "13", "14"}) servePictures(id);
  // 12 is complete. 13 has zero insets, 14 has a numeric id and no insets, 15 has insets but no
  // pictures, and "../x" is a path.
  server.route("GET", "/mobile/i/item/bubble/bubblesinfos.json",
               Reply::json({{"bubbles",
                             {{{"id", "12"}, {"insets", "{20, 30, 15, 20}"}, {"name", "云朵"}},
                              {{"id", "13"}, {"insets", "{0, 0, 0, 0}"}},
                              {{"id", 14}},
                              {{"id", "15"}, {"insets", "{10, 10, 10, 10}"}},
                              {{"id", "../x"}, {"insets", "{10, 10, 10, 10}"}}}}}));
  auto manager = KXBubbleManager::sharedManager();
  manager->updateBubbles();
  // Waits for the pictures of 12–14 on disk, and for 15 only until its picture has been requested,
  // since it never arrives.
  for (const char* id : {"12", "13", "14"}) ASSERT_TRUE(picturesArrive(id)) << id;
  ASSERT_TRUE(pictureAskedFor("15", 1));

  struct Row {
    const char* name;
    std::int64_t id;
    bool skin;
  };
  // Id 0 and 99 are never in the catalogue. Each of the other rows fails one rule that 12 meets.
  const std::vector<Row> rows = {
      {"no skin chosen", 0, false},        {"not in the catalogue", 99, false},
      {"zero insets", 13, false},          {"no insets", 14, false},
      {"picture never arrived", 15, false}, {"a whole skin", 12, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(manager->getBubbleById(row.id) != nullptr, row.skin);
  }
  auto skin = manager->getBubbleById(12);
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->capInsets(), UIEdgeInsetsMake(20, 30, 15, 20));
  EXPECT_EQ(skin->scale(), 2) << "the double-scale picture on this screen";
  EXPECT_EQ(manager->getBubbleById(12), skin) << "made once, then kept";
  // The extra `name` field survives, so entries are stored whole and not cut down to id and
  // insets.
  EXPECT_EQ(manager->bubblesInfos()["12"]["name"], "云朵") << "entries are kept as received";

  // A path in place of an id never leaves the folder nor reaches the server.
  EXPECT_FALSE(manager->bubblesInfos().contains("../x"));
  EXPECT_TRUE(server.requestsTo("/mobile/i/item/x.png").empty());
  EXPECT_FALSE(Files::exists(Sandbox::documentsPath() + "/x.png"));
}

TEST_F(BubbleSkins, PictureLaterOnDiskIsTakenAtTheNextCall) {
  auto manager = KXBubbleManager::sharedManager();
  // Feeds the catalogue directly, without the catalogue request; 21's picture request still goes
  // out and gets the 404.
  manager->didGetBubbleInfosSuccess({{{"id", "21"}, {"insets", "{20, 30, 15, 20}"}}});
  ASSERT_TRUE(pictureAskedFor("21", 1));
  EXPECT_EQ(manager->getBubbleById(21), nullptr);

  auto bytes = Files::read(Bundle::mainBundle()->pathForResource("image_blueArrow", "png"));
  ASSERT_TRUE(bytes);
  // Only the normal-scale picture is written, and the next lookup builds a skin from it.
  ASSERT_TRUE(Files::writeAtomically(manager->picturePath("21", false), *bytes).ok());
  EXPECT_NE(manager->getBubbleById(21), nullptr) << "the miss was not kept";
}

// The first refresh fails on the 404. The second, after routing, fetches and succeeds. The third
// finds the pictures on disk, so the normal picture's request count stays at 2: one failed, one
// served.
TEST_F(BubbleSkins, FailedPictureIsFetchedAgainAtTheNextRefresh) {
  const Value catalogue = {{{"id", "31"}, {"insets", "{20, 30, 15, 20}"}}};
  auto manager = KXBubbleManager::sharedManager();
  manager->didGetBubbleInfosSuccess(catalogue);
  ASSERT_TRUE(pictureAskedFor("31", 1));
  EXPECT_EQ(manager->getBubbleById(31), nullptr);

  servePictures("31");
  manager->didGetBubbleInfosSuccess(catalogue);
  ASSERT_TRUE(picturesArrive("31"));
  EXPECT_NE(manager->getBubbleById(31), nullptr) << "a bought skin is not left a default bubble";

  manager->didGetBubbleInfosSuccess(catalogue);
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(server.requestsTo("/mobile/i/item/bubble/31.png").size(), 2u) << "pictures on disk are not fetched again";
}

TEST_F(BubbleSkins, KnownSkinKeepsItsFirstInsetsAcrossLaunches) {
  servePictures("41");
  KXBubbleManager::sharedManager()->didGetBubbleInfosSuccess({{{"id", "41"}, {"insets", "{20, 30, 15, 20}"}}});
  ASSERT_TRUE(picturesArrive("41"));
  // The catalogue file is written asynchronously, so this waits for it before the relaunch.
  ASSERT_TRUE(catalogueHolds("41", "{20, 30, 15, 20}"));

  // Resetting only the manager stands in for a relaunch: the folder on disk stays, so the new
  // manager reads the stored catalogue.
  KXBubbleManager::resetSharedManagerForTesting();
  auto relaunched = KXBubbleManager::sharedManager();
  ASSERT_NE(relaunched->getBubbleById(41), nullptr) << "the stored catalogue serves before any refresh";
  // A refresh with other insets for a known id keeps both the skin's insets and the stored ones.
  relaunched->didGetBubbleInfosSuccess({{{"id", "41"}, {"insets", "{5, 5, 5, 5}"}}});
  EXPECT_EQ(relaunched->getBubbleById(41)->capInsets(), UIEdgeInsetsMake(20, 30, 15, 20));
  EXPECT_TRUE(catalogueHolds("41", "{20, 30, 15, 20}"));
}

TEST_F(BubbleSkins, MemoryWarningRebuildsTheSkinFromDisk) {
  servePictures("51");
  auto manager = KXBubbleManager::sharedManager();
  manager->didGetBubbleInfosSuccess({{{"id", "51"}, {"insets", "{20, 30, 15, 20}"}}});
  ASSERT_TRUE(picturesArrive("51"));
  auto before = manager->getBubbleById(51);
  ASSERT_NE(before, nullptr);

  // After the warning the skin is built again from the files on disk, giving a different object.
  UIApplication::sharedApplication()->simulateMemoryWarning();
  auto after = manager->getBubbleById(51);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
}

class BubblePlayers : public BubbleSkins {
 protected:
  static Value players(const Value& list) {
    // Wraps a list in the result envelope with code 0, the shape of a successful player reply.
    return {{"result", {{"resultCode", {{"code", 0}}}, {"value", {{"players", list}}}}}};
  }
  static void store(const Value& list) {
    UserDefaults::standardUserDefaults()->setObject(list, BubblePlayerManager::kPlayerInfosKey);
  }
  bool answered() {
    // Waits for exactly one request to the player list and then for the network to settle, so the
    // reply has been handled.
    return RunLoop::main().runUntil([&] { return server.requestsTo(kPath).size() == 1; }, 10) &&
           testing::settleNetwork();
  }
  static constexpr const char* kPath = "/mobile/i/item/player/player.json";
};

TEST_F(BubblePlayers, StoredListServesUntilTheServerAnswersThenOnlyTheServers) {
  // Two stored entries. The server's reply has one and is delayed 0.3 seconds, so the lookups
  // below run against the stored list.
  store({{{"bubbleId", 7}, {"direction", 0}, {"playerId", 4}}, {{"bubbleId", 8}, {"direction", 1}, {"playerId", 5}}});
  Reply reply = Reply::json(players({{{"bubbleId", 7}, {"direction", 0}, {"playerId", 6}}}));
  reply.delaySeconds = 0.3;
  server.route("GET", kPath, reply);
  auto manager = BubblePlayerManager::sharedManager();
  manager->getBubblePlayerInfos();
  ASSERT_NE(manager->getBubblePlayer(7, 0), nullptr);
  EXPECT_EQ(manager->getBubblePlayer(7, 0)->playerId, 4);
  // Lookups match on both bubble id and direction.
  EXPECT_EQ(manager->getBubblePlayer(7, 1), nullptr) << "the side must match too";

  ASSERT_TRUE(answered());
  ASSERT_NE(manager->getBubblePlayer(7, 0), nullptr);
  EXPECT_EQ(manager->getBubblePlayer(7, 0)->playerId, 6);
  EXPECT_EQ(manager->getBubblePlayer(8, 1), nullptr) << "the server's list replaces the stored one";
  // The server's list is also written back to user defaults in place of the stored one.
  EXPECT_EQ(UserDefaults::standardUserDefaults()->objectForKey(BubblePlayerManager::kPlayerInfosKey),
            Value::array({{{"bubbleId", 7}, {"direction", 0}, {"playerId", 6}}}));
}

TEST_F(BubblePlayers, ReplyWithoutTheListOrRefusedKeepsTheStoredCopy) {
  const Value stored = {{{"bubbleId", 7}, {"direction", 0}, {"playerId", 4}}};
  struct Row {
    const char* name;
    Reply reply;
  };
  // A reply without `players`, a refusing result code, and a closed connection each leave the
  // stored copy in memory and on disk.
  const std::vector<Row> rows = {
      {"no players", Reply::json({{"result", {{"resultCode", {{"code", 0}}}, {"value", {{"other", 1}}}}}})},
      {"refused", Reply::json({{"result", {{"resultCode", {{"code", 3}}}, {"value", {{"players", {}}}}}}})},
      {"server down", Reply::closed()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row clears the records, stores the list again and resets the manager, so `answered`
    // counts only this row's request and every row starts from the same stored copy.
    server.clearRecords();
    store(stored);
    BubblePlayerManager::resetSharedManagerForTesting();
    server.route("GET", kPath, row.reply);
    auto manager = BubblePlayerManager::sharedManager();
    manager->getBubblePlayerInfos();
    ASSERT_TRUE(answered());
    EXPECT_EQ(UserDefaults::standardUserDefaults()->objectForKey(BubblePlayerManager::kPlayerInfosKey), stored);
    ASSERT_NE(manager->getBubblePlayer(7, 0), nullptr);
    EXPECT_EQ(manager->getBubblePlayer(7, 0)->playerId, 4);
  }
}

}  // namespace
}  // namespace kelvo
