#include <gtest/gtest.h>

#include <string>

#include "DemoRoutes.h"
#include "DemoSite.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo::sitetest {
namespace {

// A user with 100 Pibbet and 20 Shollo, a card of 30, a bubble for experts
// of level 2, a lamp shipped after review, a question card for Shollo.
Value storeData() {
  return Value{
      {"user", {{{"id", "20817"}, {"uName", "小明"}, {"pibbet", 100}, {"shollo", 20}, {"starType", 1}}}},
      {"good",
       {{{"id", 88}, {"itemTypeId", 3}, {"itemId", 3}, {"name", "申优卡"}, {"price", 30}, {"detail", "申请优质解答"},
         {"shelf", 1}, {"imgUrl", "${baseUrl}/mobile/i/MyItem/Icon/icon_3_3.png"}},
        {{"id", 91}, {"itemTypeId", 4}, {"itemId", 1}, {"name", "学霸气泡"}, {"price", 20}, {"minStarType", 2},
         {"shelf", 1}},
        {{"id", 92}, {"itemTypeId", 5}, {"itemId", 1}, {"name", "10元话费"}, {"price", 160}, {"shelf", -1}},
        {{"id", 41}, {"itemTypeId", 10}, {"itemId", 41}, {"name", "护眼台灯"}, {"price", 80}, {"shelf", 0},
         {"imgUrl", "${baseUrl}/demo/items/lamp.png"}}}},
      {"sholloGood", {{{"id", 7}, {"name", "套餐黄金提问卡"}, {"price", 20}, {"itemCount", 3}}}},
      {"bagItem", {{{"id", 1}, {"userId", "20817"}, {"itemTypeId", 3}, {"itemId", 3}, {"itemName", "申优卡"},
                    {"itemCount", 1}, {"expiredTimeMinutesAgo", -600}}}}};
}

class StoreRoutes : public ::testing::Test {
 protected:
  long long pibbet() { return site.store().get("user", "20817")->value("pibbet", -1LL); }
  Value bag() { return site.get("/mobile/myBag.json").value(); }
  DemoSite site{storeData(), addStoreRoutes};
};

TEST_F(StoreRoutes, TheShopListsPibbetItemsAndShollohItemsButNotShippedGoods) {
  const auto shop = site.get("/mobile/shopItems.json");
  ASSERT_EQ(shop.code(), 0);
  ASSERT_EQ(shop.value()["pibBetItemMMs"].size(), 3u);
  EXPECT_EQ(shop.value()["pibBetItemMMs"][0],
            (Value{{"itemId", 3}, {"itemTypeId", 3}, {"itemName", "申优卡"}, {"pibbetPrice", 30}, {"minStarType", 0},
                   {"isSpecialOffer", false}}));
  EXPECT_EQ(shop.value()["shoLloItemMMs"][0],
            (Value{{"goodsId", 7}, {"name", "套餐黄金提问卡"}, {"price", 20}, {"itemCount", 3}}));
}

TEST_F(StoreRoutes, AnItemsDetailSaysWhetherTheUserCanPayForIt) {
  struct Row {
    const char* name;
    const char* type;
    const char* id;
    bool canBuy;
    const char* reason;
  } rows[] = {
      {"a card within the balance", "3", "3", true, ""},
      {"a bubble above the user's level", "4", "1", false, "你的达人等级不够，暂时不能兑换"},
      {"a charge above the balance", "5", "1", false, "Pibbet不足"},
      {"nothing of that id", "3", "9", false, "商品已下架"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto detail = site.get("/mobile/myItem.json", {{"itemTypeId", row.type}, {"itemId", row.id}});
    ASSERT_EQ(detail.code(), 0);
    EXPECT_EQ(detail.value()["canBuy"], row.canBuy);
    EXPECT_EQ(detail.value()["reason"], row.reason);
    EXPECT_EQ(detail.value()["pibBet"], 100);
  }
  const Value good = site.get("/mobile/myItem.json", {{"itemTypeId", "3"}, {"itemId", "3"}}).value()["shopGoods"][0];
  EXPECT_EQ(good, (Value{{"goodsId", 88}, {"name", "申优卡"}, {"price", 30}, {"minStarType", 0}, {"detail", "申请优质解答"}}));
}

TEST_F(StoreRoutes, APurchaseTakesItsPriceAndPutsTheItemInTheBag) {
  ASSERT_EQ(site.get("/mobile/shopping.json", {{"goodsId", "88"}, {"buyCount", "2"}}).code(), 0);
  EXPECT_EQ(pibbet(), 40);
  const Value cards = bag()["userBagItemMms"];
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0]["itemCount"], 3);
  EXPECT_EQ(bag()["propertyItems"][0]["itemCount"], 3);
  // Shipped goods wait for their review in the bag's goods list.
  ASSERT_EQ(site.post("/mobile/shopping.json", {{"goodsId", "41"}, {"buyCount", "1"}}).code(), -1);
  EXPECT_EQ(pibbet(), 40);
  site.store().put("user", "20817", Value{{"id", "20817"}, {"pibbet", 100}, {"starType", 1}});
  ASSERT_EQ(site.post("/mobile/shopping.json", {{"goodsId", "41"}, {"buyCount", "1"}}).code(), 0);
  EXPECT_EQ(pibbet(), 20);
  const Value goods = bag()["entityItems"];
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0]["itemName"], "护眼台灯");
  EXPECT_EQ(goods[0]["verifyState"], 0);
  EXPECT_EQ(goods[0]["imgUrls"][0], site.context().baseUrl + "/demo/items/lamp.png");
}

