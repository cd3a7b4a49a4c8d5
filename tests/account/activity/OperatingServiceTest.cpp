// The operating service end to end: the full-screen advert list and the
// activity tips dialog fetched from the loopback fixture server, their
// entries and colours, and the facade's routing to the delegates.
#include "account/activity/OperatingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "account/activity/OperatingActivityTipsConfig.h"
#include "account/activity/OperatingFullScreenAdConfigKeys.h"
#include "account/activity/OperatingServiceDelegates.h"
#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/DateFormatter.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {
namespace operating_service_test {

namespace Keys = OperatingFullScreenAdConfigKeys;
using testing::Reply;

constexpr const char* kAdsPath = "/mobile/i/operating/config/fullScreenAd4i10.json";
constexpr const char* kTipsPath = "/mobile/i/operating/config/operatingActivityTips.json";

class Recorder : public GetFullScreenAdConfigDelegate, public GetActivityTipsConfigDelegate {
 public:
  void didGetFullScreenAdConfigSuccess(const std::optional<Value>& config) override {
    ++calls;
    ads = config;
  }
  void didGetFullScreenAdConfigFail(const std::shared_ptr<ServiceResultObject>& result) override {
    ++calls;
    failure = result;
  }
  void didGetActivityTipsConfigSuccess(const std::shared_ptr<OperatingActivityTipsConfig>& config) override {
    ++calls;
    tips = config;
  }
  void didGetActivityTipsConfigFail(const std::shared_ptr<ServiceResultObject>& result) override {
    ++calls;
    failure = result;
  }

