// The store and bag facade end to end: requests on the older path against
// the loopback fixture server, replies read by the network side (entries
// without their required keys skipped, missing lists a -2049 failure) and
// routed to each operation's delegate by code 0 alone.
#include "user/service/InventoryService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/net/ReachablityManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/service/ServiceHooks.h"
#include "user/model/BubbleItem.h"
#include "user/model/ChargeCardItem.h"
#include "user/model/ShopItem.h"
#include "user/model/SholloItem.h"
#include "user/model/SuperCardItem.h"
#include "user/service/InventoryServiceDelegates.h"

namespace kelvo {
namespace {

using testing::Reply;

// One listener serves all seven delegate slots. Each callback appends a Call labelled with its
// operation, in arrival order. Failures record the result code, and a shollo success records the
// amount consumed. The other fields keep the payload of the last callback.
class Listener : public GetShopItemsDelegate,
                 public GetMyItemsDelegate,
                 public BuyItemDelegate,
                 public BuySholloItemDelegate,
                 public SetBubbleDelegate,
                 public BuyPrepaidCardDelegate,
                 public GetMyItemDetailDelegate {
 public:
  // `code` holds the failure code, or the consumed amount for a shollo success, and 0 for other
  // successes.
  struct Call {
    std::string what;
    std::int64_t code = 0;
  };

  void didGetShopItemsSuccess(const std::vector<std::shared_ptr<ShopItem>>& p,
                              const std::vector<std::shared_ptr<SholloItem>>& s) override {
    pibbetItems = p;
    sholloItems = s;
    calls.push_back({"shop ok"});
  }
  void didGetShopItemsFail(const std::shared_ptr<ServiceResultObject>& r) override { fail("shop fail", *r); }
  void didGetMyItemsSuccess(const std::vector<std::shared_ptr<UserItem>>& items) override {
    bag = items;
    calls.push_back({"bag ok"});
  }
  void didGetMyItemsFail(const std::shared_ptr<ServiceResultObject>& r) override { fail("bag fail", *r); }
  void didBuyItemSuccess(const std::shared_ptr<ShopItem>& item) override {
    handedBack = item;
    calls.push_back({"buy ok"});
  }
  void didBuyItemFail(const std::shared_ptr<ServiceResultObject>& r, const std::shared_ptr<ShopItem>& item) override {
    handedBack = item;
    fail("buy fail", *r);
  }
  // The consumed amount goes into `code`, so the tests read it the same way as a failure code.
  void didBuySholloItemSuccess(std::int64_t consumed) override { calls.push_back({"shollo ok", consumed}); }
  void didBuySholloItemFail(const std::shared_ptr<ServiceResultObject>& r) override { fail("shollo fail", *r); }
  void didSetBubbleSuccess(const std::shared_ptr<BubbleItem>& bubble) override {
    handedBack = bubble;
    calls.push_back({"bubble ok"});
  }
  void didSetBubbleFail(const std::shared_ptr<ServiceResultObject>& r, const std::shared_ptr<BubbleItem>& b) override {
    handedBack = b;
    fail("bubble fail", *r);
  }
  void didBuyPrepaidCardSuccess(const std::shared_ptr<ChargeCardItem>& card) override {
    handedBack = card;
    calls.push_back({"card ok"});
  }
  void didBuyPrepaidCardFail(const std::shared_ptr<ServiceResultObject>& r,
                             const std::shared_ptr<ChargeCardItem>& card) override {
    handedBack = card;
    fail("card fail", *r);
  }
  void didGetMyItemDetailSuccess(const std::shared_ptr<ShopItem>& item, bool buyable,
                                 const std::optional<std::string>& why, std::int64_t balance) override {
    detail = item;
    canBuy = buyable;
    reason = why;
    pibbet = balance;
    calls.push_back({"detail ok"});
  }
  void didGetMyItemDetailFail(const std::shared_ptr<ServiceResultObject>& r, std::int64_t typeId,
                              std::int64_t itemId) override {
    failedType = typeId;
    failedId = itemId;
    fail("detail fail", *r);
  }

  std::vector<Call> calls;
  std::vector<std::shared_ptr<ShopItem>> pibbetItems;
  std::vector<std::shared_ptr<SholloItem>> sholloItems;
  std::vector<std::shared_ptr<UserItem>> bag;
  // A void pointer can hold any of the item types, so a test can compare it by identity with the
  // object it passed in.
  std::shared_ptr<void> handedBack;
  std::shared_ptr<ShopItem> detail;
  bool canBuy = false;
  std::optional<std::string> reason;
  std::int64_t pibbet = 0;
  std::int64_t failedType = 0;
  // The type and id a failed detail reply carried back.
  std::int64_t failedId = 0;

 private:
  void fail(const char* what, const ServiceResultObject& r) { calls.push_back({what, r.code}); }
};

// Always reports Wi-Fi, and its monitoring calls do nothing, so the service sees the network as
// up.
class ReachableNetwork : public ReachablityAdapter {
 public:
  NetworkStatus getCurrentNetworkStatus() override { return kNetworkStatusReachableViaWiFi; }
  void startMonitoring(StatusBlock) override {}
  void stopMonitoring() override {}
};

// The service's seven delegate slots all point at one listener object for the whole test.
class InventoryServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  InventoryServiceOverLoopback() {
    service->setGetShopItemsDelegate(listener);
    service->setGetMyItemsDelegate(listener);
    service->setBuyItemDelegate(listener);
    service->setBuySholloItemDelegate(listener);
    service->setSetBubbleDelegate(listener);
    service->setBuyPrepaidCardDelegate(listener);
    service->setGetItemDetialDelegate(listener);
  }

