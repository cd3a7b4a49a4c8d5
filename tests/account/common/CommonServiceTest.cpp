// The older common facade end to end: requests through the older request
// manager to the loopback server, replies read and handed to the delegate of
// each operation by their code.
#include "account/common/CommonService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/common/GetBubblesInfosDelegate.h"
#include "account/common/GetQuestionaireDelegate.h"
#include "account/common/GetServerTimeDelegate.h"
#include "account/common/Questionaire.h"
#include "account/common/SendSMSCaptchaDelegate.h"
#include "account/common/ServerTime.h"
#include "account/common/SiteOverLoopback.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Clock.h"
#include "support/CloseAlerts.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {
namespace common_service_test {

using testing::Reply;

// Stands in for every caller of the facade; the server time success stores
// the clock difference as the application does.
class Caller : public GetServerTimeDelegate,
               public GetQuestionaireDelegate,
               public GetBubblesInfosDelegate,
               public SendSMSCaptchaDelegate {
 public:
  struct Call {
    std::string what;  // "time ok", "time fail", ...
    std::int64_t code = 0;
    std::string phone;
  };

  void didGetServerTimeSuccess(const std::shared_ptr<ServerTime>& serverTime) override {
    CommonUtil::updateServerTimeDelta(serverTime->currentMills);
    this->serverTime = serverTime;
    calls.push_back({"time ok", 0, ""});
  }
  void didGetServerTimeFail(const std::shared_ptr<ServiceResultObject>& result) override {
    calls.push_back({"time fail", result->code, ""});
  }
  void didGetQuestionaireSuccess(const std::shared_ptr<Questionaire>& questionaire) override {
    this->questionaire = questionaire;
    calls.push_back({"questionnaire ok", 0, ""});
  }
  void didGetQuestionaireFail(const std::shared_ptr<ServiceResultObject>& result) override {
    calls.push_back({"questionnaire fail", result->code, ""});
  }
  void didGetBubbleInfosSuccess(const Value& bubblesInfos) override {
    bubbles = bubblesInfos;
    calls.push_back({"bubbles ok", 0, ""});
  }
  void didGetBubbleInfosFail(const std::shared_ptr<ServiceResultObject>& result) override {
    calls.push_back({"bubbles fail", result->code, ""});
  }
  void didSendSMSCaptchaSuccess(const std::string& phone) override { calls.push_back({"sms ok", 0, phone}); }
  void didSendSMSCaptchaFail(const std::shared_ptr<ServiceResultObject>& result, const std::string& phone) override {
    calls.push_back({"sms fail", result->code, phone});
  }

  std::vector<Call> calls;
  std::shared_ptr<ServerTime> serverTime;
  std::shared_ptr<Questionaire> questionaire;
  Value bubbles;
};

class CommonServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  CommonServiceOverLoopback() {
    service->setGetServerTimeDelegate(caller);
    service->setGetQuestionaireDelegate(caller);
    service->setGetBubblesInfosDelegate(caller);
    service->setSendSMSCaptchaDelegate(caller);
  }
  // A server time far from the phone's shows the clock alert.
  void TearDown() override {
    testing::closeOpenAlerts();
    testing::settleMainQueue();
  }

  bool waitForCalls(std::size_t count) {
    return waitFor([&] { return caller->calls.size() >= count; });
  }

  std::shared_ptr<CommonService> service = CommonService::getInstance();
  std::shared_ptr<Caller> caller = std::make_shared<Caller>();
};

