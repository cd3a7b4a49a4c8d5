// The activity service end to end: the older request path to the loopback
// fixture server, the reply handlers' models and the facade's routing of
// each outcome to the operation's delegate.
#include "account/activity/ActivityService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "account/activity/ActivityBean.h"
#include "account/activity/ActivityServiceDelegates.h"
#include "account/activity/ChannelActivity.h"
#include "account/common/SiteOverLoopback.h"
#include "account/config/StoreAd.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/DateFormatter.h"

namespace kelvo {
namespace {
namespace activity_service_test {

using testing::Reply;

// Acts as all three delegates; every callback, success or failure, bumps `calls`, so a test waits
// for the first one and then checks which fields were filled.
class Recorder : public GetActivityDelegate, public GetStoreAdDelegate, public GetActivitiesDelegate {
 public:
  void didGetActivityBeanSuccess(const std::shared_ptr<ActivityBean>& bean) override {
    ++calls;
    activity = bean;
  }
  void didGetActivityBeanFail(const std::shared_ptr<ServiceResultObject>& result) override { fail(result); }
  void didGetStoreAdsSuccess(const std::vector<std::shared_ptr<StoreAd>>& ads) override {
    ++calls;
    storeAds = ads;
  }
  void didGetStoreAdsFail(const std::shared_ptr<ServiceResultObject>& result) override { fail(result); }
  void didGetActivitiesSuccess(const std::shared_ptr<ActivityBean>& normal,
                               const std::vector<std::shared_ptr<ChannelActivity>>& channelActivities) override {
    ++calls;
    activity = normal;
    channels = channelActivities;
  }
  void didGetActivitiesFail(const std::shared_ptr<ServiceResultObject>& result) override { fail(result); }

  int calls = 0;
  std::shared_ptr<ServiceResultObject> failure;
  std::shared_ptr<ActivityBean> activity;
  std::vector<std::shared_ptr<StoreAd>> storeAds;
  std::vector<std::shared_ptr<ChannelActivity>> channels;

 private:
  // Shared by the three fail callbacks; a later failure replaces an earlier one.
  void fail(const std::shared_ptr<ServiceResultObject>& result) {
    ++calls;
    failure = result;
  }
};

class ActivityServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  // Points every delegate of the shared service at this test's recorder, so each test sees only
  // its own outcomes.
  ActivityServiceOverLoopback() {
    service->getActivityDelegate = recorder;
    service->getStoreAdDelegate = recorder;
    service->getActivitiesDelegate = recorder;
  }

  // True once any callback has run; the test then checks which kind it was.
  bool waitForCall() { return waitFor([&] { return recorder->calls > 0; }); }

