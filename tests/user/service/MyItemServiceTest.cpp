// The newer bag against the loopback fixture server: one reply mapped into
// physical and virtual items with their times in milliseconds, both lists
// absent after a failure, and the chat-bubble choice sending its item id.
#include "user/service/MyItemService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"
#include "user/model/EntityItem.h"
#include "user/model/PropertyItem.h"

namespace kelvo {
namespace {

using testing::Reply;

// Drives the item-bag service through the fixture's loopback server, using one caller token for
// every request. load starts the bag request, copies the result and both optional lists out of its
// callback, and returns once a result has arrived. The tests then compare the mapped item fields
// or the failure code. The bubble test passes its own callback and reads the query that the server
// recorded.
class MyItemServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  struct Heard {
    std::shared_ptr<ServiceResultObject> result;
    std::optional<MyItemService::EntityItems> entities;
    std::optional<MyItemService::PropertyItems> properties;
  };

  Heard load() {
    Heard heard;
    MyItemService::getInstance()->startGetMyItems(
        caller, [&heard](const std::shared_ptr<ServiceResultObject>& r, const auto& entities, const auto& properties) {
          heard.result = r;
          heard.entities = entities;
          heard.properties = properties;
        });
    EXPECT_TRUE(waitFor([&] { return heard.result != nullptr; }));
    return heard;
  }

  // This owner token is handed to each start call; the int it holds is never read.
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(MyItemServiceOverLoopback, MapsEntityAndPropertyItemsWithMillisecondTimes) {
  server.route(
      "GET", "/mobile/myBag.json",
      Reply::json(envelope(
          0, {{"entityItems",
               {{{"recordId", 71}, {"goodsId", 5}, {"itemTypeId", 10}, {"itemName", "台灯"}, {"submitTime", 1000},
                 {"verifyState", 1}, {"faHuoState", 1}, {"introduce", "护眼"},
                 {"imgUrls", {"http://x/s.png", "http://x/b.png"}}}}},
              {"propertyItems",
               {{{"itemId", 3}, {"itemTypeId", 3}, {"itemName", "申优卡"}, {"itemCount", 2}, {"minStarType", 1},
                 {"lastUseTime", 1000}, {"expiredTime", 86400000}}}}})));
  // Times in the reply are in milliseconds and come out as seconds. A submitTime of 1000 gives
  // 1.0, and an expiredTime of 86400000 gives 86400.0.
  const Heard heard = load();
  ASSERT_TRUE(heard.entities && heard.properties);
  ASSERT_EQ(heard.entities->size(), 1u);
  const EntityItem& lamp = *heard.entities->front();
  EXPECT_EQ(lamp.recordId, 71);
  // The reply's goodsId lands in the goodId field.
  EXPECT_EQ(lamp.goodId, 5);
  EXPECT_EQ(lamp.itemName, "台灯");
  EXPECT_EQ(lamp.submitTime, 1.0);  // 1970-01-01 00:00:01 UTC
  // A verifyState of 1 together with a faHuoState of 1 gives state 3.
  EXPECT_EQ(lamp.entityItemState(), 3);
  // The first URL in imgUrls becomes the small image and the second becomes the big one.
  EXPECT_EQ(lamp.imgUrlSmall, "http://x/s.png");
  EXPECT_EQ(lamp.imgUrlBig, "http://x/b.png");
  ASSERT_EQ(heard.properties->size(), 1u);
  const PropertyItem& card = *heard.properties->front();
  EXPECT_EQ(card.itemId, 3);
  EXPECT_EQ(card.itemCount, 2);
  EXPECT_EQ(card.minStarType, 1);
  EXPECT_EQ(card.lastUseTime, 1.0);
  EXPECT_EQ(card.expiredTime, 86400.0);
}

TEST_F(MyItemServiceOverLoopback, FailureGivesNeitherList) {
  // The reply carries a propertyItems list, yet code 8 leaves both lists absent rather than empty.
  server.route("GET", "/mobile/myBag.json", Reply::json(envelope(8, {{"propertyItems", Value::array()}})));
  const Heard heard = load();
  EXPECT_EQ(heard.result->code, 8);
  EXPECT_EQ(heard.entities, std::nullopt);
  EXPECT_EQ(heard.properties, std::nullopt);
}

TEST_F(MyItemServiceOverLoopback, SettingABubbleSendsItsId) {
  // This reply carries code 1, and the check below expects the result to count it as success.
  server.route("GET", "/mobile/setQiPao.json", Reply::json(envelope(1)));
  auto bubble = std::make_shared<PropertyItem>();
  bubble->itemId = 6;
  std::shared_ptr<ServiceResultObject> heard;
  MyItemService::getInstance()->startSetBubble(caller, bubble,
                                               [&](const std::shared_ptr<ServiceResultObject>& r) { heard = r; });
  ASSERT_TRUE(waitFor([&] { return heard != nullptr; }));
  EXPECT_TRUE(heard->success());
  // The item id travels as the query text "6".
  EXPECT_EQ(server.requestsTo("/mobile/setQiPao.json").at(0).queryParam("itemId"), "6");
}

}  // namespace
}  // namespace kelvo
