// The store and the bag: the goods on sale for Pibbet and for Shollo, one
// good's details with whether the user can pay for it, purchases that take
// their price from the user's balance and put the item in the bag, the bag
// itself, the chat bubble in use, and the store page's list of goods.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

// A day in milliseconds, 86,400,000; 30 days is 2,592,000,000, which is past the 32-bit range, so
// these are 64-bit.
constexpr std::int64_t kDayMillis = 24LL * 3600 * 1000;
// How long a bought card or bubble lasts.
constexpr std::int64_t kItemLifeMillis = 30 * kDayMillis;
// Goods of this type are left out of the Pibbet list in shopItems, and the shopping route accepts
// them alongside bag types. Because they are not bag types, buy sends them to addRecord rather
// than the bag.
constexpr long long kPhysicalGoods = 10;

// setBubble treats type 4 as a bubble. Both types put the good in bagItem records rather than
// entityRecord ones.
bool isBagItem(long long type) { return type == 3 || type == 4; }

// Scans every good of the requested itemTypeId and returns the first whose itemId also matches. It
// gives nullopt when no good matches, which callers report as "商品已下架".
std::optional<Value> goodOfItem(const DemoStore& store, long long type, long long itemId) {
  for (auto& good : store.where("good", "itemTypeId", Value(type))) {
    if (numberField(good, "itemId") == itemId) return good;
  }
  return std::nullopt;
}

// The most of one good bought at once: a count from a request is checked
// before any price is multiplied by it.
constexpr long long kMostAtOnce = 999;

// Why `count` of one good cannot be bought at all; empty when it can.
std::string countRefusal(long long count) {
  // A zero or negative count, such as 0 or -3, is refused before any price is computed. This keeps
  // a negative count from adding to a balance.
  if (count <= 0) return "购买数量不对";
  // For example, 1000 is refused while 999 passes.
  if (count > kMostAtOnce) return "一次最多购买999个";
  return {};
}

// The price of `count` of a good of `price` each; nullopt when it does not
// fit in a balance.
std::optional<long long> totalPrice(long long price, long long count) {
  long long total = 0;
  // The GCC/Clang builtin returns true when the product does not fit in a long long. For example,
  // a price of 10^17 times 999 overflows and yields nullopt.
  if (__builtin_mul_overflow(price, count, &total)) return std::nullopt;
  return total;
}

// Why the user may not buy `good`; empty when they may.
std::string refusal(const Value& user, const Value& good, long long count) {
  // The star level is checked first, so a user short of both level and Pibbet sees the level
  // message.
  if (numberField(user, "starType") < numberField(good, "minStarType")) return "你的达人等级不够，暂时不能兑换";
  const auto price = totalPrice(numberField(good, "price"), count);
  // An overflowing total counts as not enough Pibbet, as does any total above the balance.
  if (!price || numberField(user, "pibbet") < *price) return "Pibbet不足";
  return {};
}

// Adds `count` of a card or bubble to the user's bag; a new one lasts from now.
void addToBag(DemoStore& store, const std::string& userId, const Value& good, long long count, std::int64_t now) {
  // Only one bag entry per good is kept. The first entry whose type and item ids both match
  // absorbs the purchase, and the function returns before a new entry can be made.
  for (auto& item : store.where("bagItem", "userId", Value(userId))) {
    if (numberField(item, "itemTypeId") != numberField(good, "itemTypeId") ||
        numberField(item, "itemId") != numberField(good, "itemId")) {
      continue;
    }
    // Counts add up: holding 2 and buying 3 leaves 5.
    item["itemCount"] = numberField(item, "itemCount") + count;
    // Expiry only moves later. An entry expiring 40 days out keeps that date, while one expiring
    // in 5 days is pushed to now + 30 days.
    item["expiredTime"] = std::max<std::int64_t>(numberField(item, "expiredTime"), now + kItemLifeMillis);
    store.put("bagItem", DemoStore::keyOf(item["id"]), item);
    return;
  }
  // The store key is the string from nextId, while the record keeps the same id as a number. bag
  // and setBubble later write through DemoStore::keyOf of that number.
  const std::string id = store.nextId("bagItem");
  store.put("bagItem", id,
            Value{{"id", std::stoll(id)},
                  {"userId", userId},
                  {"itemTypeId", good["itemTypeId"]},
                  {"itemId", good["itemId"]},
                  {"itemName", good["name"]},
                  {"itemCount", count},
                  {"expiredTime", now + kItemLifeMillis},
                  {"itemDetail", good.value("detail", "")},
                  {"minStarType", numberField(good, "minStarType")}});
}

