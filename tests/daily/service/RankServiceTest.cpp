/*
 * Tests RankService's ranking list over the loopback server, plus the report call of
 * RankGettingService. RankRecorder stores each delegate callback as a Call struct with its result,
 * types, position and users. entry builds one list item from a place number. The fixture sets the
 * recorder as delegate in SetUp and clears it by its own pointer in TearDown. The tests check
 * decoding and ordering, failure codes, two lists in flight at once, per-receiver cancel and
 * clear, and the report form fields.
 */
#include "daily/service/RankService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/model/UserRank.h"
#include "daily/service/RankGettingService.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/service/QaOverLoopback.h"

namespace kelvo {
namespace {

class RankRecorder : public GetRankingDataDelegate {
 public:
  struct Call {
    bool success = false;
    std::int64_t code = 0;
    std::int64_t rankType = 0;
    std::int64_t dateType = 0;
    std::int64_t position = 0;
    RankUsers users;
  };
  std::vector<Call> calls;

  void didGetRankingDataSuccess(const RankUsers& users, std::int64_t rankType, std::int64_t dateType,
                                std::int64_t position) override {
    // A success always records code 0.
    calls.push_back({true, 0, rankType, dateType, position, users});
  }
  void didGetRankingDataFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t rankType,
                             std::int64_t dateType) override {
    // Failures carry no position or users, so they are stored as 0 and empty.
    calls.push_back({false, result->code, rankType, dateType, 0, {}});
  }
};

Value entry(int place, const std::string& id) {
  // The values derive from place: place 3 gives score 997, rank 3 and starType 3, while place 4
  // wraps starType to 0.
  return {{"uId", id}, {"uName", "用户" + id}, {"upicUrl", "http://img/" + id}, {"score", 1000 - place},
          {"rank", place}, {"starType", place % 4}};
}

class RankServiceOverLoopback : public testing::QaOverLoopback {
 protected:
  void SetUp() override {
    service = RankService::getInstance();
    recorder = std::make_shared<RankRecorder>();
    service->setGetRankingDataDelegate(recorder);
  }
  void TearDown() override {
    // The recorder clears the slot before the base teardown, so the service does not keep this
    // test's receiver.
    service->clearGetRankingDataDelegate(recorder.get());
    QaOverLoopback::TearDown();
  }
  bool answered(std::size_t calls = 1) {
    return waitFor([&] { return recorder->calls.size() >= calls; });
  }

  std::shared_ptr<RankService> service;
  std::shared_ptr<RankRecorder> recorder;
};

TEST_F(RankServiceOverLoopback, ListKeepsCompleteItemsInServerOrderWithPlacesFromOne) {
  Value list = Value::array();
  // Of the 100 items, item 37 loses its score and item 0 loses its starType.
  for (int i = 0; i < 100; ++i) {
    Value item = entry(i, std::to_string(500 + i));
    if (i == 37) item.erase("score");
    if (i == 0) item.erase("starType");
    list.push_back(item);
  }
  server.route("GET", "/mobile/qatop.json", testing::Reply::json(envelope(0, {{"myRank", 151}, {"userInfo", list}})));
  // The first argument goes out as topId, and the other two come back as rankType 2 and dateType
  // 1.
  service->startGetRankingData(10, 2, 1);
  ASSERT_TRUE(answered());
  const auto& call = recorder->calls[0];
  ASSERT_TRUE(call.success);
  EXPECT_EQ(call.rankType, 2);
  EXPECT_EQ(call.dateType, 1);
  // The caller's own position comes from myRank, not from the list.
  EXPECT_EQ(call.position, 151);
  // Only the item without a score is dropped. Item 0, without starType, is kept with masterType 0.
  ASSERT_EQ(call.users.size(), 99u);
  EXPECT_EQ(call.users[0]->userId, "500");
  EXPECT_EQ(call.users[0]->username(), "用户500");
  EXPECT_EQ(call.users[0]->headURL, "http://img/500");
  // Positions count from one in server order: item 0 gets 1, and server item 99 gets 100 although
  // it sits at index 98.
  EXPECT_EQ(call.users[0]->rank->position, 1);
  EXPECT_EQ(call.users[0]->rank->score, 1000);
  EXPECT_EQ(call.users[0]->rank->changeType, 0);
  EXPECT_EQ(call.users[0]->masterType, 0);
  // With item 37 dropped, index 37 holds server item 38, id 538.
  EXPECT_EQ(call.users[37]->userId, "538");  // the item without a score is gone
  EXPECT_EQ(call.users[98]->rank->position, 100);
  EXPECT_EQ(call.users[3]->masterType, 3);
  const auto sent = server.requestsTo("/mobile/qatop.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("offset"), "0");
  // The list is always asked from offset 0 with limit 100, whatever the arguments.
  EXPECT_EQ(sent[0].queryParam("limit"), "100");
  EXPECT_EQ(sent[0].queryParam("topId"), "10");
}

TEST_F(RankServiceOverLoopback, FailuresReachTheFailureOperationWithTheirTypes) {
  struct Row {
    const char* name;
    testing::Reply reply;
    std::int64_t code;
  };
  // Code 1 fails even with a list present. A missing list, a list that is not an array and a body
  // that is not JSON all fail with kMalformedReply.
  const std::vector<Row> rows = {
      // Code 1 is a failure for this facade.
      {"server code 1", testing::Reply::json(envelope(1, {{"userInfo", Value::array({entry(0, "1")})}})), 1},
      {"no list", testing::Reply::json(envelope(0, {{"myRank", 3}})), ServiceResultObject::kMalformedReply},
      {"list not an array", testing::Reply::json(envelope(0, {{"userInfo", "x"}})), ServiceResultObject::kMalformedReply},
      {"not JSON", testing::Reply::text("<html>"), ServiceResultObject::kMalformedReply},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    recorder->calls.clear();
    server.route("GET", "/mobile/qatop.json", row.reply);
    service->startGetRankingData(8, 3, 2);
    ASSERT_TRUE(answered());
    EXPECT_FALSE(recorder->calls[0].success);
    EXPECT_EQ(recorder->calls[0].code, row.code);
    EXPECT_EQ(recorder->calls[0].rankType, 3);
    EXPECT_EQ(recorder->calls[0].dateType, 2);
  }
}

TEST_F(RankServiceOverLoopback, TwoListsInFlightEachComeBackWithTheirOwnTypes) {
  server.route("GET", "/mobile/qatop.json", testing::Reply::json(envelope(0, {{"userInfo", Value::array()}})));
  service->startGetRankingData(7, 1, 1);
  service->startGetRankingData(9, 3, 2);
  // Both requests get the same reply, and their arrival order is not fixed. The types are sorted
  // before comparing, so each call must keep its own pair.
  ASSERT_TRUE(answered(2));
  std::vector<std::pair<std::int64_t, std::int64_t>> types;
  for (const auto& call : recorder->calls) types.emplace_back(call.rankType, call.dateType);
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {3, 2}}));
}