TEST_F(StoreRoutes, ARefusedPurchaseTakesNothingAndAddsNothing) {
  struct Row {
    const char* name;
    const char* path;
    Params params;
  } rows[] = {
      {"above the balance", "/mobile/shopping.json", {{"goodsId", "88"}, {"buyCount", "4"}}},
      {"above the user's level", "/mobile/shopping.json", {{"goodsId", "91"}, {"buyCount", "1"}}},
      {"no such good", "/mobile/shopping.json", {{"goodsId", "404"}, {"buyCount", "1"}}},
      {"no count", "/mobile/shopping.json", {{"goodsId", "88"}, {"buyCount", "0"}}},
      {"a charge without its number", "/mobile/buyChongZhiKa.json", {{"itemTypeId", "5"}, {"itemId", "1"}}},
      {"Shollo above the balance", "/mobile/shoppingWithShoLlo.json", {{"goodsId", "7"}, {"buyCount", "2"}}},
      // Counts whose price would overflow, or wrap round to a few Pibbet.
      {"the largest count", "/mobile/shopping.json", {{"goodsId", "88"}, {"buyCount", "9223372036854775807"}}},
      {"a count that wraps", "/mobile/shopping.json", {{"goodsId", "88"}, {"buyCount", "368934881474191033"}}},
      {"the largest Shollo count", "/mobile/shoppingWithShoLlo.json", {{"goodsId", "7"}, {"buyCount", "9223372036854775807"}}},
  };
  const Value before = bag();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(site.get(row.path, row.params).code(), 0);
  }
  EXPECT_EQ(pibbet(), 100);
  EXPECT_EQ(bag(), before);
}

TEST_F(StoreRoutes, ShollohBuysQuestionCards) {
  const auto bought = site.get("/mobile/shoppingWithShoLlo.json", {{"goodsId", "7"}, {"buyCount", "1"}});
  ASSERT_EQ(bought.code(), 0);
  EXPECT_EQ(bought.value()["comsumeShoLloCount"], 20);
  EXPECT_EQ(site.get("/mobile/queryTiWenKa.json").value()["tiWenKaCount"], 3);
}

TEST_F(StoreRoutes, AChargeIsRecordedWithItsNumber) {
  site.store().put("user", "20817", Value{{"id", "20817"}, {"pibbet", 200}});
  ASSERT_EQ(site.get("/mobile/buyChongZhiKa.json", {{"itemTypeId", "5"}, {"itemId", "1"}, {"chongZhiNumber", "13800001111"},
                                                     {"chongZhiDetail", ""}})
                .code(),
            0);
  EXPECT_EQ(pibbet(), 40);
  const Value charges = bag()["userChongZhiKaRecords"];
  ASSERT_EQ(charges.size(), 1u);
  EXPECT_EQ(charges[0]["chongZhiNumber"], "13800001111");
}

TEST_F(StoreRoutes, OnlyAnOwnedBubbleIsPutInUse) {
  EXPECT_NE(site.get("/mobile/setQiPao.json", {{"itemId", "1"}}).code(), 0);
  site.store().put("user", "20817", Value{{"id", "20817"}, {"pibbet", 100}, {"starType", 2}});
  ASSERT_EQ(site.get("/mobile/shopping.json", {{"goodsId", "91"}, {"buyCount", "1"}}).code(), 0);
  EXPECT_EQ(site.get("/mobile/setQiPao.json", {{"itemId", "1"}}).code(), 0);
  EXPECT_EQ(site.store().get("user", "20817")->value("bubbleItemId", 0LL), 1);
}

TEST_F(StoreRoutes, TheStorePageShelvesCarryPicturesAndPricesInPibbet) {
  const auto props = site.get("/mbweb/store/items.json", {{"type", "1"}});
  ASSERT_EQ(props.code(), 0);
  ASSERT_EQ(props.value()["items"].size(), 2u);
  EXPECT_EQ(props.value()["items"][0]["goodsId"], 88);
  EXPECT_EQ(props.value()["items"][0]["currency"], "Pibbet");
  EXPECT_EQ(props.value()["items"][0]["imgUrl"], site.context().baseUrl + "/mobile/i/MyItem/Icon/icon_3_3.png");
  EXPECT_EQ(props.value()["pibbet"], 100);
  const auto goods = site.post("/mbweb/store/items.json", {{"type", "0"}});
  ASSERT_EQ(goods.value()["items"].size(), 1u);
  EXPECT_EQ(goods.value()["items"][0]["name"], "护眼台灯");
}

}  // namespace
}  // namespace kelvo::demo::sitetest