// A good that is shipped or charged after a review: a record waiting for it.
void addRecord(DemoStore& store, const std::string& userId, const Value& good, long long count, std::int64_t now,
               const std::string& target) {
  const std::string id = store.nextId("entityRecord");
  // A new record starts with verifyState and faHuoState at 0. imgUrls holds the good's picture
  // twice, and is empty strings when the good has none.
  Value record{{"id", std::stoll(id)},
               {"userId", userId},
               {"goodsId", good["id"]},
               {"itemTypeId", good["itemTypeId"]},
               {"itemName", good["name"]},
               {"itemCount", count},
               {"submitTime", now},
               {"introduce", good.value("detail", "")},
               {"verifyState", 0},
               {"faHuoState", 0},
               {"imgUrls", Value::array({good.value("imgUrl", ""), good.value("imgUrl", "")})}};
  // Only purchases made with a charge number get chongZhiNumber. bag lists just those records
  // among userChongZhiKaRecords.
  if (!target.empty()) {
    record["itemDetail"] = target;
    record["chongZhiNumber"] = target;
  }
  store.put("entityRecord", id, record);
}

// Takes the price of `count` of `good` from the user and puts what was
// bought where the user finds it; a refusal text when nothing happened.
std::string buy(DemoStore& store, const std::string& userId, const Value& good, long long count,
                const std::string& target) {
  // The count is checked before refusal multiplies by it, so a bad count never reaches the price
  // arithmetic.
  if (auto refused = countRefusal(count); !refused.empty()) return refused;
  auto user = store.get("user", userId);
  if (!user) return "请先登录";
  // refusal also checks the level. It uses the same totalPrice, so when it passes the product is
  // known to fit and not to exceed the balance.
  if (auto refused = refusal(*user, good, count); !refused.empty()) return refused;
  const auto now = nowMillis();
  (*user)["pibbet"] = numberField(*user, "pibbet") - numberField(good, "price") * count;
  // The user is written before the item. Both routes that call buy hold DemoStore::Hold around the
  // whole purchase.
  store.put("user", userId, *user);
  // Bag types go to the bag. Every other type becomes an entityRecord waiting for review.
  if (isBagItem(numberField(good, "itemTypeId"))) {
    addToBag(store, userId, good, count, now);
  } else {
    addRecord(store, userId, good, count, now, target);
  }
  return {};
}

// Lists every good except the shipped type with its Pibbet price, then every Shollo good.
// isSpecialOffer defaults to false, and a Shollo good gets itemCount only when its record has one.
Reply shopItems(const DemoStore& store, const DemoContext& context) {
  Value pibbetItems = Value::array();
  for (const auto& good : store.list("good")) {
    if (numberField(good, "itemTypeId") == kPhysicalGoods) continue;
    pibbetItems.push_back(Value{{"itemId", good["itemId"]},
                                {"itemTypeId", good["itemTypeId"]},
                                {"itemName", good["name"]},
                                {"pibbetPrice", good["price"]},
                                {"minStarType", numberField(good, "minStarType")},
                                {"isSpecialOffer", good.value("isSpecialOffer", false)}});
  }
  Value sholloItems = Value::array();
  for (const auto& good : store.list("sholloGood")) {
    Value item{{"goodsId", good["id"]}, {"name", good["name"]}, {"price", good["price"]}};
    if (good.contains("itemCount")) item["itemCount"] = good["itemCount"];
    sholloItems.push_back(std::move(item));
  }
  return context.ok(Value{{"pibBetItemMMs", std::move(pibbetItems)}, {"shoLloItemMMs", std::move(sholloItems)}});
}

// A missing good or user falls back to -1 ids or a zero balance rather than failing.
Reply itemDetail(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto good = goodOfItem(store, DemoContext::number(request, "itemTypeId", -1),
                               DemoContext::number(request, "itemId", -1));
  const auto user = store.get("user", context.viewerOf(request));
  const long long balance = user ? numberField(*user, "pibbet") : 0;
  // Even when the good is gone, the reply still reports the viewer's balance.
  if (!good) return context.ok(Value{{"shopGoods", Value::array()}, {"canBuy", false}, {"reason", "商品已下架"}, {"pibBet", balance}});
  // The check is for one unit of the good. A viewer with no user record gets the login message
  // instead of a refusal.
  const std::string refused = user ? refusal(*user, *good, 1) : "请先登录";
  return context.ok(Value{{"shopGoods", Value::array({Value{{"goodsId", (*good)["id"]},
                                                              {"name", (*good)["name"]},
                                                              {"price", (*good)["price"]},
                                                              {"minStarType", numberField(*good, "minStarType")},
                                                              {"detail", good->value("detail", "")}}})},
                          {"canBuy", refused.empty()},
                          {"reason", refused},
                          {"pibBet", balance}});
}

