// The currency facade against the loopback fixture server: amounts in
// reply order, entries that are not numbers skipped, a reply without the
// list a -2049 failure, a cancelled request never heard; the other three
// operations as a table of success, code 1 and the share's destination;
// and a reply that comes after its listener left dropped.
#include "user/service/MoneyService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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

// Exercises the currency facade end to end. The fixture starts a fixture server, points the shared
// server configuration at it, and registers a Listener for the reward amounts, so the singleton
// facade sends its requests to the local server. Each test routes an envelope-built reply on a
// path, starts an operation, and spins the main run loop until a listener has heard something.
// When nothing should arrive, the test settles the network instead. Listener keeps the amounts or
// the failure code of the amount request. AllListener turns the other three operations' outcomes
// into one string, so a single table can cover them.
class Listener : public GetAvailableRewardPibbetDelegate {
 public:
  void didGetAvailableRewardPibbetSuccess(const std::vector<std::shared_ptr<UserMoney>>& moneys) override {
    std::vector<int> amounts;
    // Only pibbetNum of each money is kept, in the order received, so rows can compare plain
    // integer lists.
    for (const auto& money : moneys) amounts.push_back(money->pibbetNum);
    this->amounts = amounts;
  }
  void didGetAvailableRewardPibbetFail(const std::shared_ptr<ServiceResultObject>& result) override {
    failure = result->code;
  }
  // True once either callback has run; the run-loop wait polls this.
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
  // Clears the site URL so the shared configuration does not keep this fixture's server address
  // once the fixture is gone.
  ~MoneyServiceOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  // Builds the reply shape the facade reads. For example, envelope({{"a",1}}, 7) gives
  // {"result":{"resultCode":{"code":7},"value":{"a":1}}}.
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
  // In the first row, "x" is dropped without failing the request, leaving {5, 10, 20}. In the last
  // row, code 7 wins over the list it carries, so no amounts are given.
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
    // The listener is overwritten in place just below rather than replaced. This way the service
    // keeps holding the same registered object while every row starts with nothing heard.
    SCOPED_TRACE(row.name);
    *listener = Listener{};
    server.route("GET", "/mobile/pibBetArr4Question.json", row.reply);
    MoneyService::getInstance()->startGetAvailableRewardPibbet();
    // A false result from the bounded wait ends this row before its expectations are read.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return listener->heard(); }, 10));
    EXPECT_EQ(listener->amounts, row.amounts);
    EXPECT_EQ(listener->failure, row.failure);
  }
}

TEST_F(MoneyServiceOverLoopback, ACancelledRequestIsNeverHeard) {
  server.route("GET", "/mobile/pibBetArr4Question.json", Reply::json(envelope({{"pibBetArr4Question", {5}}})));
  MoneyService::getInstance()->startGetAvailableRewardPibbet();
  // The cancel comes straight after the start, with no wait between them.
  MoneyService::getInstance()->cancelGetAvailableRewardPibbet();
  // Whether or not the request left before the cancel, nothing of it may
  // reach the listener once the network is quiet.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(listener->heard());
}

// Every operation's outcome, written the same way for each: "ok <payload>"
// or "fail <code>".
class AllListener : public GetLeftAwardTimesDelegate,
                    public GetTiWenKaNumberDelegate,
                    public GetPibbetByShareDelegate {
 public:
  void didGetLeftAwardTimesSuccess(std::int64_t times) override { heard = "ok " + std::to_string(times); }
  void didGetLeftAwardTimesFail(const std::shared_ptr<ServiceResultObject>& r) override { fail(r); }
  void didGetTiWenKaNumberSuccess(std::int64_t number) override { heard = "ok " + std::to_string(number); }
  void didGetTiWenKaNumberFail(const std::shared_ptr<ServiceResultObject>& r) override { fail(r); }
  void didGetPibbetByShareSuccess(const std::optional<std::string>& destination) override {
    heard = "ok " + destination.value_or("<none>");
  }
  void didGetPibbetByShareFail(const std::shared_ptr<ServiceResultObject>& r) override { fail(r); }
  void fail(const std::shared_ptr<ServiceResultObject>& r) { heard = "fail " + std::to_string(r->code); }
  std::optional<std::string> heard;
};