  // Waits until at least `count` callbacks have been recorded, not exactly that many.
  bool waitForCalls(std::size_t count) {
    return waitFor([&] { return listener->calls.size() >= count; });
  }
  void reset() {
    *listener = Listener{};
    // Clearing the server's records makes `at(0)` and request counts refer to the current row's
    // request only.
    server.clearRecords();
  }

  std::shared_ptr<InventoryService> service = InventoryService::getInstance();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

// Pibbet entries without a name and shollo entries without a price are skipped. The kept entries
// stay in reply order, and absent optional keys read as 0 or false.
TEST_F(InventoryServiceOverLoopback, ShopListsKeepCompleteEntriesInReplyOrder) {
  const Value pibbet = Value::array({
      {{"itemId", 3}, {"itemTypeId", 3}, {"itemName", "申优卡"}, {"pibbetPrice", 30}, {"minStarType", 2},
       {"isSpecialOffer", true}},
      {{"itemId", 4}, {"itemTypeId", 3}, {"pibbetPrice", 40}},  // no name: left out
      {{"itemId", 1}, {"itemTypeId", 4}, {"itemName", "蓝气泡"}, {"pibbetPrice", 10}},
  });
  const Value shollo = Value::array({
      {{"goodsId", 1}, {"name", "永久卡"}, {"price", 50}},
      {{"goodsId", 2}, {"name", "套餐卡"}, {"price", 20}, {"itemCount", 3}},
      {{"goodsId", 3}, {"name", "无价"}},  // no price: left out
  });
  server.route("GET", "/mobile/shopItems.json",
               Reply::json(envelope(0, {{"pibBetItemMMs", pibbet}, {"shoLloItemMMs", shollo}})));
  service->startGetShopItems();
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(listener->calls[0].what, "shop ok");
  ASSERT_EQ(listener->pibbetItems.size(), 2u);
  const auto& card = *listener->pibbetItems[0];
  EXPECT_EQ(card.itemName, "申优卡");
  EXPECT_EQ(card.pibbetPrice, 30);
  EXPECT_EQ(card.minStarType, 2);
  EXPECT_TRUE(card.isSpecialOffer);
  // The goods id stays 0 here because a list entry does not fill it.
  EXPECT_EQ(card.goodId, 0);  // only the detail reply carries the goods id
  const auto& bubble = *listener->pibbetItems[1];
  EXPECT_EQ(bubble.itemTypeId, 4);
  EXPECT_EQ(bubble.minStarType, 0);
  EXPECT_FALSE(bubble.isSpecialOffer);
  ASSERT_EQ(listener->sholloItems.size(), 2u);
  EXPECT_EQ(listener->sholloItems[0]->itemId, 1);
  EXPECT_EQ(listener->sholloItems[0]->sholloPrice, 50);
  EXPECT_EQ(listener->sholloItems[0]->itemCount, 0);
  EXPECT_EQ(listener->sholloItems[1]->itemCount, 3);
}

TEST_F(InventoryServiceOverLoopback, FailuresOfTheShopListCarryTheirCodes) {
  ReachablityManager::sharedManager()->setAdapter(std::make_shared<ReachableNetwork>());
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  // Both a missing second list and a body that is not JSON give -2049. A body with no code gives
  // -2048. A dropped connection gives the service's network-failure code, and any nonzero server
  // code is passed on as it is.
  const Row rows[] = {
      {"second list missing", Reply::json(envelope(0, {{"pibBetItemMMs", Value::array()}})), -2049},
      {"server refusal", Reply::json(envelope(7, {{"pibBetItemMMs", Value::array()}, {"shoLloItemMMs", Value::array()}})),
       7},
      // The older services count only 0 as success.
      {"code one", Reply::json(envelope(1, {{"pibBetItemMMs", Value::array()}, {"shoLloItemMMs", Value::array()}})),
       1},
      {"not JSON", Reply::text("<html>busy</html>", "text/html"), -2049},
      {"no code", Reply::json({{"result", {{"value", {{"pibBetItemMMs", Value::array()}}}}}}), -2048},
      {"connection dropped", Reply::closed(), ServiceResultObject::kNetworkFailure},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reset();
    server.route("GET", "/mobile/shopItems.json", row.reply);
    service->startGetShopItems();
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(listener->calls[0].what, "shop fail");
    EXPECT_EQ(listener->calls[0].code, row.code);
  }
}

TEST_F(InventoryServiceOverLoopback, AServerToastIsShownWhateverTheOutcome) {
  std::vector<std::string> toasts;
  // The hook records each toast the service asks to show.
  ServiceHooks::setToastPresenter([&](const std::string& text, std::int64_t) { toasts.push_back(text); });
  Value body = envelope(5, {{"pibBetItemMMs", Value::array()}, {"shoLloItemMMs", Value::array()}});
  body["result"]["toast"] = "商城维护中";
  server.route("GET", "/mobile/shopItems.json", Reply::json(body));
  service->startGetShopItems();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(listener->calls[0].code, 5);
  // The hook is cleared before `toasts` goes out of scope, so no later call reaches the dead
  // lambda.
  ServiceHooks::setToastPresenter(nullptr);
  EXPECT_EQ(toasts, std::vector<std::string>{"商城维护中"});
}

TEST_F(InventoryServiceOverLoopback, BagBuildsCardsAndBubblesThenChargeRecords) {
  // Types 3 and 4 become a card and a bubble. The type 5 entry and the entry with no item id are
  // skipped, leaving two bag items.
  const Value bag = Value::array({
      {{"itemId", 3}, {"itemTypeId", 3}, {"itemName", "申优卡"}, {"itemCount", 2}, {"lastUseTime", 1000},
       {"expiredTime", 2000}, {"itemDetail", "申请优质解答"}},
      {{"itemId", 7}, {"itemTypeId", 5}, {"itemName", "话费卡"}},  // type 5 is no bag item
      {{"itemId", 1}, {"itemTypeId", 4}, {"itemName", "蓝气泡"}, {"minStarType", 2}},
      {{"itemTypeId", 3}, {"itemName", "无编号"}},
  });
  // Charge records are added after the bag items. The second record has no buy time and is left
  // out, so the bag holds 2 + 1 = 3 items.
  const Value records = Value::array({
      {{"itemId", 9}, {"itemTypeId", 5}, {"itemName", "10元话费"}, {"buyTime", 1500}, {"chongZhiNumber", "13800000000"},
       {"chongZhiState", 1}},
      {{"itemId", 9}, {"itemTypeId", 6}, {"itemName", "Q币"}, {"chongZhiNumber", "10001"}, {"chongZhiState", 0}},
  });
  server.route("GET", "/mobile/myBag.json",
               Reply::json(envelope(0, {{"userBagItemMms", bag}, {"userChongZhiKaRecords", records}})));
  service->startGetMyItems();
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(listener->calls[0].what, "bag ok");
  ASSERT_EQ(listener->bag.size(), 3u);
  auto card = std::dynamic_pointer_cast<SuperCardItem>(listener->bag[0]);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->itemCount, 2);
  EXPECT_EQ(card->lastUseTime, 1000.0);  // seconds in the older bag
  EXPECT_EQ(card->expiredTime, 2000.0);
  EXPECT_EQ(card->itemDetail, "申请优质解答");
  auto bubble = std::dynamic_pointer_cast<BubbleItem>(listener->bag[1]);
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->minStarType, 2);
  EXPECT_EQ(bubble->itemCount, 0);
  EXPECT_EQ(bubble->lastUseTime, std::nullopt);
  auto charge = std::dynamic_pointer_cast<ChargeCardItem>(listener->bag[2]);
  ASSERT_TRUE(charge);
  EXPECT_EQ(charge->purchaseTime, 1500.0);
  EXPECT_EQ(charge->chargeTarget, "13800000000");
  EXPECT_EQ(charge->chargeState, 1);
  EXPECT_EQ(charge->chargeDetail, std::nullopt);
}

