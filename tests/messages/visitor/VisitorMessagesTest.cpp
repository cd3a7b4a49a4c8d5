// The broadcasts of a logged-out visitor on the manual clock: the poll, the
// read marks and their count, the date texts, and the files that keep them.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "messages/MessagesOverLoopback.h"
#include "messages/VisitorFiles.h"
#include "messages/model/ModuleMessage.h"
#include "platform/foundation/Sandbox.h"
#include "support/InotifyEvents.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::broadcastRecord;

class VisitorMessagesTest : public testing::MessagesOverLoopback {
 protected:
  VisitorMessagesTest() {
    testing::removeVisitorFiles();
    answerBroadcasts({});
    // The counts facade asks the shared manager after each poll: made now,
    // its own poll (started when it is made) does not run beside the
    // managers under test.
    VisitorMessageManager::sharedManager()->stopPollingMessage();
  }
  ~VisitorMessagesTest() override {
    for (const auto& made : managers) made->stopPollingMessage();
    VisitorMessageManager::sharedManager()->stopPollingMessage();
    EXPECT_TRUE(testing::settleNetwork());
    testing::removeVisitorFiles();
  }

  void answerBroadcasts(const std::vector<Value>& records) {
    Value list = Value::array();
    for (const Value& record : records) list.push_back(record);
    server.route("GET", "/mobile/lunxun.json", Reply::json(envelope(0, {{"msgMms", list}})));
  }
  // A manager as a new process makes it.
  std::shared_ptr<VisitorMessageManager> newManager() {
    managers.push_back(VisitorMessageManager::makeForTesting());
    return managers.back();
  }
  // Polls now and waits for the reply to be taken.
  void pollNow(VisitorMessageManager& manager) {
    const std::size_t before = server.requestsTo("/mobile/lunxun.json").size();
    manager.startPollingMessage();
    ASSERT_TRUE(waitFor([&] { return server.requestsTo("/mobile/lunxun.json").size() > before; }));
    ASSERT_TRUE(testing::settleNetwork());
  }
  std::size_t polls() const { return server.requestsTo("/mobile/lunxun.json").size(); }

  std::vector<std::shared_ptr<VisitorMessageManager>> managers;
};

TEST_F(VisitorMessagesTest, PollsAtOnceThenEverySixtySecondsUntilLogin) {
  auto manager = newManager();
  manager->didUserLogout();
  ASSERT_TRUE(waitFor([&] { return polls() == 1; }));
  EXPECT_TRUE(server.requestsTo("/mobile/lunxun.json")[0].query.empty());
  RunLoop::main().advance(59);
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(polls(), 1u);
  RunLoop::main().advance(1);
  ASSERT_TRUE(waitFor([&] { return polls() == 2; }));
  RunLoop::main().advance(60);
  ASSERT_TRUE(waitFor([&] { return polls() == 3; }));
  manager->didUserLogin();
  EXPECT_FALSE(manager->isPolling());
  RunLoop::main().advance(180);
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(polls(), 3u);
}

TEST_F(VisitorMessagesTest, ReadMarksCountTheUnreadBroadcasts) {
  auto manager = newManager();
  manager->stopPollingMessage();
  manager->readMessage(12);
  answerBroadcasts({broadcastRecord(11, testing::kJanuaryFifth), broadcastRecord(12, testing::kJanuaryFifth),
                    broadcastRecord(13, testing::kFebruarySeventh)});
  pollNow(*manager);
  EXPECT_EQ(manager->getTotalMessageCount(), 2u);
  EXPECT_EQ(manager->getModuleMessageCount(3), 2u);
  EXPECT_EQ(manager->getModuleMessageCount(1), 0u);
  std::vector<std::int64_t> unread;
  for (const auto& broadcast : manager->getBroadcastMessage()) unread.push_back(broadcast->unReadNum);
  // Shown newest first: 13, then 12 and 11 (same begin, larger id first).
  EXPECT_EQ(unread, (std::vector<std::int64_t>{1, 0, 1}));

  manager->updateModuleMessage(3, -2);
  EXPECT_EQ(manager->getTotalMessageCount(), 0u);
  // The read ids hold only the shown list: a new broadcast is unread.
  answerBroadcasts({broadcastRecord(13, testing::kFebruarySeventh), broadcastRecord(14, testing::kFebruarySeventh)});
  pollNow(*manager);
  EXPECT_EQ(manager->getTotalMessageCount(), 1u);
  auto readIds = manager->readedMessageIds();
  std::sort(readIds.begin(), readIds.end());
  EXPECT_EQ(readIds, (std::vector<std::int64_t>{11, 12, 13}));
}

