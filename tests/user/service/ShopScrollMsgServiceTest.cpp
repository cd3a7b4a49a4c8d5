// The store ticker's messages against the loopback fixture server: the
// request's values, a successful reply without messages, a failure with no
// list, and a stop by another owner leaving the request running.
#include "user/service/ShopScrollMsgService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"
#include "user/model/ShopScrollMsg.h"

namespace kelvo {
namespace {

using testing::Reply;

// Checks the store ticker's request through the fixture's loopback server. start begins a request
// for a given owner with offset 0 and limit 100. It stores the reply's code and message count in
// heard, leaving the count empty when the reply has no list. Each test then waits for heard to be
// set and checks it.
class ShopTicker : public testing::SiteOverLoopback {
 protected:
  struct Heard {
    std::int64_t code = 0;
    std::optional<std::size_t> count;  // nullopt: no list
  };
  void start(const std::shared_ptr<void>& owner) {
    ShopScrollMsgService::getInstance()->startGetShopMsgs(
        owner, 0, 100, [this](const std::shared_ptr<ServiceResultObject>& result, const ShopScrollMsgService::Msgs& msgs) {
          // msgs is tested before its size is taken, so a reply without a list is recorded as no
          // count rather than as 0.
          heard = Heard{result->code, msgs ? std::optional(msgs->size()) : std::nullopt};
        });
  }
  std::optional<Heard> heard;
};

TEST_F(ShopTicker, RepliesWithAndWithoutMessages) {
  struct Row {
    const char* name;
    Value reply;
    std::int64_t code;
    std::optional<std::size_t> count;
  };
  const std::vector<Row> rows = {
      {"two messages",
       envelope(0, {{"msgs", {{{"userName", "小明"}, {"goodsName", "台灯"}}, {{"userName", "小红"}, {"goodsName", "气泡"}}}}}),
       0, 2},
      {"an empty list", envelope(0, {{"msgs", Value::array()}}), 0, 0},
      {"a refusal", envelope(5), 5, std::nullopt},
  };
  // A single owner serves every row.
  auto owner = std::make_shared<int>(0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    heard.reset();
    // Resetting heard and the server's records per row makes requestsTo(...).at(0) this row's own
    // request.
    server.clearRecords();
    server.route("GET", "/mobile/shopScrollMsg.json", Reply::json(row.reply));
    start(owner);
    ASSERT_TRUE(waitFor([&] { return heard.has_value(); }));
    EXPECT_EQ(heard->code, row.code);
    EXPECT_EQ(heard->count, row.count);
    const auto sent = server.requestsTo("/mobile/shopScrollMsg.json").at(0);
    EXPECT_EQ(sent.queryParam("offset"), "0");
    EXPECT_EQ(sent.queryParam("limit"), "100");
  }
}

TEST_F(ShopTicker, AStopByAnotherOwnerLeavesTheRequestRunning) {
  Reply slow = Reply::json(envelope(0));
  // The 0.2 second delay holds the reply back, so the request is still open when the stop below
  // runs.
  slow.delaySeconds = 0.2;
  server.route("GET", "/mobile/shopScrollMsg.json", slow);
  auto owner = std::make_shared<int>(0);
  auto stranger = std::make_shared<int>(0);
  start(owner);
  // Only the stranger's raw pointer is given here, and the owner's request still completes with
  // code 0.
  ShopScrollMsgService::getInstance()->stopGetShopMsgs(stranger.get());
  ASSERT_TRUE(waitFor([&] { return heard.has_value(); }));
  EXPECT_EQ(heard->code, 0);
}

}  // namespace
}  // namespace kelvo
