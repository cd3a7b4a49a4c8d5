// The unread counts by login state and the application badge: switches
// that leave modules out, local changes, login and logout, and the
// photo-search results counted in both states.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "account/session/UserCenter.h"
#include "messages/MessageSwitchManager.h"
#include "messages/MessagesOverLoopback.h"
#include "messages/VisitorFiles.h"
#include "messages/count/MessageManager.h"
#include "messages/count/UserMessageManager.h"
#include "messages/model/MessageCnt.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;

class CountsAndBadgeTest : public testing::MessagesOverLoopback {
 protected:
  CountsAndBadgeTest() {
    testing::removeVisitorFiles();
    UserMessageManager::sharedManager()->didUserLogout();
    MessageManager::setPhotoSearchCount({[this] { return photoResults; }, nullptr});
    server.route("GET", "/mobile/lunxun.json", Reply::json(envelope(0, {{"msgMms", Value::array()}})));
    observer = NotificationCenter::defaultCenter()->addObserver(
        MessageManager::kUpdateMessageCountNotification, nullptr, [this](const Notification&) { ++posted; });
  }
  ~CountsAndBadgeTest() override {
    NotificationCenter::defaultCenter()->removeObserver(observer);
    VisitorMessageManager::sharedManager()->stopPollingMessage();
    MessageManager::setPhotoSearchCount({});
    UserMessageManager::sharedManager()->didUserLogout();
    auto switches = MessageSwitchManager::sharedManager();
    switches->setAnswerMeNotify(true);
    RunLoop::main().advance(MessageSwitchManager::kSaveDelay);
    RunLoop::main().drain();
    EXPECT_TRUE(testing::settleNetwork());
    app->setApplicationIconBadgeNumber(0);
  }

  // Logged in with these counts, as the reminder counts request gives them.
  void logInWithCounts(const MessageCnt& counts) {
    logInAs();
    UserMessageManager::sharedManager()->didGetUserMessageSuccess(std::make_shared<MessageCnt>(counts));
  }

  std::shared_ptr<MessageManager> manager = MessageManager::getInstance();
  std::shared_ptr<UIApplication> app = UIApplication::sharedApplication();
  std::int64_t photoResults = 0;
  int posted = 0;
  ObserverToken observer;
};

TEST_F(CountsAndBadgeTest, ModulesWhoseSwitchIsOffCountNothing) {
  MessageSwitchManager::sharedManager()->setAnswerMeNotify(false);
  MessageCnt counts;
  counts.questionMsgCnt = 3;
  counts.systemMsgCnt = 2;
  counts.bestMsgCnt = 5;
  counts.askHelpMsgCnt = 6;
  counts.adoptMsgCnt = 1;
  photoResults = 4;
  logInWithCounts(counts);
  EXPECT_EQ(manager->getModuleMessageCount(1), 0u);
  EXPECT_EQ(manager->getModuleMessageCount(3), 2u);
  // Best answers and ask-help never count, whatever the server sent.
  EXPECT_EQ(manager->getModuleMessageCount(4), 0u);
  EXPECT_EQ(manager->getModuleMessageCount(6), 0u);
  EXPECT_EQ(manager->getModuleMessageCount(109), 4u);
  EXPECT_EQ(manager->getTotalMessageCount(), 2u + 1u + 4u);
  EXPECT_EQ(app->applicationIconBadgeNumber(), 7);
  EXPECT_EQ(posted, 1);
}

TEST_F(CountsAndBadgeTest, AListsReadChangesItsModuleButNeverBelowZero) {
  struct Row {
    const char* name;
    std::int64_t module;
    std::int64_t change;
    std::uint64_t systemAfter;
  };
  const Row rows[] = {
      {"-5 on 3", 3, -5, 0},
      {"+2 on 3", 3, 2, 5},
      {"a module without a count", 2, -3, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MessageCnt counts;
    counts.systemMsgCnt = 3;
    counts.discussMsgCnt = 1;
    logInWithCounts(counts);
    app->setApplicationIconBadgeNumber(99);
    posted = 0;
    manager->updateModuleMessage(row.module, row.change);
    EXPECT_EQ(manager->getModuleMessageCount(3), row.systemAfter);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(app->applicationIconBadgeNumber(), static_cast<std::int64_t>(row.systemAfter + 1));
  }
}

TEST_F(CountsAndBadgeTest, TheCountsComeFromTheServerAfterLogin) {
  server.route("GET", "/mobile/queryMsgRemindCountsMap.json",
               Reply::json(envelope(0, {{"remindCountMap", {{"1", 2}, {"3", 1}, {"5", 0}, {"7", 4}, {"8", 1}}}})));
  logInAs();
  NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLoginNotification);
  // Cleared at once, then the server's counts.
  EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
  ASSERT_TRUE(waitFor([&] { return app->applicationIconBadgeNumber() == 8; }));
  EXPECT_EQ(manager->getModuleMessageCount(7), 4u);
  EXPECT_FALSE(VisitorMessageManager::sharedManager()->isPolling());
}

TEST_F(CountsAndBadgeTest, LogoutClearsTheBadgeAtOnceAndTheFirstBroadcastPollSetsIt) {
  MessageCnt counts;
  counts.questionMsgCnt = 3;
  photoResults = 2;
  logInWithCounts(counts);
  ASSERT_EQ(app->applicationIconBadgeNumber(), 5);
  server.route("GET", "/mobile/lunxun.json",
               Reply::json(envelope(0, {{"msgMms", Value::array({testing::broadcastRecord(31, testing::kJanuaryFifth)})}})));
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLogoutNotification);
  EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
  EXPECT_EQ(UserMessageManager::sharedManager()->messageModel(), nullptr);
  ASSERT_TRUE(waitFor([&] { return app->applicationIconBadgeNumber() == 3; }));
  EXPECT_EQ(manager->getModuleMessageCount(3), 1u);
  EXPECT_EQ(manager->getModuleMessageCount(1), 0u);
  // The photo-search results count while logged out too.
  EXPECT_EQ(manager->getModuleMessageCount(109), 2u);
}

TEST_F(CountsAndBadgeTest, AskingForCountsWhileLoggedOutStartsTheBroadcastPoll) {
  manager->requestMessageCount();
  EXPECT_TRUE(VisitorMessageManager::sharedManager()->isPolling());
  ASSERT_TRUE(server.waitForRequestCount(1, 10));
  EXPECT_EQ(server.requestsTo("/mobile/lunxun.json").size(), 1u);
  EXPECT_TRUE(server.requestsTo("/mobile/queryMsgRemindCountsMap.json").empty());
}

}  // namespace
}  // namespace kelvo
