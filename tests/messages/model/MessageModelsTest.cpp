// The message models: module ids set by each class, the discussion kinds,
// the broadcast order, the total of the unread counts and the settings rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "messages/MessageSwitchManager.h"
#include "messages/model/CommunityMessage.h"
#include "messages/model/MessageCnt.h"
#include "messages/model/ModuleMessage.h"
#include "messages/model/NotifySettingInfo.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "qa/model/UserAnswer.h"

namespace kelvo {
namespace {

TEST(MessageModels, EachClassCarriesItsModuleAndIsMadeByName) {
  ModuleMessage::registerClasses();
  struct Row {
    const char* className;
    std::int64_t module;
  };
  const Row rows[] = {{"ReplyMessage", 1},      {"KxSystemMessage", 3}, {"BroadcastMessage", 3},
                      {"BestAnswerMessage", 4}, {"DiscussMessage", 5},  {"AtAskMessage", 6},
                      {"AdoptMessage", 7},      {"CommunityMessage", 8}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.className);
    auto made = std::dynamic_pointer_cast<ModuleMessage>(ClassRegistry::create(row.className));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->moduleType, row.module);
  }
}

TEST(MessageModels, ANewReplyAlreadyHasAnAnswerToFill) {
  ReplyMessage reply;
  ASSERT_NE(reply.answer, nullptr);
  EXPECT_EQ(reply.answer->question, nullptr);
  // Each reply has its own answer.
  EXPECT_NE(ReplyMessage().answer, reply.answer);
}

TEST(MessageModels, DiscussionKindsFollowTheMessageType) {
  struct Row {
    std::int64_t type;
    bool aboutSupply;
    bool aboutComment;
  };
  const Row rows[] = {{20, false, true}, {17, true, false}, {5, false, true}, {6, false, true}, {1, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    DiscussMessage message;
    message.messageType = row.type;
    EXPECT_EQ(message.isAboutSupply(), row.aboutSupply);
    EXPECT_EQ(message.isAboutComment(), row.aboutComment);
  }
}

std::shared_ptr<BroadcastMessage> broadcast(std::int64_t id, std::int64_t beginTime) {
  auto message = std::make_shared<BroadcastMessage>();
  message->messageId = id;
  message->beginTime = beginTime;
  return message;
}

TEST(MessageModels, BroadcastsShowTheLaterBeginTimeThenTheLargerIdFirst) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::int64_t, std::int64_t>> given;  // id, begin time
    std::vector<std::int64_t> shownIds;
  };
  const Row rows[] = {
      {"later begin first", {{1, 5}, {2, 9}}, {2, 1}},
      {"equal begin, larger id first", {{3, 5}, {8, 5}}, {8, 3}},
      {"equal in both keep their order", {{4, 5}, {4, 5}, {7, 9}}, {7, 4, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::shared_ptr<BroadcastMessage>> list;
    for (auto [id, begin] : row.given) list.push_back(broadcast(id, begin));
    const auto firstTie = list[0];
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return BroadcastMessage::showsBefore(*a, *b); });
    std::vector<std::int64_t> ids;
    for (const auto& message : list) ids.push_back(message->messageId);
    EXPECT_EQ(ids, row.shownIds);
    if (row.given.size() == 3) {
      EXPECT_EQ(list[1], firstTie);
    }
  }
}

TEST(MessageModels, TheTotalCountsOnlyModulesWhoseSwitchIsOn) {
  installManualClock();
  auto switches = MessageSwitchManager::sharedManager();
  MessageCnt counts;
  counts.questionMsgCnt = 1;
  counts.systemMsgCnt = 2;
  counts.bestMsgCnt = 40;
  counts.discussMsgCnt = 4;
  counts.askHelpMsgCnt = 80;
  counts.adoptMsgCnt = 8;
  counts.communityMsgCnt = 16;
  // Best answers and ask-help never count, even when set on.
  switches->setRatedAsBestNotify(true);
  switches->setAskHelpNotify(true);
  EXPECT_EQ(counts.getTotalCnt(), 1 + 2 + 4 + 8 + 16);
  switches->setCommunityNotify(false);
  EXPECT_EQ(counts.getTotalCnt(), 1 + 2 + 4 + 8);
  switches->setCommunityNotify(true);
  RunLoop::main().advance(MessageSwitchManager::kSaveDelay);
  RunLoop::main().drain();
}

TEST(MessageModels, ASwitchRowLogsEventsOnlyWithBothIds) {
  NotifySettingInfo::registerClasses();
  struct Row {
    const char* on;
    const char* off;
    bool logs;
  };
  const Row rows[] = {{"7001", "7002", true}, {"7001", "", false}, {"", "7002", false}, {"", "", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.on) + "/" + row.off);
    auto info = std::dynamic_pointer_cast<NotifySwitchInfo>(ClassRegistry::create("NotifySwitchInfo"));
    ASSERT_NE(info, nullptr);
    ClassRegistry::setValueForKey(*info, "onEventId", Value(row.on));
    ClassRegistry::setValueForKey(*info, "offEventId", Value(row.off));
    EXPECT_EQ(ClassRegistry::valueForKey(*info, "needLogEvent"), Value(row.logs));
  }
}

}  // namespace
}  // namespace kelvo
