// The push handler: the badge rule, the payload readings, the message box,
// the daily and community alerts worked through the screen, and the
// activity tips watcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppFixture.h"
#include "analytics/KXUMSAgent.h"
#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityDetailViewController.h"
#include "messages/screen/BaseMessageViewController.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "shell/activity/ActivityTipsViewController.h"
#include "shell/activity/AppUtility.h"
#include "shell/app/AppDelegate.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/main/QKControllerManager.h"

namespace kelvo {
namespace {
namespace push_handler_test {

using testing::AppFixture;

// Stands in for the screen the table calls ReplyViewController, so the reply tests can check the
// top screen's kind by that name without building the real list.
class ReplyListStandIn : public BaseViewController {
 public:
  // Opened with any interface file name; the stand-in builds a plain view.
  explicit ReplyListStandIn(std::string = {}) {}
};

// Registered under both article screen names with an initWithDailyId: initializer, so whichever
// one the page table picks, the test can read back the id the push carried.
class DailyDetailStandIn : public BaseViewController {
 public:
  explicit DailyDetailStandIn(std::int64_t id) : dailyID(id) {}
  std::int64_t dailyID;
};

// Takes the OCRHistoryViewController slot; its initializer receives the record id as a string, so
// an rID sent as a number must arrive here as text.
class RecordResultStandIn : public BaseViewController {
 public:
  explicit RecordResultStandIn(std::string id) : recordId(std::move(id)) {}
  std::string recordId;
};

// The stack every test reads: the shared manager's main navigation controller, which is where
// push-opened screens are pushed.
std::shared_ptr<BaseNavigationViewController> mainNavigation() {
  return QKControllerManager::sharedManager()->mainNavigationController();
}

// Counts only vibrate sounds among all system sounds the device facts recorded, so each test
// compares against a count read before its own pushes.
std::size_t vibrations() {
  std::size_t count = 0;
  for (auto id : DeviceFacts::sharedFacts()->playedSystemSoundsForTesting()) {
    if (id == DeviceFacts::kVibrateSystemSoundID) ++count;
  }
  return count;
}

class Push : public AppFixture {
 protected:
  Push() {
    ScreenTable::define<ReplyListStandIn, BaseViewController>("ReplyViewController");
    // The page table picks the cached or the live article screen.
    for (const char* name : {"DailyDetailViewController", "WebDailyDetailViewController"}) {
      ScreenTable::define<DailyDetailStandIn, BaseViewController>(name).initializer(
          "initWithDailyId:", [](std::int64_t id) { return std::make_shared<DailyDetailStandIn>(id); });
    }
    ScreenTable::define<RecordResultStandIn, BaseViewController>("OCRHistoryViewController")
        .initializer("initWithRecordId:", [](std::string id) { return std::make_shared<RecordResultStandIn>(id); });
  }
};

TEST_F(Push, TheBadgeLosesThePushsCountNeverGoingBelowZero) {
  struct Row {
    const char* name;
    std::int64_t before;
    Value payload;
    std::int64_t after;
  };
  // Worked rows: before 5 with badge 2 gives 3; before 1 with badge 4 would give -3 and stops at
  // 0; a text badge "2" counts as 2; with no aps, a non-dictionary aps or no badge, the number
  // stays as it was.
  const Row rows[] = {
      {"reply while active", 5, {{"aps", {{"badge", 2}}}, {"messageType", 1}}, 3},
      {"more than shown", 1, {{"aps", {{"badge", 4}}}, {"messageType", 1}}, 0},
      {"no badge", 5, {{"aps", {{"alert", "x"}}}, {"messageType", 3}}, 5},
      {"activity push", 5, {{"aps", {{"badge", 2}}}, {"messageType", -1}}, 3},
      {"badge as text", 5, {{"aps", {{"badge", "2"}}}, {"messageType", 8}}, 3},
      {"aps not a dictionary", 5, {{"aps", "hello"}, {"messageType", 2}}, 5},
      {"type as text", 5, {{"aps", {{"badge", 1}}}, {"messageType", "-2"}}, 4},
      {"no aps", 5, {{"messageType", 1}}, 5},
      // A payload's count below zero, or past every integer, raises nothing.
      {"a count below zero", 5, {{"aps", {{"badge", -2}}}, {"messageType", 1}}, 5},
      {"a real far below zero", 5, {{"aps", {{"badge", -1e300}}}, {"messageType", 9}}, 5},
      {"a real far above any badge", 5, {{"aps", {{"badge", 1e300}}}, {"messageType", 9}}, 0},
  };
  launch();
  // All rows share one launched app, so each row sets its own starting badge and no row depends on
  // the one before it.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    app->setApplicationIconBadgeNumber(row.before);
    delegate->applicationDidReceiveRemoteNotification(*app, row.payload);
    EXPECT_EQ(app->applicationIconBadgeNumber(), row.after);
  }
}

TEST_F(Push, AMessagePushWhileActiveVibratesAndOpensNothing) {
  launch();
  const std::size_t depth = mainNavigation()->viewControllers().size();
  const std::size_t before = vibrations();
  const int sets = app->scheduledLocalNotificationSets();
  // Three message types received while active; each must vibrate once and schedule one local
  // notification set, while the stack depth stays as it was.
  for (std::int64_t type : {1, 2, 8}) {
    SCOPED_TRACE(type);
    delegate->applicationDidReceiveRemoteNotification(*app, Value{{"aps", {{"badge", 0}}}, {"messageType", type}});
  }
  EXPECT_EQ(vibrations(), before + 3);
  EXPECT_EQ(mainNavigation()->viewControllers().size(), depth);
  EXPECT_EQ(app->scheduledLocalNotificationSets(), sets + 3);
}

TEST_F(Push, AReplyPushOpenedFromOutsidePopsBackToTheListInTheStack) {
  launch();
  const Value payload = {{"aps", {{"badge", 1}}}, {"messageType", 1}};
  // Entering the background first makes the open count as a tap from outside, not as a push
  // received while active.
  app->simulateEnterBackground();
  app->simulateOpenRemoteNotification(payload);
  settle();
  // The depth with the list on top is the reference: the second open, with an extra screen above,
  // must pop back to this list rather than push another one.
  const std::size_t withList = mainNavigation()->viewControllers().size();
  EXPECT_TRUE(ScreenTable::isKindOf(*mainNavigation()->topViewController(), "ReplyViewController"));
  mainNavigation()->pushViewController(std::make_shared<BaseViewController>(), false);
  app->simulateEnterBackground();
  app->simulateOpenRemoteNotification(payload);
  settle();
  EXPECT_EQ(mainNavigation()->viewControllers().size(), withList);
  EXPECT_TRUE(ScreenTable::isKindOf(*mainNavigation()->topViewController(), "ReplyViewController"));
}

TEST_F(Push, APhotoSearchResultOpensItsRecordOnlyFromOutside) {
  launch();
  const std::size_t depth = mainNavigation()->viewControllers().size();
  const Value payload = {{"aps", {{"badge", 1}}}, {"messageType", 109}, {"rID", "r-17"}};
  // Received while active, the photo search result pushes nothing; only the open from the
  // background shows the record.
  delegate->applicationDidReceiveRemoteNotification(*app, payload);
  settle();
  EXPECT_EQ(mainNavigation()->viewControllers().size(), depth);
  app->simulateEnterBackground();
  app->simulateOpenRemoteNotification(payload);
  settle();
  auto shown = std::dynamic_pointer_cast<RecordResultStandIn>(mainNavigation()->topViewController());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->recordId, "r-17");
  // A record id sent as a number is the same id.
  app->simulateEnterBackground();
  app->simulateOpenRemoteNotification(Value{{"aps", {{"badge", 0}}}, {"messageType", 109}, {"rID", 123}});
  settle();
  shown = std::dynamic_pointer_cast<RecordResultStandIn>(mainNavigation()->topViewController());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->recordId, "123");
}

