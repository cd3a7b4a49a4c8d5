// Shared by the question services' tests: the session's loopback fixture
// (site on a fixture server, manual clock, account registered) with a login
// through the session and a logout.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "account/session/SessionOverLoopback.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo::testing {

class QaOverLoopback : public SessionOverLoopback {
 protected:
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
