// The standalone follow proxy over the older relation facade: the outcome
// reaches its callback (code 0 on success, the failure's result as it came),
// and a proxy going away neither empties the facade's follow slot nor
// cancels the follow of the proxy that took the slot after it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "UserScreensOverLoopback.h"
#include "account/model/User.h"
#include "account/relation/RelationService.h"
#include "foundation/service/ServiceResultObject.h"
#include "support/Reply.h"
#include "user/other/FollowOtherUserProxy.h"

namespace kelvo {
namespace {

using testing::Reply;

constexpr const char* kFollowPath = "/mobile/followingUser.json";

class FollowProxy : public testing::UserScreensOverLoopback {
 protected:
  static std::shared_ptr<User> target() {
    auto user = std::make_shared<User>();
    user->userId = "30000";
    return user;
  }
};

TEST_F(FollowProxy, TheCallbackHearsSuccessAsCodeZeroAndFailureUnchanged) {
  struct Case {
    const char* name;
    long long code;
    std::int64_t heard;
    const char* detail;
  };
  const Case cases[] = {{"followed", 0, 0, nullptr}, {"refused", 5, 5, "关注失败"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value body = envelope(c.code);
    if (c.detail) body["result"]["resultCode"]["detail"] = c.detail;
    server.route("GET", kFollowPath, Reply::json(body));
    auto proxy = FollowOtherUserProxy::create();
    std::shared_ptr<ServiceResultObject> heard;
    proxy->setCallback([&heard](const std::shared_ptr<ServiceResultObject>& result) { heard = result; });
    proxy->startFollowUser(target());
    ASSERT_TRUE(waitFor([&] { return heard != nullptr; }));
    EXPECT_EQ(heard->code, c.heard);
    if (c.detail) {
      EXPECT_EQ(heard->detail, std::optional<std::string>(c.detail));
    }
    EXPECT_EQ(server.requestsTo(kFollowPath).back().queryParam("userIdString"), "30000");
  }
}

TEST_F(FollowProxy, AProxyGoingAwayLeavesTheNextOnesFollowAlone) {
  server.route("GET", kFollowPath, Reply::json(envelope(0)));
  auto first = FollowOtherUserProxy::create();
  auto second = FollowOtherUserProxy::create();
  bool heard = false;
  second->setCallback([&heard](const std::shared_ptr<ServiceResultObject>&) { heard = true; });
  second->startFollowUser(target());
  first.reset();
  EXPECT_EQ(RelationService::getInstance()->followUserDelegate(), second);
  ASSERT_TRUE(waitFor([&] { return heard; }));

  // Gone while holding the slot: the slot empties.
  second.reset();
  EXPECT_EQ(RelationService::getInstance()->followUserDelegate(), nullptr);
}

}  // namespace
}  // namespace kelvo