  std::shared_ptr<ActivityService> service = ActivityService::getInstance();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ActivityServiceOverLoopback, EntryWithoutTitleIsCalledActivity) {
  server.route("GET", "/mobile/config/actZoneEntryKey.json",
               Reply::json(envelope(0, Value{{"actWapUrl", "http://site/zone"}, {"hasAct", 1}, {"needLogin", 0}})));
  service->startGetActivity();
  ASSERT_TRUE(waitForCall());

  ASSERT_TRUE(recorder->activity);
  EXPECT_FALSE(recorder->failure);
  // A missing title falls back to the text 活动.
  EXPECT_EQ(recorder->activity->activityTitle, "活动");
  EXPECT_EQ(recorder->activity->activityUrl, "http://site/zone");
  EXPECT_TRUE(recorder->activity->activityExisted);
  // needLogin 0 reads as no login required.
  EXPECT_FALSE(recorder->activity->loginRequired);
  // The entry is fetched with exactly one request.
  EXPECT_EQ(server.requestsTo("/mobile/config/actZoneEntryKey.json").size(), 1u);
}

TEST_F(ActivityServiceOverLoopback, EntryWithoutLoginFlagFails) {
  server.route("GET", "/mobile/config/actZoneEntryKey.json",
               Reply::json(envelope(0, Value{{"actWapUrl", "http://site/zone"}, {"hasAct", 1}})));
  service->startGetActivity();
  ASSERT_TRUE(waitForCall());

  ASSERT_TRUE(recorder->failure);
  EXPECT_EQ(recorder->failure->code, ServiceResultObject::kMalformedReply);
}

TEST_F(ActivityServiceOverLoopback, StoreAdvertWithoutTargetFailsTheWholeList) {
  server.route("GET", "/mobile/iOS/ad/storeBanner.json",
               Reply::json(envelope(0, Value{{"ads",
                                           {{{"picUrl", "http://p/1.png"}, {"url", "http://s/1"}},
                                            {{"picUrl", "http://p/2.png"}, {"title", "two"}}}}})));
  service->startGetStoreAds();
  ASSERT_TRUE(waitForCall());

  // One callback, a failure, and no adverts: one bad item rejects the whole list rather than being
  // dropped.
  EXPECT_EQ(recorder->calls, 1);
  ASSERT_TRUE(recorder->failure);
  EXPECT_EQ(recorder->failure->code, ServiceResultObject::kMalformedReply);
  EXPECT_TRUE(recorder->storeAds.empty());
}

TEST_F(ActivityServiceOverLoopback, StoreAdvertsKeepTheirOrderAndDefaultTitle) {
  server.route("GET", "/mobile/iOS/ad/storeBanner.json",
               Reply::json(envelope(0, Value{{"ads",
                                           {{{"picUrl", "http://p/1.png"}, {"url", "http://s/1"}, {"title", "one"}},
                                            {{"picUrl", "http://p/2.png"}, {"url", "http://s/2"}}}}})));
  service->startGetStoreAds();
  ASSERT_TRUE(waitForCall());

  ASSERT_EQ(recorder->storeAds.size(), 2u);
  EXPECT_EQ(recorder->storeAds[0]->title, "one");
  EXPECT_EQ(recorder->storeAds[1]->picUrl, "http://p/2.png");
  EXPECT_EQ(recorder->storeAds[1]->url, "http://s/2");
  // An advert without a title gets the same default as an untitled activity entry.
  EXPECT_EQ(recorder->storeAds[1]->title, "活动");
}

TEST_F(ActivityServiceOverLoopback, ActivityListReadsTheNormalActivityAndEveryChannel) {
  const Value normal = {{"id", 12},          {"actWapUrl", "http://site/act"}, {"actTitle", "Spring"},
                        {"hasAct", 1},       {"needLogin", 1},                  {"newestActivtyName", "Quiz week"}};
  // The second channel has only a name and an end time that does not parse.
  const Value channels = {{{"id", 3},
                           {"channelName", "math"},
                           {"actWapUrl", "http://site/math"},
                           {"startTime", "2024-03-01 08:30:15"},
                           {"endTime", "2024-03-02 20:00:00"}},
                          {{"channelName", "art"}, {"endTime", "not a time"}}};
  server.route("GET", "/mobile/i/operating/config/activities.json",
               Reply::json(envelope(0, Value{{"normalAct", normal}, {"channelActs", channels}})));
  service->startGetActivities();
  ASSERT_TRUE(waitForCall());

  ASSERT_FALSE(recorder->failure);
  ASSERT_TRUE(recorder->activity);
  EXPECT_EQ(recorder->activity->activityId, 12);
  // activityName is read from the reply's newestActivtyName field.
  EXPECT_EQ(recorder->activity->activityName, "Quiz week");
  EXPECT_TRUE(recorder->activity->loginRequired);
  ASSERT_EQ(recorder->channels.size(), 2u);
  // Expected times come from a formatter with the reply's pattern, so they match whatever zone
  // that formatter uses by default.
  const DateFormatter device("yyyy-MM-dd HH:mm:ss");
  EXPECT_EQ(recorder->channels[0]->activityId, 3);
  EXPECT_EQ(recorder->channels[0]->activityChannel, "math");
  EXPECT_EQ(recorder->channels[0]->startTime, device.dateFromString("2024-03-01 08:30:15"));
  EXPECT_EQ(recorder->channels[0]->endTime, device.dateFromString("2024-03-02 20:00:00"));
  // Nothing is required of a channel: absent fields stay empty.
  EXPECT_EQ(recorder->channels[1]->activityId, 0);
  EXPECT_FALSE(recorder->channels[1]->startTime);
  // An end time that does not parse leaves no date instead of failing the list.
  EXPECT_FALSE(recorder->channels[1]->endTime);
  EXPECT_FALSE(recorder->channels[1]->activityUrl);
}

TEST_F(ActivityServiceOverLoopback, ActivityListWithoutLoginFlagFailsBeforeTheChannels) {
  // The normal activity lacks needLogin.
  const Value normal = {{"id", 12}, {"actWapUrl", "http://site/act"}, {"actTitle", "Spring"}, {"hasAct", 1}};
  server.route("GET", "/mobile/i/operating/config/activities.json",
               Reply::json(envelope(0, Value{{"normalAct", normal}, {"channelActs", {{{"id", 3}}}}})));
  service->startGetActivities();
  ASSERT_TRUE(waitForCall());

  ASSERT_TRUE(recorder->failure);
  EXPECT_EQ(recorder->failure->code, ServiceResultObject::kMalformedReply);
  // The failure comes before any channel is read, so the recorder's channel list stays empty.
  EXPECT_TRUE(recorder->channels.empty());
}

TEST_F(ActivityServiceOverLoopback, BadRepliesFailWithTheirCode) {
  struct Case {
    const char* name;
    Reply reply;
    std::vector<std::int64_t> codes;  // any of these
  };
  Reply notUtf8 = Reply::text(std::string("{\"result\":\"\xff\xfe\"}"), "application/json");
  const std::vector<Case> cases = {
      {"server code", Reply::json(envelope(7, Value::object())), {7}},
      {"not JSON", Reply::text("<html>", "application/json"), {ServiceResultObject::kMalformedReply}},
      // Bytes that are not UTF-8 count as no reply at all.
      {"not UTF-8", notUtf8, {ServiceResultObject::kNetworkFailure, ServiceResultObject::kNoNetwork}},
  };
  // The recorder and the service are shared across cases, so the call count and failure are reset
  // for each.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->calls = 0;
    recorder->failure = nullptr;
    // Each case replaces the route before starting the request.
    server.route("GET", "/mobile/config/actZoneEntryKey.json", c.reply);
    service->startGetActivity();
    ASSERT_TRUE(waitForCall());
    ASSERT_TRUE(recorder->failure);
    // The not-UTF-8 case may surface as either network code, so any listed code passes; the
    // message prints the code received.
    EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), recorder->failure->code), c.codes.end())
        << recorder->failure->code;
  }
}

}  // namespace activity_service_test
}  // namespace
}  // namespace kelvo
