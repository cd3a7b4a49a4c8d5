// The message box pages against the loopback server, and the decoders of
// its items: the hand decoders and the mapping configurations read the same
// keys onto the same fields.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "analytics/store/UMSDataService.h"
#include "capture/model/AudioSource.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "foundation/http/HttpCacheManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/MessagesOverLoopback.h"
#include "messages/count/MessageManager.h"
#include "messages/count/UserMessageManager.h"
#include "messages/model/CommunityMessage.h"
#include "messages/model/MessageCnt.h"
#include "messages/model/ModuleMessage.h"
#include "messages/service/MessageGettingService.h"
#include "messages/service/MessageProvider.h"
#include "platform/foundation/UserDefaults.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace message_box_test {

using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;

// An item with every key any module reads.
Value fullItem(long long id, long long type = 1, long long unread = 1) {
  // Both msgTypeId and unReadedNum default to 1. The "&amp;" in content is kept on purpose: the
  // system decoder turns it into "&", while replies keep it as written.
  return {{"msgId", id},
          {"msgTypeId", type},
          {"msgTitle", "通知" + std::to_string(id)},
          {"msgSendTime", 1700000000},
          {"msgSendTimeString", "3分钟前"},
          {"unReadedNum", unread},
          {"forceVisitUrl", "http://page.example/x"},
          {"mapMsg",
           {{"qId", "q" + std::to_string(id)}, {"course", 4},        {"grade", 2},
            {"content", "问题&amp;内容"},     {"imgUrl", "http://img.example/q.jpg"},
            {"qContent", "原问题"},            {"qImgUrl", "http://img.example/oq.jpg"},
            {"aId", 61},                       {"aContent", "回答"},   {"aImgUrl", "http://img.example/a.jpg"},
            {"aVoiceUrl", "http://voice.example/a.mp3"},               {"aUserId", "301"},
            {"aUserName", "小红"},             {"aUserPicUrl", "http://img.example/u.jpg"},
            {"isAnswer", 1},                   {"cContent", "评论"},   {"cUserName", "小刚"},
            {"qUserName", "小明"},             {"qExContent", "补充"}, {"qExImgUrl", "http://img.example/x.jpg"},
            {"senderName", "老王"},            {"voiceUrl", "http://voice.example/v.mp3"},
            {"awardPibbet", 20},               {"extAwardPibbet", 5},  {"sort", 3},
            {"cmmId", 9001},                   {"cmmContent", "楼层"}, {"cmmFloorNum", 7},
            {"cmmUserId", "302"},              {"cmmUserName", "小李"}, {"topicId", 88},
            {"myContent", "我的帖子"},          {"myImgUrl", "http://img.example/m.jpg"},
            {"quoteCmmId", 9000}}}};
}

Value page(const std::vector<Value>& items) {
  Value list = Value::array();
  for (const Value& item : items) list.push_back(item);
  // Wraps the items the way a successful box reply does: a nested result code of 0 and the list
  // under value.msgMms. An empty vector gives an empty list.
  return {{"result", {{"resultCode", {{"code", 0}}}, {"value", {{"msgMms", list}}}}}};
}

// The two decoders of a module that both paths must agree on.
template <typename T>
struct Decoders {
  // hand reads the msgMms array directly; module is the moduleId handed to the mapping path.
  std::function<MessageList<T>(const Value* items)> hand;
  std::int64_t module;

  // Runs the same items through both decoders and labels the results "hand" and "mapped" for
  // SCOPED_TRACE. A hand decoder that answers nullopt turns into an empty vector, so the caller's
  // size assertion fails instead of dereferencing nothing.
  std::vector<std::pair<const char*, std::vector<std::shared_ptr<T>>>> both(const std::vector<Value>& items) const {
    const Value reply = page(items);
    // Points into reply, which outlives both decodes because it is a local of this call.
    const Value* list = &reply["result"]["value"]["msgMms"];
    return {{"hand", hand(list).value_or(std::vector<std::shared_ptr<T>>{})},
            {"mapped", MessageGettingService::mappedMessages<T>(reply, module)}};
  }
};