TEST_F(RankServiceOverLoopback, AReceiverCancelsOnlyItsOwnRequestsAndAClearedSlotHearsNothing) {
  server.route("GET", "/mobile/qatop.json", testing::Reply::json(envelope(0, {{"userInfo", Value::array()}})));
  auto other = std::make_shared<RankRecorder>();
  // Each request belongs to whichever receiver holds the slot when it starts.
  service->startGetRankingData(7, 1, 1);  // for the recorder
  service->setGetRankingDataDelegate(other);
  service->startGetRankingData(8, 3, 1);  // for the other receiver
  // The recorder leaves: it cancels its own request and, not holding the
  // slot, leaves the other receiver in it.
  service->cancelGetRankingData(recorder.get());
  service->clearGetRankingDataDelegate(recorder.get());
  // The other receiver's request survives the recorder's cancel and reaches it once with its rank
  // type 3.
  ASSERT_TRUE(waitFor([&] { return other->calls.size() == 1; }));
  EXPECT_EQ(other->calls[0].rankType, 3);
  EXPECT_TRUE(recorder->calls.empty());
  // A reply after the slot was emptied is dropped.
  service->startGetRankingData(10, 2, 1);
  service->clearGetRankingDataDelegate(other.get());
  // settleNetwork lets the request started above finish, so the single call shows its reply was
  // dropped.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(other->calls.size(), 1u);
  EXPECT_EQ(service->getRankingDataDelegate(), nullptr);
}

TEST_F(RankServiceOverLoopback, ReportSendsTheUserAndListAsAForm) {
  server.route("POST", "/mobile/jubaoTop.json", testing::Reply::json(envelope(0)));
  auto user = std::make_shared<User>();
  user->userId = "8801";
  auto caller = std::make_shared<int>(0);
  std::shared_ptr<ServiceResultObject> outcome;
  // The report goes through RankGettingService with a caller object and a lambda, not through a
  // delegate slot.
  RankGettingService::getInstance()->startReportRankUser(
      user, 11, caller, [&](const std::shared_ptr<ServiceResultObject>& result) { outcome = result; });
  ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
  EXPECT_TRUE(outcome->success());
  const auto sent = server.requestsTo("/mobile/jubaoTop.json");
  ASSERT_EQ(sent.size(), 1u);
  // The user's id and the list type, 11, are sent as form fields of the POST.
  EXPECT_EQ(sent[0].formField("destUserId"), "8801");
  EXPECT_EQ(sent[0].formField("topType"), "11");
}

}  // namespace
}  // namespace kelvo