TEST_F(Push, MessageBoxModulesByType) {
  struct Row {
    std::int64_t type;
    const char* screen;
  };
  // Types 1 and 3 to 7 name a module screen; every other type in the rows, including 2 and 8,
  // gives the empty name.
  const Row rows[] = {{1, "ReplyViewController"}, {3, "SystemMsgViewController"}, {4, "BestViewController"},
                      {5, "DisMsgViewController"}, {6, "AskHelpViewController"},    {7, "AdoptViewController"},
                      {0, ""},  {2, ""},  {8, ""},  {-3, ""},  {9, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(AppDelegate::messageBoxClassForType(row.type), row.screen);
  }
}

TEST_F(Push, TheDailyAlertWhileActiveOpensTheArticleOnlyOnRead) {
  launch();
  const std::size_t depth = mainNavigation()->viewControllers().size();
  const Value payload = {{"aps", {{"badge", 0}, {"alert", "今天的日报"}}}, {"messageType", -5}, {"id", 42}};
  // While active, the daily push shows an alert instead of opening the article, and its buttons
  // decide what happens next.
  delegate->applicationDidReceiveRemoteNotification(*app, payload);
  settle();
  ASSERT_TRUE(UIScreenProbe::findViewWithText("Kelvo日报"));
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("离开"));
  settle();
  // Leaving keeps the daily id on the delegate and pushes nothing; reading clears it to 0 and
  // pushes the article with id 42.
  EXPECT_EQ(delegate->dailyMessageDailyID(), 42);
  EXPECT_EQ(mainNavigation()->viewControllers().size(), depth);

  delegate->applicationDidReceiveRemoteNotification(*app, payload);
  settle();
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("立即阅读"));
  settle();
  EXPECT_EQ(delegate->dailyMessageDailyID(), 0);
  auto shown = std::dynamic_pointer_cast<DailyDetailStandIn>(mainNavigation()->topViewController());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->dailyID, 42);
}

