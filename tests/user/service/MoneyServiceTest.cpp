// The reward-amount request against the loopback fixture server: amounts in
// reply order, entries that are not numbers skipped, a reply without the
// list a -2049 failure, and a cancelled request never heard.
#include "user/service/MoneyService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "account/model/UserMoney.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

class Listener : public GetAvailableRewardPibbetDelegate {
 public:
  void didGetAvailableRewardPibbetSuccess(const std::vector<std::shared_ptr<UserMoney>>& moneys) override {
    std::vector<int> amounts;
    for (const auto& money : moneys) amounts.push_back(money->pibbetNum);
    this->amounts = amounts;
  }
  void didGetAvailableRewardPibbetFail(const std::shared_ptr<ServiceResultObject>& result) override {
    failure = result->code;
  }
  bool heard() const { return amounts || failure; }
  std::optional<std::vector<int>> amounts;
  std::optional<std::int64_t> failure;
};

class MoneyServiceOverLoopback : public ::testing::Test {
 protected:
  MoneyServiceOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    MoneyService::getInstance()->setGetAvailableRewardPibbetDelegate(listener);
  }
  ~MoneyServiceOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  static Value envelope(Value value, int code = 0) {
    return {{"result", {{"resultCode", {{"code", code}}}, {"value", std::move(value)}}}};
  }

  FixtureServer server;
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(MoneyServiceOverLoopback, AnswersTheAmountsOrFailsWithTheCode) {
  struct Row {
    const char* name;
    Reply reply;
    std::optional<std::vector<int>> amounts;
    std::optional<std::int64_t> failure;
  };
  const std::vector<Row> rows = {
      {"amounts in order, a text skipped", Reply::json(envelope({{"pibBetArr4Question", {5, 10, "x", 20}}})),
       std::vector<int>{5, 10, 20}, std::nullopt},
      // A real no integer holds is no amount; a fraction is cut.
      {"a real past every integer skipped", Reply::json(envelope({{"pibBetArr4Question", {5, 1e300, -1e300, 7.9}}})),
       std::vector<int>{5, 7}, std::nullopt},
      {"an empty list", Reply::json(envelope({{"pibBetArr4Question", Value::array()}})), std::vector<int>{},
       std::nullopt},
      {"no list", Reply::json(envelope({{"other", 1}})), std::nullopt, ServiceResultObject::kMalformedReply},
      {"a server refusal", Reply::json(envelope({{"pibBetArr4Question", {5}}}, 7)), std::nullopt, 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    *listener = Listener{};
    server.route("GET", "/mobile/pibBetArr4Question.json", row.reply);
    MoneyService::getInstance()->startGetAvailableRewardPibbet();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return listener->heard(); }, 10));
    EXPECT_EQ(listener->amounts, row.amounts);
    EXPECT_EQ(listener->failure, row.failure);
  }
}

TEST_F(MoneyServiceOverLoopback, ACancelledRequestIsNeverHeard) {
  server.route("GET", "/mobile/pibBetArr4Question.json", Reply::json(envelope({{"pibBetArr4Question", {5}}})));
  MoneyService::getInstance()->startGetAvailableRewardPibbet();
  MoneyService::getInstance()->cancelGetAvailableRewardPibbet();
  // Whether or not the request left before the cancel, nothing of it may
  // reach the listener once the network is quiet.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(listener->heard());
}

}  // namespace
}  // namespace kelvo