// Builds two lists of the same bag entries, plus the reviewed records, newest first.
Reply bag(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string me = context.userOf(request);
  Value older = Value::array();
  Value properties = Value::array();
  for (const auto& item : store.where("bagItem", "userId", Value(me))) {
    // Entries with no items left are omitted from both lists.
    if (numberField(item, "itemCount") <= 0) continue;
    Value entry{{"itemId", item["itemId"]},
                {"itemTypeId", item["itemTypeId"]},
                {"itemName", item["itemName"]},
                {"itemCount", item["itemCount"]},
                {"itemDetail", item.value("itemDetail", "")},
                {"minStarType", numberField(item, "minStarType")}};
    // The copy is made before the times are added, so each list then gets its own time unit.
    Value newer = entry;
    // The older list counts in seconds, the newer in milliseconds.
    for (const char* key : {"lastUseTime", "expiredTime"}) {
      if (!item.contains(key)) continue;
      // Integer division truncates: 90,061,500 ms becomes 90,061 s.
      entry[key] = numberField(item, key) / 1000;
      newer[key] = numberField(item, key);
    }
    older.push_back(std::move(entry));
    properties.push_back(std::move(newer));
  }
  Value charges = Value::array();
  Value entities = Value::array();
  auto records = store.where("entityRecord", "userId", Value(me));
  // The sort is stable, so records with equal submitTime keep the store's order.
  std::stable_sort(records.begin(), records.end(), [](const Value& a, const Value& b) {
    return numberField(a, "submitTime") > numberField(b, "submitTime");
  });
  for (const auto& record : records) {
    Value entity = record;
    // The owner, the store id and the charge number are dropped. The id reappears as recordId.
    entity.erase("id");
    entity.erase("userId");
    entity.erase("chongZhiNumber");
    entity["recordId"] = record["id"];
    entities.push_back(std::move(entity));
    // Only records bought with a charge number become charges. Their itemId is the good's id, and
    // buyTime is in seconds.
    if (!record.contains("chongZhiNumber")) continue;
    charges.push_back(Value{{"itemId", numberField(record, "goodsId")},
                            {"itemTypeId", record["itemTypeId"]},
                            {"itemName", record["itemName"]},
                            {"buyTime", numberField(record, "submitTime") / 1000},
                            {"chongZhiNumber", record["chongZhiNumber"]},
                            {"chongZhiState", numberField(record, "verifyState")}});
  }
  return context.ok(Value{{"userBagItemMms", std::move(older)},
                          {"userChongZhiKaRecords", std::move(charges)},
                          {"propertyItems", std::move(properties)},
                          {"entityItems", std::move(entities)}});
}

Reply setBubble(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto itemId = DemoContext::number(request, "itemId", -1);
  const std::string me = context.userOf(request);
  // The hold covers the ownership check and both writes.
  DemoStore::Hold hold(store);
  bool owned = false;
  for (const auto& item : store.where("bagItem", "userId", Value(me))) {
    // Ownership needs a bubble entry of this itemId with at least one left. A missing user is
    // refused with the same message.
    owned = owned || (numberField(item, "itemTypeId") == 4 && numberField(item, "itemId") == itemId &&
                      numberField(item, "itemCount") > 0);
  }
  auto user = store.get("user", me);
  if (!owned || !user) return context.failure(kRefusedCode, "你还没有这个气泡");
  (*user)["bubbleItemId"] = itemId;
  store.put("user", me, *user);
  // Every matching bubble entry gets the use time, not just the first.
  for (auto& item : store.where("bagItem", "userId", Value(me))) {
    if (numberField(item, "itemTypeId") != 4 || numberField(item, "itemId") != itemId) continue;
    item["lastUseTime"] = nowMillis();
    store.put("bagItem", DemoStore::keyOf(item["id"]), item);
  }
  return context.ok(Value::object());
}

// The store page's goods of a shelf: 0 goods shipped to the user, 1 cards
// and bubbles, each with its picture and its price in Pibbet.
Reply shelf(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  // A missing type parameter means shelf 0.
  const auto shelf = DemoContext::number(request, "type", 0);
  // A viewer without a user record sees a balance of 0.
  const auto user = store.get("user", context.viewerOf(request));
  Value items = Value::array();
  for (const auto& good : store.list("good")) {
    // Goods with no shelf field read as -1, so they appear on neither shelf 0 nor shelf 1.
    if (numberField(good, "shelf", -1) != shelf) continue;
    items.push_back(Value{{"goodsId", good["id"]},
                          {"name", good["name"]},
                          {"price", good["price"]},
                          {"currency", "Pibbet"},
                          {"detail", good.value("detail", "")},
                          {"imgUrl", good.value("imgUrl", "")}});
  }
  return context.ok(Value{{"items", std::move(items)}, {"pibbet", user ? numberField(*user, "pibbet") : 0}});
}

}  // namespace

void addStoreRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  settleStartingTimes(store, {{"bagItem", "lastUseTime"}, {"bagItem", "expiredTime"}, {"entityRecord", "submitTime"}});

  // shopItems ignores the request, so the lambda only adapts its signature.
  routeTo<const DemoStore>(
      server, "GET", "/mobile/shopItems.json", store, context,
      [](const DemoStore& data, const DemoContext& site, const RecordedRequest&) { return shopItems(data, site); });
  routeTo<const DemoStore>(server, "/mobile/myItem.json", store, context, itemDetail);
  routeTo<const DemoStore>(server, "/mobile/myBag.json", store, context, bag);
  routeTo(server, "/mobile/setQiPao.json", store, context, setBubble);
  // The panels buy with GET; the store page through the client's bridge,
  // which may post.
  routeTo(server, FixtureServer::kAnyMethod, "/mobile/shopping.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            DemoStore::Hold hold(data);
            const auto good = data.get("good", DemoContext::text(request, "goodsId"));
            if (!good) return site.failure(kRefusedCode, "商品已下架");
            const auto type = numberField(*good, "itemTypeId");
            // Any type besides shipped goods and bag types is refused here with the charge-number
            // message. Those goods are bought through buyChongZhiKa, which takes the number.
            if (type != kPhysicalGoods && !isBagItem(type)) return site.failure(kRefusedCode, "请填写充值号码");
            const auto refused =
                buy(data, site.userOf(request), *good, DemoContext::number(request, "buyCount", 1), "");
            return refused.empty() ? site.ok(Value::object()) : site.failure(kRefusedCode, refused);
          });
  routeTo(server, "GET", "/mobile/buyChongZhiKa.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            DemoStore::Hold hold(data);
            // This route finds the good by type and item ids, not by goodsId.
            const auto good = goodOfItem(data, DemoContext::number(request, "itemTypeId", -1),
                                         DemoContext::number(request, "itemId", -1));
            if (!good) return site.failure(kRefusedCode, "商品已下架");
            const std::string target = DemoContext::text(request, "chongZhiNumber");
            // An empty number is refused before any balance is touched.
            if (target.empty()) return site.failure(kRefusedCode, "请填写充值号码");
            // One unit per purchase. A bag-type good found here goes to the bag, and the number is
            // not kept.
            const auto refused = buy(data, site.userOf(request), *good, 1, target);
            return refused.empty() ? site.ok(Value::object()) : site.failure(kRefusedCode, refused);
          });
  routeTo(server, "GET", "/mobile/shoppingWithShoLlo.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            DemoStore::Hold hold(data);
            const auto good = data.get("sholloGood", DemoContext::text(request, "goodsId"));
            const std::string me = site.userOf(request);
            auto user = data.get("user", me);
            // A missing good and a missing user both give the off-shelf message.
            if (!good || !user) return site.failure(kRefusedCode, "商品已下架");
            const auto count = DemoContext::number(request, "buyCount", 1);
            if (auto refused = countRefusal(count); !refused.empty()) return site.failure(kRefusedCode, refused);
            const auto price = totalPrice(numberField(*good, "price"), count);
            // The Shollo total gets the same count and overflow checks as a Pibbet purchase.
            if (!price || numberField(*user, "shollo") < *price) return site.failure(kRefusedCode, "Shollo不足");
            (*user)["shollo"] = numberField(*user, "shollo") - *price;
            (*user)["tiWenKaCount"] = numberField(*user, "tiWenKaCount") + numberField(*good, "itemCount", 1) * count;
            data.put("user", me, *user);
            // The reply carries the total Shollo taken, price times count.
            return site.ok(Value{{"comsumeShoLloCount", *price}});
          });
  routeTo<const DemoStore>(server, "GET", "/mobile/queryTiWenKa.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             const auto user = data.get("user", site.userOf(request));
                             // A user with no record reads as having none.
                             return site.ok(Value{{"tiWenKaCount", user ? numberField(*user, "tiWenKaCount") : 0}});
                           });
  routeTo<const DemoStore>(server, "/mbweb/store/items.json", store, context, shelf);
}

}  // namespace kelvo::demo