class MessageBoxTest : public testing::MessagesOverLoopback {
 protected:
  // The message classes must be registered before any module is decoded or mapped.
  MessageBoxTest() { ModuleMessage::registerClasses(); }
  ~MessageBoxTest() override {
    // Logs out and clears the cache domain so the next test starts without this user's counts or
    // stored pages, then requires the network to be quiet.
    UserMessageManager::sharedManager()->didUserLogout();
    HttpCacheManager::sharedManager()->setDomain(std::nullopt);
    EXPECT_TRUE(testing::settleNetwork());
  }

  void logInWithCounts(const MessageCnt& counts, const std::string& userId = kMyUserId) {
    logInAs(userId);
    // Stored pages are kept per user through the cache domain, which is why the second account in
    // the fallback test finds nothing.
    HttpCacheManager::sharedManager()->setDomain(userId);
    UserMessageManager::sharedManager()->didGetUserMessageSuccess(std::make_shared<MessageCnt>(counts));
  }

  // Starts one module's page and answers how many messages came, or nullopt
  // for a failure; with the marks of the messages.
  struct Outcome {
    // nullopt means the service answered with no list, which is a failure; marks copies each
    // message's unReadNum in order.
    std::optional<std::size_t> count;
    std::vector<std::int64_t> marks;
  };
  using Start = std::function<void(const std::shared_ptr<void>& caller, std::function<void(Outcome)> done)>;
  template <typename T>
  static std::function<void(const MessageList<T>&, const Result&)> collect(std::function<void(Outcome)> done) {
    // Adapts a module's typed callback to an Outcome and ignores the service result, so every
    // module can be checked by the same code.
    return [done = std::move(done)](const MessageList<T>& messages, const Result&) {
      Outcome outcome;
      if (messages) {
        outcome.count = messages->size();
        for (const auto& message : *messages) outcome.marks.push_back(message->unReadNum);
      }
      done(outcome);
    };
  }
  // Starts one page for the fixture's caller and waits for its answer. If the wait gives up, the
  // expectation fails and an empty Outcome comes back.
  Outcome fetch(const Start& start) {
    std::optional<Outcome> got;
    start(caller, [&](Outcome outcome) { got = std::move(outcome); });
    EXPECT_TRUE(waitFor([&] { return got.has_value(); }));
    return got.value_or(Outcome{});
  }

  struct ModuleRow {
    const char* name;
    std::int64_t module;
    Start start;
  };
  std::vector<ModuleRow> modules() {
    auto service = MessageGettingService::getInstance();
    // Every row asks offset 0 and limit 10. Replies is the only call without the boolean argument.
    // Modules run 1 and 3 to 8 with no 2, and index 0 must stay replies, because a later test
    // relies on it.
    return {
        {"replies", 1, [service](const auto& c, auto done) { service->startGetReplyMessages(0, 10, c, collect<ReplyMessage>(done)); }},
        {"system", 3, [service](const auto& c, auto done) { service->startGetSystemMessages(0, 10, true, c, collect<KxSystemMessage>(done)); }},
        {"best", 4, [service](const auto& c, auto done) { service->startGetBestMessages(0, 10, true, c, collect<BestAnswerMessage>(done)); }},
        {"discussions", 5, [service](const auto& c, auto done) { service->startGetDiscussMessages(0, 10, true, c, collect<DiscussMessage>(done)); }},
        {"ask-help", 6, [service](const auto& c, auto done) { service->startGetAskHelpMessages(0, 10, true, c, collect<AtAskMessage>(done)); }},
        {"adoptions", 7, [service](const auto& c, auto done) { service->startGetAdoptMessages(0, 10, true, c, collect<AdoptMessage>(done)); }},
        {"community", 8, [service](const auto& c, auto done) { service->startGetCommunityMessages(0, 10, true, c, collect<CommunityMessage>(done)); }},
    };
  }
};