TEST_F(CommonServiceOverLoopback, ServerTimeReplySetsTheServerClockDifference) {
  const double phoneNow = 1.7e9;
  installManualClock(phoneNow);
  const double serverMillis = (phoneNow + 3600) * 1000;
  server.route("GET", "/mobile/serviceTime.json",
               Reply::json(envelope(0, {{"currentTimeMillis", serverMillis}, {"date", "2023-11-15"}})));

  service->startGetServerTime();
  ASSERT_TRUE(waitForCalls(1));

  ASSERT_EQ(caller->calls[0].what, "time ok");
  EXPECT_DOUBLE_EQ(caller->serverTime->currentMills, serverMillis);
  EXPECT_EQ(caller->serverTime->dateString, "2023-11-15");
  EXPECT_DOUBLE_EQ(CommonUtil::getServerTimeDelta(), 3600);
  const auto sent = server.requestsTo("/mobile/serviceTime.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].query, "");
}

TEST_F(CommonServiceOverLoopback, ServerTimeFailuresReachTheFailureCall) {
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  const Row rows[] = {
      {"no date", Reply::json(envelope(0, {{"currentTimeMillis", 1.7e12}})), -2049},
      {"no time", Reply::json(envelope(0, {{"date", "2023-11-15"}})), -2049},
      {"time as text", Reply::json(envelope(0, {{"currentTimeMillis", "1"}, {"date", "d"}})), -2049},
      {"server code", Reply::json(envelope(-7, {{"currentTimeMillis", 1.7e12}, {"date", "d"}})), -7},
      // The older services know only code 0 as success.
      {"code one", Reply::json(envelope(1, {{"currentTimeMillis", 1.7e12}, {"date", "d"}})), 1},
      {"not json", Reply::text("<html>"), -2049},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    caller->calls.clear();
    server.route("GET", "/mobile/serviceTime.json", row.reply);
    service->startGetServerTime();
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_EQ(caller->calls.size(), 1u);
    EXPECT_EQ(caller->calls[0].what, "time fail");
    EXPECT_EQ(caller->calls[0].code, row.code);
  }
  EXPECT_EQ(CommonUtil::getServerTimeDelta(), 0);
}

TEST_F(CommonServiceOverLoopback, DroppedConnectionReachesTheFailureCall) {
  server.route("GET", "/mobile/serviceTime.json", Reply::closed());
  service->startGetServerTime();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(caller->calls[0].what, "time fail");
  EXPECT_TRUE(caller->calls[0].code == ServiceResultObject::kNoNetwork ||
              caller->calls[0].code == ServiceResultObject::kNetworkFailure)
      << caller->calls[0].code;
}

TEST_F(CommonServiceOverLoopback, CancelledRequestReportsNothing) {
  server.route("GET", "/mobile/serviceTime.json",
               std::vector<Reply>{[] {
                                    Reply slow = Reply::json(envelope(0, {{"currentTimeMillis", 1}, {"date", "old"}}));
                                    slow.delaySeconds = 1;
                                    return slow;
                                  }(),
                                  Reply::json(envelope(0, {{"currentTimeMillis", 2}, {"date", "new"}}))});
  service->startGetServerTime();
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  service->cancelGetServerTime();
  service->startGetServerTime();
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(caller->calls.size(), 1u);
  EXPECT_EQ(caller->serverTime->dateString, "new");
  // The cancelled request is gone from the manager, so its late reply can
  // never be announced.
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
}

TEST_F(CommonServiceOverLoopback, BubbleCatalogueKeepsDictionariesUpToTheFirstOtherEntry) {
  struct Row {
    const char* name;
    Value body;
    const char* what;
    std::size_t entries;
  };
  const Row rows[] = {
      {"dict, 5, dict", {{"bubbles", {{{"id", 1}}, 5, {{"id", 3}}}}}, "bubbles ok", 1},
      {"all dictionaries", {{"bubbles", {{{"id", 1}}, {{"id", 2}}}}}, "bubbles ok", 2},
      {"empty list", {{"bubbles", Value::array()}, {"x", 1}}, "bubbles ok", 0},
      {"not a list", {{"bubbles", {{"id", 1}}}}, "bubbles fail", 0},
      {"missing", {{"other", 1}}, "bubbles fail", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    caller->calls.clear();
    caller->bubbles = Value();
    server.route("GET", "/mobile/i/item/bubble/bubblesinfos.json", Reply::json(row.body));
    service->startGetBubblesInfos();
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(caller->calls[0].what, std::string(row.what));
    if (std::string(row.what) == "bubbles ok") {
      ASSERT_TRUE(caller->bubbles.is_array());
      EXPECT_EQ(caller->bubbles.size(), row.entries);
      if (row.entries > 0) {
        EXPECT_EQ(caller->bubbles[0], (Value{{"id", 1}}));
      }
    } else {
      EXPECT_EQ(caller->calls[0].code, ServiceResultObject::kMalformedReply);
    }
  }
}

TEST_F(CommonServiceOverLoopback, SmsCaptchaSendsTheImageCaptchaOnlyWhenGivenAndReturnsThePhone) {
  struct Row {
    const char* name;
    std::optional<std::string> captcha;
    long long code;
    const char* what;
  };
  const Row rows[] = {
      {"no image captcha", std::nullopt, 0, "sms ok"},
      {"image captcha", "x7k2", 0, "sms ok"},
      {"refused", std::nullopt, -12, "sms fail"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    caller->calls.clear();
    server.clearRecords();
    server.route("GET", "/mobile/phoneCaptcha.json", Reply::json(envelope(row.code)));
    service->startSendSMSCaptcha("13800000000", row.captcha);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(caller->calls[0].what, std::string(row.what));
    EXPECT_EQ(caller->calls[0].phone, "13800000000");
    EXPECT_EQ(caller->calls[0].code, row.code);
    const auto sent = server.requestsTo("/mobile/phoneCaptcha.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].queryParam("phoneNumber"), "13800000000");
    EXPECT_EQ(sent[0].queryParam("captcha"), row.captcha);
    EXPECT_EQ(sent[0].queryParams.size(), row.captcha ? 2u : 1u);
  }
}

TEST_F(CommonServiceOverLoopback, QuestionnaireReadsBothFlagsAndNeedsBoth) {
  server.route("GET", "/mobile/questionnaire4TiWenKa.json",
               std::vector<Reply>{Reply::json(envelope(0, {{"hasDone", 1}, {"chongzhiOnline", 0}})),
                                  Reply::json(envelope(0, {{"hasDone", 1}}))});
  service->startGetQuestionaire();
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(caller->calls[0].what, "questionnaire ok");
  EXPECT_TRUE(caller->questionaire->hasDoneResearch);
  EXPECT_FALSE(caller->questionaire->isChargeOnline);

  service->startGetQuestionaire();
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(caller->calls[1].what, "questionnaire fail");
  EXPECT_EQ(caller->calls[1].code, ServiceResultObject::kMalformedReply);
}

}  // namespace common_service_test
}  // namespace
}  // namespace kelvo
