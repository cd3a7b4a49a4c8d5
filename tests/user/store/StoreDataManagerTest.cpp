// The store's goods cache against the loopback fixture server: the tab
// table, look-ups before and after loading, one request for a loaded
// cache, an empty Pibbet list asked again, and the delegate slot kept by
// the client that took it last.
#include "user/store/StoreDataManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"
#include "user/model/ShopItem.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

class Client : public StoreDataSourceDelegate {
 public:
  void didGetItemsSuccess() override { heard.push_back("loaded"); }
  void didGetItemsFail(const std::shared_ptr<ServiceResultObject>& result) override {
    heard.push_back("failed " + std::to_string(result->code));
  }
  std::vector<std::string> heard;
};

Value good(int type, int id, int price) {
  return {{"itemId", id}, {"itemTypeId", type}, {"pibbetPrice", price}, {"itemName", "good" + std::to_string(id)}};
}

Value shopReply(Value pibbet) {
  return {{"result",
           {{"resultCode", {{"code", 0}}},
            {"value", {{"pibBetItemMMs", std::move(pibbet)}, {"shoLloItemMMs", Value::array()}}}}}};
}

class StoreDataManagerOverLoopback : public ::testing::Test {
 protected:
  StoreDataManagerOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    store->setDataSourceWithPibbet({}, {});
    store->setDataSourceDelegate(client);
  }
  ~StoreDataManagerOverLoopback() override {
    store->setDataSourceDelegate(nullptr);
    store->setDataSourceWithPibbet({}, {});
    ServerConfig::shared()->setSiteURL(std::nullopt);
  }

  void loadAndWait(const std::shared_ptr<Client>& who) {
    const auto before = who->heard.size();
    store->tryGetDataSource();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return who->heard.size() > before; }, 10));
  }

  FixtureServer server;
  std::shared_ptr<StoreDataManager> store = StoreDataManager::getInstance();
  std::shared_ptr<Client> client = std::make_shared<Client>();
};

TEST_F(StoreDataManagerOverLoopback, TabsSelectTheirTypesInCacheOrder) {
  EXPECT_EQ(store->getShopItemWithType(5, 2), nullptr);  // nothing loaded yet
  server.route("GET", "/mobile/shopItems.json",
               Reply::json(shopReply({good(5, 2, 300), good(3, 1, 50), good(6, 1, 400), good(4, 9, 20), good(5, 1, 100)})));
  loadAndWait(client);
  ASSERT_EQ(client->heard, std::vector<std::string>{"loaded"});

  struct Row {
    std::int64_t tab;
    std::vector<std::pair<int, int>> typeAndId;
  };
  const std::vector<Row> rows = {{1, {{3, 1}}}, {2, {{4, 9}}}, {3, {{5, 2}, {6, 1}, {5, 1}}}, {4, {}}, {0, {}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tab);
    std::vector<std::pair<int, int>> got;
    for (const auto& item : store->getDataSourceWithType(row.tab)) got.emplace_back(item->itemTypeId, item->itemId);
    EXPECT_EQ(got, row.typeAndId);
  }
  auto found = store->getShopItemWithType(6, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->pibbetPrice, 400);
  EXPECT_EQ(found->goodId, 0);  // the list carries no goods id
  EXPECT_EQ(store->getShopItemWithType(6, 2), nullptr);
  EXPECT_EQ(StoreDataManager::getItemKey(5, 12), "5_12");
}

TEST_F(StoreDataManagerOverLoopback, ALoadedCacheAnswersAtOnceAndAnEmptyListAsksAgain) {
  server.route("GET", "/mobile/shopItems.json",
               std::vector<Reply>{Reply::json(shopReply(Value::array())), Reply::json(shopReply({good(4, 9, 20)}))});
  loadAndWait(client);
  EXPECT_EQ(store->getShopItemWithType(4, 9), nullptr);
  loadAndWait(client);  // the empty list left the goods unloaded
  EXPECT_EQ(server.requestsTo("/mobile/shopItems.json").size(), 2u);
  ASSERT_NE(store->getShopItemWithType(4, 9), nullptr);

  store->tryGetDataSource();  // answered from the cache, synchronously
  EXPECT_EQ(client->heard, (std::vector<std::string>{"loaded", "loaded", "loaded"}));
  store->setDataSourceDelegate(nullptr);
  store->tryGetDataSource();
  RunLoop::main().runUntil([] { return false; }, 0.2);
  EXPECT_EQ(server.requestsTo("/mobile/shopItems.json").size(), 2u);
}

TEST_F(StoreDataManagerOverLoopback, TheLastClientHoldsTheSlotAndAFailureReachesOnlyIt) {
  auto second = std::make_shared<Client>();
  store->setDataSourceDelegate(second);
  // The first client going away leaves the second one's slot alone.
  store->clearDataSourceDelegateIfHeldBy(client.get());
  EXPECT_EQ(store->dataSourceDelegate(), second);
  server.route("GET", "/mobile/shopItems.json",
               Reply::json({{"result", {{"resultCode", {{"code", 3}, {"detail", "busy"}}}}}}));
  loadAndWait(second);
  EXPECT_EQ(second->heard, std::vector<std::string>{"failed 3"});
  EXPECT_TRUE(client->heard.empty());
  store->clearDataSourceDelegateIfHeldBy(second.get());
  EXPECT_EQ(store->dataSourceDelegate(), nullptr);
}

}  // namespace
}  // namespace kelvo