// For each module the online page must send moduleId, offset and limit and give 2 items. With the
// server closed, every module but replies falls back to the page stored from that fetch. Another
// user then gets a failure.
TEST_F(MessageBoxTest, EachModuleAsksItsPageAndAllButRepliesFallBackToTheUsersStoredPage) {
  for (const ModuleRow& row : modules()) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    // Zero counts, so the read marks are not at stake here.
    logInWithCounts(MessageCnt{});
    server.route("GET", "/mobile/msgBox.json", Reply::json(page({fullItem(1, 5), fullItem(2, 5)})));
    const Outcome online = fetch(row.start);
    EXPECT_EQ(online.count, 2u);
    // The records were cleared at the top of the row, so only this row's one request is counted.
    const auto sent = server.requestsTo("/mobile/msgBox.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryParam("moduleId"), std::to_string(row.module));
    EXPECT_EQ(sent[0].queryParam("offset"), "0");
    EXPECT_EQ(sent[0].queryParam("limit"), "10");

    server.route("GET", "/mobile/msgBox.json", Reply::closed());
    // Module 1 is replies, the one module with no stored page to fall back on.
    const bool fallsBack = row.module != 1;
    EXPECT_EQ(fetch(row.start).count, fallsBack ? std::optional<std::size_t>(2) : std::nullopt);
    // Another account on the same phone, offline: nothing of the first.
    logInWithCounts(MessageCnt{}, "20999");
    EXPECT_EQ(fetch(row.start).count, std::nullopt);
  }
}

// With a zero unread count, system (3) and adoptions (7) show every item as read whatever the
// server marks. With a count of 3 the server's marks 1 and 0 pass through.
TEST_F(MessageBoxTest, AModuleWithoutUnreadCountShowsItsPageRead) {
  struct Row {
    const char* name;
    std::int64_t systemCount;
    std::int64_t adoptCount;
    std::vector<std::int64_t> marks;
  };
  const Row rows[] = {
      {"no unread count", 0, 0, {0, 0}},
      {"three unread", 3, 3, {1, 0}},
  };
  // One route serves every row: an item marked 1 unread and one marked 0.
  server.route("GET", "/mobile/msgBox.json", Reply::json(page({fullItem(1, 1, 1), fullItem(2, 1, 0)})));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MessageCnt counts;
    counts.systemMsgCnt = row.systemCount;
    counts.adoptMsgCnt = row.adoptCount;
    logInWithCounts(counts);
    for (const ModuleRow& module : modules()) {
      // Only system and adoptions have their marks shaped by the counts here.
      if (module.module != 3 && module.module != 7) continue;
      SCOPED_TRACE(module.name);
      EXPECT_EQ(fetch(module.start).marks, row.marks);
    }
  }
  // Replies keep the server's marks, whatever the count.
  logInWithCounts(MessageCnt{});
  // modules()[0] is replies. Even with all counts at zero it returns the server's 1 and 0.
  EXPECT_EQ(fetch(modules()[0].start).marks, (std::vector<std::int64_t>{1, 0}));
}

TEST_F(MessageBoxTest, StoppingOneModuleStopsAllOfTheCallersPages) {
  logInWithCounts(MessageCnt{});
  Reply slow = Reply::json(page({fullItem(1)}));
  // The 0.3 s delay keeps all three pages under way when the stop comes.
  slow.delaySeconds = 0.3;
  server.route("GET", "/mobile/msgBox.json", slow);
  auto service = MessageGettingService::getInstance();
  // A second caller; the int only gives it an object distinct from the fixture's caller.
  auto other = std::make_shared<int>(0);
  int mine = 0;
  int others = 0;
  // The caller starts two pages of its own: system and best.
  service->startGetSystemMessages(0, 10, true, caller, [&](const auto&, const Result&) { ++mine; });
  service->startGetBestMessages(0, 10, true, caller, [&](const auto&, const Result&) { ++mine; });
  service->startGetCommunityMessages(0, 10, true, other, [&](const auto&, const Result&) { ++others; });
  // Waiting for all three requests makes sure the stop cuts pages that are really in flight.
  ASSERT_TRUE(waitFor([&] { return server.requestsTo("/mobile/msgBox.json").size() == 3; }));
  // The stop names adoptions, which the caller never started, yet the checks below expect both of
  // the caller's pages to be silenced. The other caller's page still completes once.
  service->stopGetAdoptMessages(caller.get());
  ASSERT_TRUE(waitFor([&] { return others == 1; }));
  ASSERT_TRUE(testing::settleNetwork());
  // A further 0.1 s lets any late callback run before mine is checked.
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(mine, 0);
}

