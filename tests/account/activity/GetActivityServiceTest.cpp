// The home-page activity request against the loopback fixture server: the
// reply decoded with the bundle's mapping, the last good reply kept in the
// JSON file cache and handed on when a later reply fails or does not decode.
#include "account/activity/GetActivityService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "account/activity/HomePageActivity.h"
#include "account/common/SiteOverLoopback.h"
#include "account/manager/UserDefaultKeys.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {
namespace get_activity_service_test {

using testing::Reply;

constexpr const char* kPath = "/mobile/indexactconf.json";

Value activityValue(std::int64_t id) {
  return {{"id", id}, {"content", "Spring quiz"}, {"startTime", 1700000000000}, {"endTime", 1700086400500}};
}

class GetActivityServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  struct Answer {
    std::shared_ptr<HomePageActivity> activity;
    std::shared_ptr<ServiceResultObject> result;
  };

  // Requests once and returns what the block was handed.
  std::optional<Answer> request() {
    std::optional<Answer> answer;
    service->startGetHomePageActivity(caller, [&](const std::shared_ptr<HomePageActivity>& activity,
                                                  const std::shared_ptr<ServiceResultObject>& result) {
      answer = Answer{activity, result};
    });
    if (!waitFor([&] { return answer.has_value(); })) return std::nullopt;
    return answer;
  }

  std::shared_ptr<GetActivityService> service = GetActivityService::getInstance();
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(GetActivityServiceOverLoopback, DecodedReplyIsDeliveredAndKept) {
  server.route("GET", kPath, Reply::json(envelope(0, activityValue(7))));
  const auto answer = request();
  ASSERT_TRUE(answer);

  ASSERT_TRUE(answer->activity);
  EXPECT_TRUE(answer->result->success());
  EXPECT_EQ(answer->activity->activityId, 7);
  EXPECT_EQ(answer->activity->content, "Spring quiz");
  // Milliseconds in the reply, seconds in the model.
  EXPECT_EQ(answer->activity->startTime, 1700000000.0);
  EXPECT_EQ(answer->activity->endTime, 1700086400.5);
  const auto local = service->getLocalHomePageActivity();
  ASSERT_TRUE(local);
  EXPECT_EQ(local->activityId, 7);
}

TEST_F(GetActivityServiceOverLoopback, LaterRepliesFallBackToTheKeptActivity) {
  struct Case {
    const char* name;
    Reply reply;
    bool success;
  };
  const std::vector<Case> cases = {
      // A success the mapping cannot read must not replace the good copy.
      {"undecodable success", Reply::json(envelopeWithoutValue(0)), true},
      {"value of the wrong kind", Reply::json(envelope(0, Value("soon"))), true},
      {"server error", Reply::json(envelope(3, activityValue(9))), false},
      {"connection closed", Reply::closed(), false},
  };
  server.route("GET", kPath, Reply::json(envelope(0, activityValue(7))));
  ASSERT_TRUE(request());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("GET", kPath, c.reply);
    const auto answer = request();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result->success(), c.success);
    ASSERT_TRUE(answer->activity);
    EXPECT_EQ(answer->activity->activityId, 7);
    const auto local = service->getLocalHomePageActivity();
    ASSERT_TRUE(local);
    EXPECT_EQ(local->activityId, 7);
  }
}

TEST_F(GetActivityServiceOverLoopback, UndecodableReplyWithNothingKeptGivesNone) {
  server.route("GET", kPath, Reply::json(envelopeWithoutValue(0)));
  const auto answer = request();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->result->success());
  EXPECT_FALSE(answer->activity);
  EXPECT_FALSE(service->getLocalHomePageActivity());
}

TEST_F(GetActivityServiceOverLoopback, StoppedCallerHearsNothing) {
  server.route("GET", kPath, Reply::json(envelope(0, activityValue(7))));
  auto other = std::make_shared<int>(1);
  bool stoppedHeard = false;
  bool otherHeard = false;
  service->startGetHomePageActivity(caller, [&](const auto&, const auto&) { stoppedHeard = true; });
  service->startGetHomePageActivity(other, [&](const auto&, const auto&) { otherHeard = true; });
  service->stopGetHomePageActivity(caller.get());
  ASSERT_TRUE(waitFor([&] { return otherHeard; }));
  EXPECT_FALSE(stoppedHeard);
}

TEST(GetActivityService, SavedActivityGoesToTheUserDefaults) {
  auto activity = std::make_shared<HomePageActivity>();
  activity->activityId = 4;
  activity->content = "Hello";
  activity->setSTime(1500);
  GetActivityService::getInstance()->saveHomePageActivity(activity);

  // Read back by a fresh reader of the same file once the turn has ended,
  // as after a restart.
  RunLoop::main().drain();
  UserDefaults::waitForWritesForTesting();
  UserDefaults reread(UserDefaults::standardUserDefaults()->path());
  const auto restored = HomePageActivity::fromDictionary(reread.objectForKey(UserDefaultKeys::kHomePageActivity));
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->activityId, 4);
  EXPECT_EQ(restored->content, "Hello");
  EXPECT_EQ(restored->startTime, 1.5);
  EXPECT_FALSE(restored->endTime);
}

}  // namespace get_activity_service_test
}  // namespace
}  // namespace kelvo