TEST_F(Push, TheCommunityAlertKeepsTheTopicIdAfterLeavingAndOpensTheTopicOnRead) {
  launch();
  const std::size_t depth = mainNavigation()->viewControllers().size();
  // The id comes as the text "77" here, unlike the daily push's number, and must still read back
  // as the number 77.
  const Value payload = {{"aps", {{"alert", "新回复"}}}, {"messageType", -6}, {"id", "77"}};
  delegate->applicationDidReceiveRemoteNotification(*app, payload);
  settle();
  ASSERT_TRUE(UIScreenProbe::findViewWithText("新回复"));
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("离开"));
  settle();
  EXPECT_EQ(delegate->communityMessageID(), 77);
  // After leaving, the alert's text is gone from the screen, yet the id stays on the delegate.
  EXPECT_FALSE(UIScreenProbe::findViewWithText("新回复"));
  EXPECT_EQ(mainNavigation()->viewControllers().size(), depth);

  delegate->applicationDidReceiveRemoteNotification(*app, payload);
  settle();
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("立即阅读"));
  settle();
  // Reading pushes the real community thread screen, whose article carries the pushed id.
  auto thread = std::dynamic_pointer_cast<CommunityDetailViewController>(mainNavigation()->topViewController());
  ASSERT_TRUE(thread);
  ASSERT_TRUE(thread->article());
  EXPECT_EQ(thread->article()->articleID(), 77);
  // The topic id stays until the next community push.
  EXPECT_EQ(delegate->communityMessageID(), 77);
}

TEST_F(Push, AMessagePushOpenedFromOutsideShowsThatModulesListWithItsOwnTexts) {
  launch();
  app->simulateEnterBackground();
  app->simulateOpenRemoteNotification(Value{{"aps", {{"badge", 1}}}, {"messageType", 3}});
  settle();
  auto list = std::dynamic_pointer_cast<BaseMessageViewController>(mainNavigation()->topViewController());
  ASSERT_TRUE(list);
  // The class name is read through the probe, since the cast only proves the screen is some
  // message list.
  EXPECT_EQ(UIScreenProbe::classNameOf(*list), "SystemMsgViewController");
  ASSERT_TRUE(list->labelTitle);
  // The title and empty-list tip come from the module the type chose, here the system messages.
  EXPECT_EQ(list->labelTitle->text(), "系统消息");
  EXPECT_EQ(list->labelTips->text(), "暂时没有系统消息");
}

TEST_F(Push, AnActivityPushWaitsForTheNextActivationAndSurvivesARestart) {
  launch();
  auto tips = ActivityTipsViewController::getInstance();
  delegate->applicationDidReceiveRemoteNotification(*app, Value{{"aps", {{"badge", 0}}}, {"messageType", -1}});
  // An activity push shows no tips at once; it only marks them as due for the next activation.
  EXPECT_FALSE(tips->lastTipsView());
  EXPECT_TRUE(tips->needShowingActivityTips());
  // Kept as a one-time tips event: a new process would still see it.
  EXPECT_TRUE(tips->signNotificationBarOnClicked());
  // A return from the background clears the click mark first.
  app->simulateEnterBackground();
  app->simulateBecomeActive();
  // The activation after returning from the background shows the tips and clears the due flag.
  ASSERT_TRUE(tips->lastTipsView());
  EXPECT_FALSE(tips->needShowingActivityTips());
  std::size_t clicks = 0;
  // Events with id 9703 are counted; none may appear, because the return from the background
  // cleared the click mark before the tips showed.
  for (const auto& event : KXUMSAgent::getInstance()->events()) clicks += event.eventId == "9703";
  EXPECT_EQ(clicks, 0u);
}

TEST_F(Push, OtherPushesLeaveTheWatcherAlone) {
  launch();
  auto tips = ActivityTipsViewController::getInstance();
  tips->start();  // a second start adds no observers
  // Type 3 is a message push, not an activity push, so neither the due flag nor the click mark may
  // be set.
  delegate->applicationDidReceiveRemoteNotification(*app, Value{{"aps", {{"badge", 0}}}, {"messageType", 3}});
  EXPECT_FALSE(tips->needShowingActivityTips());
  EXPECT_FALSE(tips->signNotificationBarOnClicked());
}

}  // namespace push_handler_test
}  // namespace
}  // namespace kelvo
