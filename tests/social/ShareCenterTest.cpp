#include "social/ShareCenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "social/ShareHelper.h"
#include "social/UserShareObject.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

TEST(ShareCenter, CountsTodaysQuestionsAndStartsAgainOnANewDay) {
  auto center = ShareCenter::getInstance();
  auto defaults = UserDefaults::standardUserDefaults();
  // The day numbers count from the first day the hub ran.
  ASSERT_TRUE(defaults->hasObjectForKey(ShareCenter::kFirstShareDateKey));
  const std::int64_t today = KXDateUtil::getDaysFromDate(defaults->doubleForKey(ShareCenter::kFirstShareDateKey));

  defaults->setObject(Value{{"Days", today + 3}, {"TodayTimes", 4}}, ShareCenter::kShareQuestionsKey);
  EXPECT_EQ(center->getTodayAskTimes(), 0);
  center->askSuccess();
  EXPECT_EQ(defaults->objectForKey(ShareCenter::kShareQuestionsKey), (Value{{"Days", today}, {"TodayTimes", 1}}));
  center->askSuccess();
  center->askSuccess();
  EXPECT_EQ(center->getTodayAskTimes(), 3);
  // The count's save, due at the end of the turn, runs with the test.
  testing::settleMainQueue(0);
}

TEST(ShareCenter, AskingClosesAtTheFourthQuestionOfADayUnlessSharedToday) {
  auto center = ShareCenter::getInstance();
  auto defaults = UserDefaults::standardUserDefaults();
  const std::int64_t today = KXDateUtil::getDaysFromDate(defaults->doubleForKey(ShareCenter::kFirstShareDateKey));
  struct Row {
    const char* name;
    std::int64_t asked;
    Value sharedDay;  // null: nothing stored
    bool shared;
    bool open;
  };
  const std::vector<Row> rows = {
      {"three asked", 3, nullptr, false, true},
      {"four asked", 4, nullptr, false, false},
      {"five asked", 5, nullptr, false, true},
      {"four asked, shared today", 4, today, true, true},
      {"four asked, shared yesterday", 4, today - 1, false, false},
      {"four asked, a day that is no number", 4, "today", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    defaults->setObject(Value{{"Days", today}, {"TodayTimes", row.asked}}, ShareCenter::kShareQuestionsKey);
    if (row.sharedDay.is_null()) {
      defaults->removeObjectForKey(ShareCenter::kOtherShareDateKey);
    } else {
      defaults->setObject(row.sharedDay, ShareCenter::kOtherShareDateKey);
    }
    EXPECT_EQ(center->getIsTodayShared(), row.shared);
    EXPECT_EQ(center->getIsQuestionOpen(), row.open);
  }
  // The settings' save, due at the end of the turn, runs with the test.
  testing::settleMainQueue(0);
}

// Every share a page asks for ends with one answer to that page, as the
// client gave it; nothing the page did not ask for reaches it.
TEST(ShareCenter, APagesShareHearsTheOutcomeOnce) {
  auto center = ShareCenter::getInstance();
  std::vector<Value> answers;
  auto token = NotificationCenter::defaultCenter()->addObserver(
      ShareCenter::kShareNotification, nullptr, [&](const Notification& n) { answers.push_back(n.userInfo()); });
  struct Row {
    const char* name;
    std::int32_t mask;
    SocialShareOutcome outcome;
    bool withText;
    std::optional<std::string> client;  // the client's call, when one is asked
    std::int64_t status;
  };
  const std::vector<Row> rows = {
      {"WeChat succeeds", 1, SocialShareOutcome::kSuccess, true, "WXApi sendReq", 0},
      {"the timeline is cancelled", 16, SocialShareOutcome::kCancel, true, "WXApi sendReq", 1},
      {"Weibo fails", 2, SocialShareOutcome::kFailure, true, "WeiboSDK sendRequest", 1},
      {"QZone succeeds", 64, SocialShareOutcome::kSuccess, true, "QQApiInterface sendReq", 0},
      {"SMS has no client here", 32, SocialShareOutcome::kSuccess, true, std::nullopt, 1},
      {"nothing to share", 8, SocialShareOutcome::kSuccess, false, std::nullopt, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    answers.clear();
    SdkCallLog::clear();
    SocialShareStandIn::setOutcome(row.outcome);
    UserShareObject payload(2, 2, 0, "act");
    payload.shareType = ShareHelper::generateShareTypeWithParam(row.mask);
    if (row.withText) payload.shareText = "一起来做题";
    center->shareWithParam(row.mask, "op-1", "answer", payload);
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !answers.empty(); }, 5));
    RunLoop::main().drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (Value{{ShareCenter::kShareParamKey, row.mask},
                                 {ShareCenter::kOperatorIdKey, "op-1"},
                                 {ShareCenter::kCallbackFuncKey, "answer"},
                                 {ShareCenter::kShareStatusKey, row.status}}));
    bool asked = false;
    for (const auto& call : SdkCallLog::calls()) asked = asked || (row.client && call.rfind(*row.client, 0) == 0);
    EXPECT_EQ(asked, row.client.has_value());
  }

  // A share of the application's own, still unanswered when a page asks for
  // its share, does not answer the page.
  answers.clear();
  SocialShareStandIn::setOutcome(SocialShareOutcome::kFailure);
  UserShareObject own(7, 0, 0, "kelvo");
  own.shareText = "刚才发现了一个做作业的神器";
  center->shareWithShareObject(own);
  SocialShareStandIn::setOutcome(SocialShareOutcome::kSuccess);
  UserShareObject page(2, 2, 0, "act");
  page.shareText = "一起来做题";
  center->shareWithParam(1, "op-2", "answer", page);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !answers.empty(); }, 5));
  RunLoop::main().drain();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0][ShareCenter::kOperatorIdKey], "op-2");
  EXPECT_EQ(answers[0][ShareCenter::kShareStatusKey], 0);
  NotificationCenter::defaultCenter()->removeObserver(token);
  SdkCallLog::clear();
}

}  // namespace
}  // namespace kelvo