TEST_F(MessageBoxTest, TheCacheKeysNameTheAddressTheVersionAndTheModule) {
  const std::string address = server.baseUrl() + "/mobile/msgBox.json";
  const std::string key = MessageProvider::urlKeyOfReplyMessage();
  const std::string prefix = address + "_v";
  // rfind at position 0 checks that the key begins with the address and "_v".
  ASSERT_EQ(key.rfind(prefix, 0), 0u) << key;
  // The version is the text between "_v" and the next "_". For "…/msgBox.json_v12_moduleId=1" it
  // is "12", and it must be all digits.
  const std::string version = key.substr(prefix.size(), key.find('_', prefix.size()) - prefix.size());
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(version.find_first_not_of("0123456789"), std::string::npos);
  struct Row {
    std::string key;
    std::string expected;
  };
  const Row rows[] = {
      {MessageProvider::urlKeyOfReplyMessage(), prefix + version + "_moduleId=1"},
      {MessageProvider::urlKeyOfSystemMessage(), prefix + version + "_moduleId=3"},
      {MessageProvider::urlKeyOfBestMessage(), prefix + version + "_moduleId=4"},
      {MessageProvider::urlKeyOfDiscussMessage(), prefix + version + "_moduleId=5"},
      {MessageProvider::urlKeyOfAtAskMessage(), address + "_moduleId=6"},
      {MessageProvider::urlKeyOfAdoptMessage(), prefix + version + "_moduleId=7"},
      {MessageProvider::urlKeyOfCommunityMessage(), prefix + version + "_moduleId=8"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.key, row.expected);
}

TEST(MessageDecoders, ASupplyFillsOnlyTheQuestionFields) {
  ModuleMessage::registerClasses();
  // Discussions are module 5. The items have types 17, 5 and 6, so each type's field choice is
  // checked on both paths.
  const Decoders<DiscussMessage> decoders{MessageProvider::generateDiscussMessages, 5};
  for (const auto& [path, messages] : decoders.both({fullItem(1, 17), fullItem(2, 5), fullItem(3, 6)})) {
    SCOPED_TRACE(path);
    ASSERT_EQ(messages.size(), 3u);
    // A type-17 item fills the question fields only: no comment, no answer, and answerId stays 0.
    const DiscussMessage& supply = *messages[0];
    EXPECT_EQ(supply.questionId, "q1");
    EXPECT_EQ(supply.headImageUrl, "http://img.example/q.jpg");
    EXPECT_EQ(supply.qUserName, "小明");
    EXPECT_EQ(supply.questionContent, "原问题");
    EXPECT_EQ(supply.qExContent, "补充");
    EXPECT_EQ(supply.content, std::nullopt);
    EXPECT_EQ(supply.commentUserName, std::nullopt);
    EXPECT_EQ(supply.answerContent, std::nullopt);
    EXPECT_EQ(supply.answerId, 0);
    // A type-5 item takes the comment and answer fields, but not bcContent or the asker's name,
    // and the answer id 61 comes from aId.
    const DiscussMessage& commented = *messages[1];
    EXPECT_EQ(commented.content, "评论");
    EXPECT_EQ(commented.answerContent, "回答");
    EXPECT_EQ(commented.answerAudio, "http://voice.example/a.mp3");
    EXPECT_EQ(commented.bcContent, std::nullopt);
    EXPECT_EQ(commented.qUserName, std::nullopt);
    EXPECT_EQ(commented.answerId, 61);
    // A type-6 item has a comment but no answer content.
    EXPECT_EQ(messages[2]->answerContent, std::nullopt);
    EXPECT_EQ(messages[2]->content, "评论");
  }
}

TEST(MessageDecoders, AReplyTakesTheQuestionTextAndTheVoiceItIsGiven) {
  ModuleMessage::registerClasses();
  // The first item lacks content, the second has an empty answer voice and the third is complete.
  Value withoutContent = fullItem(1);
  withoutContent["mapMsg"].erase("content");
  Value emptyVoice = fullItem(2);
  emptyVoice["mapMsg"]["aVoiceUrl"] = "";
  const Decoders<ReplyMessage> decoders{MessageProvider::generateReplyMessages, 1};
  for (const auto& [path, messages] : decoders.both({withoutContent, emptyVoice, fullItem(3)})) {
    SCOPED_TRACE(path);
    ASSERT_EQ(messages.size(), 3u);
    const UserAnswer& first = *messages[0]->answer;
    ASSERT_NE(first.question, nullptr);
    ASSERT_NE(first.question->content, nullptr);
    // With content gone, the question text and photo come from qContent and qImgUrl.
    EXPECT_EQ(first.question->content->text, "原问题");
    EXPECT_EQ(first.question->content->photoURL, "http://img.example/oq.jpg");
    EXPECT_EQ(first.question->questionId, "q1");
    EXPECT_EQ(first.question->newAnswerCnt, 1);
    ASSERT_NE(first.question->subject, nullptr);
    EXPECT_EQ(first.question->subject->courseId, 4);
    EXPECT_EQ(first.answerId, 61);
    ASSERT_NE(first.answerer, nullptr);
    EXPECT_EQ(first.answerer->username(), "小红");
    EXPECT_TRUE(messages[0]->isToAnswer);
    ASSERT_NE(messages[1]->answer->content, nullptr);
    // An empty aVoiceUrl gives no audio object, not an audio with an empty address.
    EXPECT_EQ(messages[1]->answer->content->audio, nullptr);
    const UserAnswer& third = *messages[2]->answer;
    // With content present the question text is content, with "&amp;" left as written.
    EXPECT_EQ(third.question->content->text, "问题&amp;内容");
    ASSERT_NE(third.content, nullptr);
    EXPECT_EQ(third.content->text, "回答");
    ASSERT_NE(third.content->audio, nullptr);
    EXPECT_EQ(third.content->audio->netURL(), "http://voice.example/a.mp3");
  }
}

TEST(MessageDecoders, ItemsMissingARequiredKeyAreLeftOut) {
  ModuleMessage::registerClasses();
  Value untitled = fullItem(1);
  // A system notice without msgTitle is dropped.
  untitled.erase("msgTitle");
  Value untimed = fullItem(2);
  // A best answer without msgSendTime is dropped.
  untimed.erase("msgSendTime");
  const auto system = MessageProvider::generateSystemMessages(&page({untitled, fullItem(3)})["result"]["value"]["msgMms"]);
  ASSERT_TRUE(system);
  ASSERT_EQ(system->size(), 1u);
  EXPECT_EQ((*system)[0]->messageId, 3);
  EXPECT_EQ((*system)[0]->text, "问题&内容");
  // Item 3 is type 1, sort 3, titled "通知3" with no "达人", so its display type is 5, the same as the
  // {1, 3, "普通通知", 5} row in the display-type table.
  EXPECT_EQ((*system)[0]->displayType, 5);
  const Decoders<BestAnswerMessage> best{MessageProvider::generateBestMessages, 4};
  for (const auto& [path, messages] : best.both({untimed, fullItem(4)})) {
    SCOPED_TRACE(path);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->messageId, 4);
    // The best answer's voice is the answer's aVoiceUrl, not the item's voiceUrl.
    EXPECT_EQ(messages[0]->voiceUrl, "http://voice.example/a.mp3");
  }
  // Ask-help and adoptions require nothing.
  const Decoders<AdoptMessage> adopt{MessageProvider::generateAdoptMessages, 7};
  // An item holding nothing but one mapMsg key still decodes for adoptions.
  for (const auto& [path, messages] : adopt.both({Value{{"mapMsg", {{"awardPibbet", 20}}}}})) {
    SCOPED_TRACE(path);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->awardPibbet, 20);
  }
  // A null list gives nullopt, not an empty list.
  EXPECT_FALSE(MessageProvider::generateAdoptMessages(nullptr));
}