TEST_F(InventoryServiceOverLoopback, BagNeedsAtLeastOneOfItsLists) {
  // Charge records alone are enough for success, and the detail string is carried over when
  // present.
  server.route("GET", "/mobile/myBag.json",
               Reply::json(envelope(0, {{"userChongZhiKaRecords",
                                         {{{"itemId", 9}, {"itemTypeId", 11}, {"itemName", "话费"}, {"buyTime", 1},
                                           {"chongZhiNumber", "138"}, {"chongZhiState", 0}, {"chongZhiDetail", "d"}}}}})));
  service->startGetMyItems();
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(listener->calls[0].what, "bag ok");
  ASSERT_EQ(listener->bag.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<ChargeCardItem>(listener->bag[0])->chargeDetail, "d");

  reset();
  // A reply with neither list fails with -2049.
  server.route("GET", "/mobile/myBag.json", Reply::json(envelope(0, {{"other", 1}})));
  service->startGetMyItems();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(listener->calls[0].what, "bag fail");
  EXPECT_EQ(listener->calls[0].code, -2049);
}

TEST_F(InventoryServiceOverLoopback, ItemDetailCarriesTheRequestedTypeAndIdWhateverTheReply) {
  struct Row {
    const char* name;
    Value value;
    const char* what;
    std::int64_t goodId;
    std::string itemName;
  };
  // The goods id, name, price and detail come from the first entry of `shopGoods`. An empty list
  // still succeeds, with those fields left at 0 or empty.
  const Row rows[] = {
      {"a good",
       {{"shopGoods", {{{"goodsId", 88}, {"name", "申优卡"}, {"price", 30}, {"detail", "可申请优质"}}}},
        {"canBuy", true},
        {"reason", "ok"},
        {"pibBet", 120}},
       "detail ok", 88, "申优卡"},
      {"no goods", {{"shopGoods", Value::array()}, {"canBuy", false}}, "detail ok", 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reset();
    server.route("GET", "/mobile/myItem.json", Reply::json(envelope(0, row.value)));
    service->startGetItemDetail(3, 5);
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_EQ(listener->calls[0].what, std::string(row.what));
    ASSERT_TRUE(listener->detail);
    EXPECT_EQ(listener->detail->itemTypeId, 3);
    EXPECT_EQ(listener->detail->itemId, 5);
    EXPECT_EQ(listener->detail->goodId, row.goodId);
    EXPECT_EQ(listener->detail->itemName, row.itemName);
    const auto sent = server.requestsTo("/mobile/myItem.json").at(0);
    EXPECT_EQ(sent.queryParam("itemTypeId"), "3");
    EXPECT_EQ(sent.queryParam("itemId"), "5");
  }
  // After the loop `canBuy` still holds the value from the last row, which had canBuy false.
  EXPECT_FALSE(listener->canBuy);

  // The good row runs again, so the buyability, reason and balance fields are checked from a
  // single reply.
  reset();
  server.route("GET", "/mobile/myItem.json", Reply::json(envelope(0, rows[0].value)));
  service->startGetItemDetail(3, 5);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_TRUE(listener->canBuy);
  EXPECT_EQ(listener->reason, "ok");
  EXPECT_EQ(listener->pibbet, 120);
  EXPECT_EQ(listener->detail->pibbetPrice, 30);
  EXPECT_EQ(listener->detail->itemDetail, "可申请优质");

  reset();
  server.route("GET", "/mobile/myItem.json", Reply::json(envelope(9)));
  // A failed detail reply still reports the type and id that were requested, here 4 and 2.
  service->startGetItemDetail(4, 2);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(listener->calls[0].what, "detail fail");
  EXPECT_EQ(listener->failedType, 4);
  EXPECT_EQ(listener->failedId, 2);
}

TEST_F(InventoryServiceOverLoopback, PurchasesSendTheirValuesAndHandBackWhatTheyCarried) {
  // The two replies are used in turn: the first purchase gets code 0 and the second gets code 3.
  server.route("GET", "/mobile/shopping.json", std::vector<Reply>{Reply::json(envelope(0)), Reply::json(envelope(3))});
  auto good = std::make_shared<ShopItem>();
  good->goodId = 88;
  service->startBuyItem(good, 2);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(listener->calls[0].what, "buy ok");
  EXPECT_EQ(listener->handedBack, good);
  const auto sent = server.requestsTo("/mobile/shopping.json").at(0);
  EXPECT_EQ(sent.queryParam("goodsId"), "88");
  EXPECT_EQ(sent.queryParam("buyCount"), "2");
  service->startBuyItem(good, 1);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(listener->calls[1].what, "buy fail");
  EXPECT_EQ(listener->calls[1].code, 3);

  server.route("GET", "/mobile/setQiPao.json", Reply::json(envelope(0)));
  auto bubble = std::make_shared<BubbleItem>();
  bubble->itemId = 6;
  service->startSetBubble(bubble);
  ASSERT_TRUE(waitForCalls(3));
  EXPECT_EQ(listener->calls[2].what, "bubble ok");
  EXPECT_EQ(listener->handedBack, bubble);
  EXPECT_EQ(server.requestsTo("/mobile/setQiPao.json").at(0).queryParam("itemId"), "6");

  // The card's charge target, empty detail and type go into the query.
  server.route("GET", "/mobile/buyChongZhiKa.json", Reply::json(envelope(0)));
  auto card = std::make_shared<ChargeCardItem>();
  card->itemId = 2;
  card->itemTypeId = 6;
  card->chargeTarget = "10001";
  service->startBuyPrepaidCard(card);
  ASSERT_TRUE(waitForCalls(4));
  EXPECT_EQ(listener->calls[3].what, "card ok");
  EXPECT_EQ(listener->handedBack, card);
  const auto charge = server.requestsTo("/mobile/buyChongZhiKa.json").at(0);
  EXPECT_EQ(charge.queryParam("chongZhiNumber"), "10001");
  EXPECT_EQ(charge.queryParam("chongZhiDetail"), "");
  EXPECT_EQ(charge.queryParam("itemTypeId"), "6");
}

TEST_F(InventoryServiceOverLoopback, SholloPurchaseReportsTheAmountConsumed) {
  struct Row {
    const char* name;
    Value body;
    const char* what;
    std::int64_t number;
  };
  // Without `comsumeShoLloCount` a success reports 0. A refusal passes its server code through.
  const Row rows[] = {
      {"amount", envelope(0, {{"comsumeShoLloCount", 30}}), "shollo ok", 30},
      {"no amount", envelope(0), "shollo ok", 0},
      {"refused", envelope(4), "shollo fail", 4},
  };
  auto item = std::make_shared<SholloItem>();
  item->itemId = 2;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reset();
    server.route("GET", "/mobile/shoppingWithShoLlo.json", Reply::json(row.body));
    service->startBuySholloItem(item, 1);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(listener->calls[0].what, std::string(row.what));
    EXPECT_EQ(listener->calls[0].code, row.number);
    EXPECT_EQ(server.requestsTo("/mobile/shoppingWithShoLlo.json").at(0).queryParam("goodsId"), "2");
  }
}