  int calls = 0;
  std::shared_ptr<ServiceResultObject> failure;
  std::optional<Value> ads;
  std::shared_ptr<OperatingActivityTipsConfig> tips;
};

class OperatingServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  // A failure's toast (shown once the kit is registered) goes with the test.
  void TearDown() override {
    KXToast::dismissAllToast();
    testing::settleMainQueue(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
  }
  OperatingServiceOverLoopback() {
    service->getFullScreenAdConfigDelegate = recorder;
    service->getActivityTipsConfigDelegate = recorder;
  }

  bool waitForCall() { return waitFor([&] { return recorder->calls > 0; }); }

  static Value advert(const char* start, const char* end) {
    return {{"imgURL", "http://p/ad.png"}, {"startTime", start},   {"endTime", end},
            {"showTimePerUser", 3},        {"destinationKey", 2}, {"dailyShowTime", 1},
            {"duration", 4.5}};
  }

  static Value tipsValue() {
    return {{"title", {{"text", "New!"}, {"color", 0xFF0000}}},
            {"content", {{"text", "Join us"}, {"color", 0x00FF00}}},
            {"buttonTitle", {{"text", "Go"}, {"color", 0x0000FF}}},
            {"destination", {{"title", "Spring"}, {"URL", "http://site/spring"}}},
            {"toast", "See you there"}};
  }

  std::shared_ptr<OperatingService> service = OperatingService::getInstance();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(OperatingServiceOverLoopback, AdvertDaysStartAtDeviceMidnight) {
  server.route("GET", kAdsPath,
               Reply::json(envelope(0, Value{advert("2024-03-01", "2024-03-31"), advert("soon", "2024-04-01")})));
  service->startGetFullScreenAdConfig();
  ASSERT_TRUE(waitForCall());

  ASSERT_FALSE(recorder->failure);
  ASSERT_TRUE(recorder->ads);
  ASSERT_EQ(recorder->ads->size(), 2u);
  const Value& first = (*recorder->ads)[0];
  EXPECT_EQ(first.size(), 7u);
  const DateFormatter midnight("yyyy-MM-dd HH:mm:ss");
  EXPECT_EQ(first[Keys::kStartTime].get<double>(), *midnight.dateFromString("2024-03-01 00:00:00"));
  EXPECT_EQ(first[Keys::kEndTime].get<double>(), *midnight.dateFromString("2024-03-31 00:00:00"));
  EXPECT_EQ(first[Keys::kImageURL], "http://p/ad.png");
  EXPECT_EQ(first[Keys::kShowTimesPerUser], 3);
  EXPECT_EQ(first[Keys::kDestinationKey], 2);
  EXPECT_EQ(first[Keys::kDailyTimes], 1);
  EXPECT_EQ(first[Keys::kDuration], 4.5);
  // A day that does not parse is the start of 1970.
  EXPECT_EQ((*recorder->ads)[1][Keys::kStartTime].get<double>(), 0);
}

TEST_F(OperatingServiceOverLoopback, AdvertMissingAFieldFailsTheList) {
  Value broken = advert("2024-03-01", "2024-03-31");
  broken.erase("dailyShowTime");
  server.route("GET", kAdsPath, Reply::json(envelope(0, Value{advert("2024-03-01", "2024-03-31"), broken})));
  service->startGetFullScreenAdConfig();
  ASSERT_TRUE(waitForCall());

  ASSERT_TRUE(recorder->failure);
  EXPECT_EQ(recorder->failure->code, ServiceResultObject::kMalformedReply);
}

TEST_F(OperatingServiceOverLoopback, ReplyWithoutAdvertListSucceedsWithNone) {
  server.route("GET", kAdsPath, Reply::json(envelopeWithoutValue(0)));
  service->startGetFullScreenAdConfig();
  ASSERT_TRUE(waitForCall());

  EXPECT_FALSE(recorder->failure);
  EXPECT_FALSE(recorder->ads);
}

TEST_F(OperatingServiceOverLoopback, TipsColoursComeFromTheirHexNumbers) {
  server.route("GET", kTipsPath, Reply::json(envelope(0, tipsValue())));
  service->startGetActivityTipsConfig();
  ASSERT_TRUE(waitForCall());

  ASSERT_TRUE(recorder->tips);
  const OperatingActivityTipsConfig& tips = *recorder->tips;
  EXPECT_EQ(tips.title, "New!");
  EXPECT_EQ(tips.destinationURL, "http://site/spring");
  EXPECT_EQ(tips.toastText, "See you there");
  EXPECT_DOUBLE_EQ(tips.titleColor.red(), 1.0);
  EXPECT_DOUBLE_EQ(tips.titleColor.green(), 0.0);
  EXPECT_DOUBLE_EQ(tips.titleColor.blue(), 0.0);
  EXPECT_DOUBLE_EQ(tips.titleColor.alpha(), 1.0);
  EXPECT_DOUBLE_EQ(tips.contentColor.green(), 1.0);
  EXPECT_DOUBLE_EQ(tips.buttonTitleColor.blue(), 1.0);
  EXPECT_DOUBLE_EQ(tips.buttonTitleColor.red(), 0.0);
}

TEST_F(OperatingServiceOverLoopback, TipsMissingAFieldFail) {
  struct Case {
    const char* name;
    const char* outer;
    const char* inner;  // nullptr: remove the outer field
  };
  const Case cases[] = {{"toast", "toast", nullptr},
                        {"content colour", "content", "color"},
                        {"destination address", "destination", "URL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->calls = 0;
    recorder->failure = nullptr;
    recorder->tips = nullptr;
    Value value = tipsValue();
    if (c.inner) {
      value[c.outer].erase(c.inner);
    } else {
      value.erase(c.outer);
    }
    server.route("GET", kTipsPath, Reply::json(envelope(0, value)));
    service->startGetActivityTipsConfig();
    ASSERT_TRUE(waitForCall());
    ASSERT_TRUE(recorder->failure);
    EXPECT_EQ(recorder->failure->code, ServiceResultObject::kMalformedReply);
    EXPECT_FALSE(recorder->tips);
  }
}

TEST_F(OperatingServiceOverLoopback, ServerCodeReachesTheFailure) {
  server.route("GET", kTipsPath, Reply::json(envelope(-80, tipsValue())));
  service->startGetActivityTipsConfig();
  ASSERT_TRUE(waitForCall());

  ASSERT_TRUE(recorder->failure);
  EXPECT_EQ(recorder->failure->code, -80);
}

}  // namespace operating_service_test
}  // namespace
}  // namespace kelvo