TEST_F(MoneyServiceOverLoopback, EachOperationReachesItsOwnDelegateByCode) {
  auto all = std::make_shared<AllListener>();
  auto money = MoneyService::getInstance();
  // One object serves as the delegate for all three operations. Because heard is reset per row,
  // whichever callback fires fills it.
  money->setGetLeftAwardTimesDelegate(all);
  money->setGetTiWenKaNumberDelegate(all);
  money->setGetPibbetByShareDelegate(all);
  struct Row {
    const char* path;
    Value value;
    int code;
    // Each start lambda captures money by reference, and the rows are used only while money is
    // still in scope.
    std::function<void()> start;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"/mobile/answer/getDailyAwardPibbetTimes.json", {{"leftAwardTimes", 3}}, 0,
       [&] { money->startGetLeftAwardTimes(); }, "ok 3"},
      // The result's own test would pass code 1; the facade knows only 0.
      {"/mobile/answer/getDailyAwardPibbetTimes.json", {{"leftAwardTimes", 3}}, 1,
       [&] { money->startGetLeftAwardTimes(); }, "fail 1"},
      {"/mobile/queryTiWenKa.json", {{"tiWenKaCount", 4}}, 0, [&] { money->startGetTiWenKaNumber(); }, "ok 4"},
      {"/mobile/queryTiWenKa.json", {{"tiWenKaCount", 4}}, 1, [&] { money->startGetTiWenKaNumber(); }, "fail 1"},
      {"/mobile/share.json", Value::object(), 0, [&] { money->startGetPibbetByShare("weixin"); }, "ok weixin"},
      {"/mobile/share.json", Value::object(), 0, [&] { money->startGetPibbetByShare(std::nullopt); }, "ok <none>"},
      {"/mobile/share.json", Value::object(), 1, [&] { money->startGetPibbetByShare("qq"); }, "fail 1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.path) + " " + row.expected);
    all->heard.reset();
    // Clearing heard and the server's records before each row keeps one row's outcome from being
    // read as the next one's.
    server.clearRecords();
    server.route("GET", row.path, Reply::json(envelope(row.value, row.code)));
    row.start();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return all->heard.has_value(); }, 10));
    EXPECT_EQ(*all->heard, row.expected);
  }
}

TEST_F(MoneyServiceOverLoopback, AShareWithoutDestinationSendsNone) {
  auto all = std::make_shared<AllListener>();
  MoneyService::getInstance()->setGetPibbetByShareDelegate(all);
  server.route("GET", "/mobile/share.json", Reply::json(envelope(Value::object())));
  // Runs once with no destination and once with "sms". The first request should carry no
  // destination query parameter, and the second should carry "sms".
  for (const std::optional<std::string>& destination : {std::optional<std::string>(), std::optional<std::string>("sms")}) {
    all->heard.reset();
    server.clearRecords();
    MoneyService::getInstance()->startGetPibbetByShare(destination);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return all->heard.has_value(); }, 10));
    auto sent = server.lastRequest();
    // lastRequest is empty when nothing was recorded, so the row stops here before that value is
    // dereferenced.
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryParam("destination"), destination);
  }
}

TEST_F(MoneyServiceOverLoopback, AReplyAfterItsListenerLeftIsDropped) {
  auto all = std::make_shared<AllListener>();
  auto money = MoneyService::getInstance();
  money->setGetTiWenKaNumberDelegate(all);
  server.route("GET", "/mobile/queryTiWenKa.json", Reply::json(envelope({{"tiWenKaCount", 2}})));
  money->startGetTiWenKaNumber();
  // The delegate is removed right after the start, before the reply is handled.
  money->setGetTiWenKaNumberDelegate(nullptr);
  // Waiting until the server has seen the request shows that a reply was really produced. The
  // empty heard below then comes from a dropped reply, not from a request that was never sent.
  ASSERT_TRUE(server.waitForRequestCount(1, 10));
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(all->heard);
}

}  // namespace
}  // namespace kelvo