TEST_F(InventoryServiceOverLoopback, CancelledSholloPurchaseIsNeverHeard) {
  Reply slow = Reply::json(envelope(0, {{"comsumeShoLloCount", 30}}));
  slow.delaySeconds = 0.5;
  server.route("GET", "/mobile/shoppingWithShoLlo.json", slow);
  // The shop list fails with 7. If the shollo reply had still been delivered, it would appear as
  // another call before or beside this one.
  server.route("GET", "/mobile/shopItems.json", Reply::json(envelope(7)));
  service->startBuySholloItem(std::make_shared<SholloItem>(), 1);
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  // Cancelled once the request has reached the server, so the reply is still on its way.
  service->cancelBuySholloItem();
  // Stopped at once, like every other cancel: nothing is left to answer.
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
  service->startGetShopItems();
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(listener->calls.size(), 1u);
  EXPECT_EQ(listener->calls[0].what, "shop fail");
}

TEST_F(InventoryServiceOverLoopback, ReplyWithoutDelegateIsDropped) {
  service->setGetShopItemsDelegate(nullptr);
  server.route("GET", "/mobile/shopItems.json",
               Reply::json(envelope(0, {{"pibBetItemMMs", Value::array()}, {"shoLloItemMMs", Value::array()}})));
  server.route("GET", "/mobile/myBag.json", Reply::json(envelope(0, {{"userBagItemMms", Value::array()}})));
  service->startGetShopItems();
  // Waiting for no open operations ensures the dropped shop reply has been handled before the bag
  // request starts.
  ASSERT_TRUE(waitFor([] { return DataManager::getInstance()->dataNetManager()->getOperationCount() == 0; }));
  service->startGetMyItems();
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(listener->calls.size(), 1u);
  EXPECT_EQ(listener->calls[0].what, "bag ok");
}

TEST_F(InventoryServiceOverLoopback, ClearingASlotLeavesItToTheNextHolder) {
  auto next = std::make_shared<Listener>();
  service->setBuyItemDelegate(next);
  // The slot is held by `next`, so clearing it on behalf of `listener` changes nothing.
  service->clearBuyItemDelegateIfHeldBy(listener.get());
  EXPECT_EQ(service->buyItemDelegate(), next);
  // Only the current holder can clear the slot, which then reads null.
  service->clearBuyItemDelegateIfHeldBy(next.get());
  EXPECT_EQ(service->buyItemDelegate(), nullptr);
}

}  // namespace
}  // namespace kelvo
