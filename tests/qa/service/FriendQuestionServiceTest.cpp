/*
 * Tests FriendQuestionService's unread-count polling and its friends-question list against a
 * loopback server. The fixture subscribes to the fans-question read-state notification and counts
 * posts in a shared counter. Its destructor stops polling, so a running timer does not carry into
 * the next test. Polling ticks are driven by advancing the main RunLoop by kUpdateInterval instead
 * of waiting in real time. settleNetwork is awaited before asserting that no extra request went
 * out.
 */
#include "qa/service/FriendQuestionService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaOverLoopback.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;

class FriendQuestionOverLoopback : public testing::QaOverLoopback {
 protected:
  FriendQuestionOverLoopback() {
    // Tests compare the counter with a value taken just before the action under test, so posts
    // that happened before that point do not affect the checks.
    NotificationCenter::defaultCenter()->addObserver(UserCenter::kFansQuestionReadStateDidUpdateNotification, nullptr,
                                                     [counter = posted](const Notification&) { ++*counter; });
  }
  // Stops the timer the tests start so that ticks from one test cannot send requests during the
  // next.
  ~FriendQuestionOverLoopback() override { service->stopUpdateUnreadCount(); }

  // Number of requests the loopback server has recorded to the unread-count endpoint.
  std::size_t countRequests() const { return server.requestsTo("/mobile/wentidtcount.json").size(); }
  // Every later count request is answered with a success envelope carrying the given value.
  void routeCount(Value value) { server.route("GET", "/mobile/wentidtcount.json", Reply::json(envelope(0, value))); }

  std::shared_ptr<FriendQuestionService> service = FriendQuestionService::getInstance();
  // Shared with the observer, which may outlive the fixture.
  std::shared_ptr<int> posted = std::make_shared<int>(0);
};

// Two starts in a row must produce a single request and notification, storing the dtUnReadCount of
// 4. One interval advance then gives exactly one more request. After stop, advancing two intervals
// and settling leaves the total at 2.
TEST_F(FriendQuestionOverLoopback, StartingTwiceSendsOneRequestAndEachTickAnother) {
  logIn();
  const int countBefore = *posted;
  routeCount({{"dtUnReadCount", 4}});
  service->startUpdateUnreadCount();
  service->startUpdateUnreadCount();
  ASSERT_TRUE(waitFor([&] { return *posted > countBefore; }));
  EXPECT_EQ(countRequests(), 1u);
  EXPECT_EQ(UserCenter::myUserCenter()->myUser()->unreadFansQuestionNum, 4);

  RunLoop::main().advance(FriendQuestionService::kUpdateInterval);
  ASSERT_TRUE(waitFor([&] { return countRequests() == 2; }));

  service->stopUpdateUnreadCount();
  RunLoop::main().advance(FriendQuestionService::kUpdateInterval * 2);
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(countRequests(), 2u);
}

// Started while logged out, the first attempt sends nothing. The timer keeps running, so after
// login the next tick sends one request and stores 2.
TEST_F(FriendQuestionOverLoopback, TicksWhileLoggedOutSendNothingAndPollingResumesAfterALogin) {
  routeCount({{"dtUnReadCount", 2}});
  service->startUpdateUnreadCount();
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(countRequests(), 0u);

  logIn();
  RunLoop::main().advance(FriendQuestionService::kUpdateInterval);
  ASSERT_TRUE(waitFor([&] { return countRequests() == 1 && UserCenter::myUserCenter()->myUser()->unreadFansQuestionNum == 2; }));
}

// Starting from a stored 6, a reply of 0 stores 0 and posts once, so zero counts as a value, not
// as absent. Each later tick receives either an empty value object or code -1 carrying 9. Both
// requests go out, yet the count stays 0 and nothing more is posted.
TEST_F(FriendQuestionOverLoopback, ACountOfZeroIsStoredAndAnnouncedAndAReplyWithoutOneChangesNothing) {
  logIn();
  UserCenter::myUserCenter()->myUser()->unreadFansQuestionNum = 6;
  routeCount({{"dtUnReadCount", 0}});
  const int countBefore = *posted;
  service->startUpdateUnreadCount();
  ASSERT_TRUE(waitFor([&] { return *posted == countBefore + 1; }));
  EXPECT_EQ(UserCenter::myUserCenter()->myUser()->unreadFansQuestionNum, 0);

  for (const Value& reply : {envelope(0, Value::object()), envelope(-1, {{"dtUnReadCount", 9}})}) {
    SCOPED_TRACE(reply.dump());
    server.route("GET", "/mobile/wentidtcount.json", Reply::json(reply));
    const auto sent = countRequests();
    RunLoop::main().advance(FriendQuestionService::kUpdateInterval);
    ASSERT_TRUE(waitFor([&] { return countRequests() == sent + 1; }));
    ASSERT_TRUE(testing::settleNetwork());
    EXPECT_EQ(*posted, countBefore + 1);
    EXPECT_EQ(UserCenter::myUserCenter()->myUser()->unreadFansQuestionNum, 0);
  }
}

TEST_F(FriendQuestionOverLoopback, FriendsQuestionsArriveMappedOrNotAtAllOnFailure) {
  auto caller = std::make_shared<int>(0);
  const Value items = Value::array({{{"id", "f1"}, {"uId", "u1"}, {"uName", "甲"}}});
  // The vector of replies answers successive requests in order: success first, then code -2.
  server.route("GET", "/mobile/wentidt.json",
               std::vector<Reply>{Reply::json(envelope(0, {{"qs", items}})), Reply::json(envelope(-2))});
  // The first call expects one mapped question f1. The second expects nullopt rather than an empty
  // list.
  for (long long expectedCode : {0LL, -2LL}) {
    SCOPED_TRACE(expectedCode);
    std::shared_ptr<ServiceResultObject> result;
    std::optional<FriendQuestionService::Questions> questions;
    service->startGetFriendsQuestions(0, 10, caller,
                                      [&](const std::shared_ptr<ServiceResultObject>& r,
                                          const std::optional<FriendQuestionService::Questions>& q) {
                                        result = r;
                                        questions = q;
                                      });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, expectedCode);
    if (expectedCode == 0) {
      ASSERT_TRUE(questions.has_value());
      ASSERT_EQ(questions->size(), 1u);
      EXPECT_EQ((*questions)[0]->questionId, "f1");
    } else {
      EXPECT_FALSE(questions.has_value());
    }
  }
  // The limit of 10 passed to the call appears as the limit query parameter.
  EXPECT_EQ(server.requestsTo("/mobile/wentidt.json").at(0).queryParam("limit"), "10");
}

}  // namespace
}  // namespace kelvo
