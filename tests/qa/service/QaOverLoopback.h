// Shared by the question services' tests: the session's loopback fixture
// (site on a fixture server, manual clock, account registered) with a login
// through the session and a logout.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "account/session/SessionOverLoopback.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "support/SettleEventStore.h"
#include "support/SettleNetwork.h"

namespace kelvo::testing {

class QaOverLoopback : public SessionOverLoopback {
 protected:
  // A test that logged in logs out again (its session's heart beat stops),
  // and the replies still on their way and the events logged are settled,
  // with the test.
  void TearDown() override {
    if (UserCenter::myUserCenter()->isLoggedIn()) logOut();
    settleNetwork();
    settleEventStore(0);
  }

  // Logs the test account in and forgets the requests that took.
  void logIn() {
    routeLogin();
    routeMyInfo();
    bool done = false;
    UserCenter::myUserCenter()->login(kAccount, kDigest, [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done && UserCenter::myUserCenter()->isLoggedIn(); }));
    server.clearRecords();
  }
  void logOut() {
    routeLogout();
    UserCenter::myUserCenter()->logout([](const std::shared_ptr<ServiceResultObject>&) {});
    ASSERT_TRUE(waitFor([&] { return !UserCenter::myUserCenter()->isLoggedIn(); }));
  }
};

}  // namespace kelvo::testing