TEST_F(VisitorMessagesTest, ABroadcastKeepsTheDateTextItWasFirstShownWith) {
  auto manager = newManager();
  manager->stopPollingMessage();
  answerBroadcasts({broadcastRecord(21, testing::kJanuaryFifth)});
  pollNow(*manager);
  ASSERT_EQ(manager->getBroadcastMessage().size(), 1u);
  EXPECT_EQ(manager->getBroadcastMessage()[0]->latelyTime, "01月05日");
  // Its begin time moved; its date text stays. A new one gets its own.
  answerBroadcasts({broadcastRecord(21, testing::kFebruarySeventh), broadcastRecord(22, testing::kFebruarySeventh)});
  pollNow(*manager);
  const auto& list = manager->getBroadcastMessage();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->messageId, 22);
  EXPECT_EQ(list[0]->latelyTime, "02月07日");
  EXPECT_EQ(list[1]->latelyTime, "01月05日");
}

TEST_F(VisitorMessagesTest, TheListAndTheReadMarksSurviveANewProcess) {
  auto first = newManager();
  first->stopPollingMessage();
  answerBroadcasts({broadcastRecord(41, testing::kJanuaryFifth, "成为达人"), broadcastRecord(42, testing::kJanuaryFifth)});
  pollNow(*first);
  first->readMessage(41);

  // A failed poll, or a success without the list, keeps what is there.
  for (const Value& reply : {envelope(-3), envelope(0)}) {
    SCOPED_TRACE(reply.dump());
    server.route("GET", "/mobile/lunxun.json", Reply::json(reply));
    pollNow(*first);
    EXPECT_EQ(first->getBroadcastMessage().size(), 2u);
  }

  auto second = newManager();
  second->stopPollingMessage();
  const auto& list = second->getBroadcastMessage();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->messageId, 42);
  EXPECT_EQ(list[1]->displayType, 4);
  EXPECT_EQ(list[1]->latelyTime, "01月05日");
  EXPECT_EQ(list[1]->text, "内容<41>");
  EXPECT_EQ(second->getTotalMessageCount(), 1u);
}

TEST_F(VisitorMessagesTest, EveryFileIsReplacedWholeAndNeverDeleted) {
  auto manager = newManager();
  manager->stopPollingMessage();
  answerBroadcasts({broadcastRecord(51, testing::kJanuaryFifth)});
  pollNow(*manager);
  manager->readAllMessages();

  const int fd = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(fd, 0);
  ASSERT_GE(inotify_add_watch(fd, Sandbox::documentsPath().c_str(), IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM), 0);
  answerBroadcasts({broadcastRecord(51, testing::kJanuaryFifth), broadcastRecord(52, testing::kJanuaryFifth)});
  pollNow(*manager);
  manager->readMessage(52);
  std::multiset<std::string> replaced, deleted;
  testing::readInotifyEvents(fd, [&](const inotify_event& event) {
    if (event.len == 0) return;
    const std::string name = event.name;
    if (event.mask & IN_MOVED_TO) replaced.insert(name);
    if (event.mask & (IN_DELETE | IN_MOVED_FROM)) deleted.insert(name);
  });
  ::close(fd);
  for (const char* name : testing::kVisitorFiles) {
    SCOPED_TRACE(name);
    EXPECT_EQ(replaced.count(name), 1u);
    EXPECT_EQ(deleted.count(name), 0u);
  }
}

}  // namespace
}  // namespace kelvo
