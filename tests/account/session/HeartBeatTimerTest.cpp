// The heartbeat against the loopback server on the manual clock: when it
// beats, and when it stops.
#include <gtest/gtest.h>

#include <memory>

#include "account/session/HeartBeatTimer.h"
#include "account/session/SessionOverLoopback.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;

class HeartBeatOverLoopback : public testing::SessionOverLoopback {
 protected:
  HeartBeatOverLoopback() {
    server.route("GET", "/mobile/heartBeat.json", Reply::json(envelope(0)));
    routeLogin();
    routeMyInfo();
    routeLogout();
  }

  void logIn() {
    bool done = false;
    UserCenter::myUserCenter()->login(kAccount, kDigest,
                                      [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
  }

  // Lets any beat sent reach the server, then counts the beats.
  std::size_t beats() {
    EXPECT_TRUE(testing::settleNetwork());
    return server.requestsTo("/mobile/heartBeat.json").size();
  }
};

TEST_F(HeartBeatOverLoopback, BeatsAtLoginAndEvery300SecondsWhileLoggedIn) {
  logIn();
  EXPECT_EQ(beats(), 1u);
  RunLoop::main().advance(299);
  EXPECT_EQ(beats(), 1u);
  RunLoop::main().advance(1);
  EXPECT_EQ(beats(), 2u);
  RunLoop::main().advance(300);
  EXPECT_EQ(beats(), 3u);
}

TEST_F(HeartBeatOverLoopback, LogoutStopsTheBeat) {
  logIn();
  ASSERT_EQ(beats(), 1u);
  UserCenter::myUserCenter()->logout(nullptr);
  EXPECT_EQ(HeartBeatTimer::getInstance()->timer(), nullptr);
  RunLoop::main().advance(900);
  EXPECT_EQ(beats(), 1u);
}

TEST_F(HeartBeatOverLoopback, StoppingForTheBackgroundAndStartingAgainBeatsAtOnce) {
  logIn();
  ASSERT_EQ(beats(), 1u);
  HeartBeatTimer::getInstance()->stopTimer();
  RunLoop::main().advance(600);
  EXPECT_EQ(beats(), 1u);
  // Becoming active starts it again, twice leaving one timer.
  HeartBeatTimer::getInstance()->startTimer();
  HeartBeatTimer::getInstance()->startTimer();
  EXPECT_EQ(beats(), 3u);
  RunLoop::main().advance(300);
  EXPECT_EQ(beats(), 4u);
}

TEST_F(HeartBeatOverLoopback, ARunningTimerSendsNothingWhileLoggedOut) {
  HeartBeatTimer::getInstance()->startTimer();
  RunLoop::main().advance(600);
  EXPECT_EQ(beats(), 0u);
  EXPECT_NE(HeartBeatTimer::getInstance()->timer(), nullptr);
}

}  // namespace
}  // namespace kelvo