// An aId that no int64 can hold becomes 0, and a real that fits is truncated, so 61.9 gives 61.
TEST(MessageDecoders, AnIdNoIntegerHoldsIsNoId) {
  ModuleMessage::registerClasses();
  struct Row {
    const char* name;
    const char* aId;  // as the reply's text writes it
    std::int64_t answerId;
  };
  const Row rows[] = {
      {"a huge real", "1e300", 0},
      {"a huge negative real", "-1e300", 0},
      {"55 digits", "1234567890123456789012345678901234567890123456789012345", 0},
      {"past the signed range", "18446744073709551615", 0},
      {"a real that fits is cut", "61.9", 61},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Value item = fullItem(1);
    // Parsed from text so the number arrives as the parser types it, real or integer, rather than
    // as a C++ literal would.
    item["mapMsg"]["aId"] = Value::parse(row.aId);
    const auto messages = MessageProvider::generateReplyMessages(&page({item})["result"]["value"]["msgMms"]);
    ASSERT_TRUE(messages);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ((*messages)[0]->answer->answerId, row.answerId);
  }
}

TEST(MessageDecoders, ACommunityReplyCarriesItsFloorPostAndQuote) {
  ModuleMessage::registerClasses();
  const Decoders<CommunityMessage> decoders{MessageProvider::generateCommunityMessages, 8};
  for (const auto& [path, messages] : decoders.both({fullItem(1)})) {
    SCOPED_TRACE(path);
    ASSERT_EQ(messages.size(), 1u);
    const CommunityMessage& message = *messages[0];
    // moduleType 8 and the quote id 9000 come from the item; the comment's id, text, floor, user
    // and article come from the cmm*, topicId and my* keys.
    EXPECT_EQ(message.moduleType, 8);
    EXPECT_EQ(message.quoteCommentId, 9000);
    const auto& comment = message.communityComment();
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->commentID(), 9001);
    EXPECT_EQ(comment->content(), "楼层");
    EXPECT_EQ(comment->floorNumber(), 7);
    ASSERT_NE(comment->user(), nullptr);
    EXPECT_EQ(comment->user()->userId, "302");
    ASSERT_NE(comment->article(), nullptr);
    EXPECT_EQ(comment->article()->articleID(), 88);
    EXPECT_EQ(comment->article()->content(), "我的帖子");
  }
}

TEST(MessageDecoders, AnItemThatCannotBeDecodedIsReportedAndTheRestKept) {
  ModuleMessage::registerClasses();
  // The middle entry is a bare string, not a dictionary.
  const Value reply = page({fullItem(1), Value("not an item"), fullItem(2)});
  const auto messages = MessageProvider::generateSystemMessages(&reply["result"]["value"]["msgMms"]);
  ASSERT_TRUE(messages);
  // The string is skipped and the two dictionaries are kept in order, so the second message is
  // item 2.
  ASSERT_EQ(messages->size(), 2u);
  EXPECT_EQ((*messages)[1]->messageId, 2);
  // The report only reaches the defaults' "ex" array once the analytics store is flushed.
  UMSDataService::flushForTesting();
  const Value errors = UserDefaults::standardUserDefaults()->arrayForKey("ex");
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().dump().find("not a dictionary"), std::string::npos) << errors.dump();
  // The defaults' file write waits for the end of the turn.
  RunLoop::main().drain();
}

}  // namespace message_box_test
}  // namespace
}  // namespace kelvo
