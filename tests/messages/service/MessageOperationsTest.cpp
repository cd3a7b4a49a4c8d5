// Marking messages read (newer and older paths), the scroll feed, the older
// token registration and the display type of system notices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/service/ServiceResultObject.h"
#include "messages/MessagesOverLoopback.h"
#include "messages/model/ModuleMessage.h"
#include "messages/model/ScrollMessage.h"
#include "messages/ocr/OCRMessageGettingService.h"
#include "messages/service/MessageOperationService.h"
#include "messages/service/MessageProvider.h"
#include "messages/service/MessageService.h"
#include "qa/subject/Subject.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace message_operations_test {

using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;

// Each test gets the loopback server, the caller and the helpers of MessagesOverLoopback.
class MessageOperationsTest : public testing::MessagesOverLoopback {};

// For both read paths, a second read of the same id replaces the first one under way. The first
// reply waits 30 s with code 7 and the second comes at once with 0, so hearing (41, 0) shows the
// second reply answered.
TEST_F(MessageOperationsTest, AReadStartedAgainRestartsTheOneUnderWay) {
  struct Row {
    const char* name;
    const char* path;
    const char* key;
    // A member pointer lets both read paths share the same test body.
    void (MessageOperationService::*start)(std::int64_t, const std::shared_ptr<void>&,
                                           MessageOperationService::ReadBlock);
  };
  const Row rows[] = {
      {"by id", "/mobile/readMsgById.json", "msgId", &MessageOperationService::startReadMsgById},
      {"by module", "/mobile/readMsgByModuleIds4a4.json", "moduleIds", &MessageOperationService::startReadMsgByModuleId},
  };
  auto service = MessageOperationService::getInstance();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    Reply first = Reply::json(envelope(7));
    first.delaySeconds = 30;
    // The replies are served in order: the slow one to the first request, the quick one to the
    // second.
    server.route("GET", row.path, std::vector<Reply>{first, Reply::json(envelope(0))});
    std::vector<std::pair<std::int64_t, std::int64_t>> heard;  // id, code
    const auto hear = [&](std::int64_t id, const Result& r) { heard.emplace_back(id, r->code); };
    (service.get()->*row.start)(41, caller, hear);
    // The restart must come while the first request is really open.
    ASSERT_TRUE(server.waitForRequestCount(1, 10));
    (service.get()->*row.start)(41, caller, hear);
    ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
    ASSERT_TRUE(testing::settleNetwork());
    const auto sent = server.requestsTo(row.path);
    // Both requests reach the server; the cut one is simply never answered to the caller.
    ASSERT_EQ(sent.size(), 2u);
    // The key is msgId for one path and moduleIds for the other.
    EXPECT_EQ(sent[1].queryParam(row.key), "41");
    // The cut request is never heard: one answer, the new reply's.
    EXPECT_EQ(heard, (std::vector<std::pair<std::int64_t, std::int64_t>>{{41, 0}}));
  }
}

// A delegate of every older operation, recording what it hears.
struct Recorder : DeleteBoxMessageDelegate, GetMessagesDelegate, RegisterTokenDelegate {
  void didRedBoxMsgModuleSuccessWithType(std::int64_t moduleId) override { readModules.push_back(moduleId); }
  void didRedBoxMsgModuleFail(const Result& result) override { failures.push_back(result->code); }
  void didGetMsgsSuccess(const std::vector<std::shared_ptr<ScrollMessage>>& messages) override { feed = messages; }
  void didGetMsgsFail(const Result& result) override { failures.push_back(result->code); }
  void didRegisterTokenSuccess() override { ++registered; }
  void didRegisterTokenFail(const Result& result) override { failures.push_back(result->code); }

  // Module ids reported as read.
  std::vector<std::int64_t> readModules;
  // Result codes from the fail callbacks of all three operations, in arrival order.
  std::vector<std::int64_t> failures;
  // nullopt until a feed succeeds, so an empty feed can be told apart from none.
  std::optional<std::vector<std::shared_ptr<ScrollMessage>>> feed;
  int registered = 0;
};

// The older module read reports success only on a top-level resultCode of 0. A non-zero code is
// passed to the fail callback, and a code nested as in envelope(0) counts as no code.
TEST_F(MessageOperationsTest, TheOlderModuleReadReadsTheTopLevelCode) {
  struct Row {
    const char* name;
    std::int64_t module;
    Value reply;
    std::vector<std::int64_t> read;
    std::vector<std::int64_t> failures;
  };
  const Row rows[] = {
      {"read", 3, {{"resultCode", {{"code", 0}}}}, {3}, {}},
      {"refused", 5, {{"resultCode", {{"code", -31}}}}, {}, {-31}},
      // The nested code is not this reply's: no code at all.
      {"nested code", 7, envelope(0), {}, {ServiceResultObject::kOlderParserNoCode}},
  };
  auto service = MessageService::getInstance();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    // Each row has its own recorder, cleared from the service at the end of the row, so no
    // callback reaches an earlier row's recorder.
    auto recorder = std::make_shared<Recorder>();
    service->setDelBoxMessageDelegate(recorder);
    server.route("GET", "/mobile/readMsgByModuleIds4a4.json", Reply::json(row.reply));
    service->startRedMsgsWithModuleId(row.module);
    // Waits for exactly one callback of either kind.
    ASSERT_TRUE(waitFor([&] { return recorder->readModules.size() + recorder->failures.size() == 1; }));
    EXPECT_EQ(recorder->readModules, row.read);
    EXPECT_EQ(recorder->failures, row.failures);
    const auto sent = server.requestsTo("/mobile/readMsgByModuleIds4a4.json");
    ASSERT_EQ(sent.size(), 1u);
    // The whole query is only moduleIds, with no other parameters.
    EXPECT_EQ(sent[0].query, "moduleIds=" + std::to_string(row.module));
    service->clearDelBoxMessageDelegate(recorder.get());
  }
}

// Starting with a new delegate takes over the slot. Clearing or cancelling by a holder that no
// longer owns it touches neither the slot nor the other holder's read.
TEST_F(MessageOperationsTest, AHolderClearsAndCancelsOnlyWhatIsItsOwn) {
  auto service = MessageService::getInstance();
  auto first = std::make_shared<Recorder>();
  auto second = std::make_shared<Recorder>();
  Reply slow = Reply::json({{"resultCode", {{"code", 0}}}});
  // The half-second delay keeps both reads open while the first holder clears and cancels.
  slow.delaySeconds = 0.5;
  server.route("GET", "/mobile/readMsgByModuleIds4a4.json", slow);
  service->setDelBoxMessageDelegate(first);
  service->startRedMsgsWithModuleId(1);
  service->setDelBoxMessageDelegate(second);
  service->startRedMsgsWithModuleId(8);
  // The first no longer holds the slot: clearing leaves the second in it.
  service->clearDelBoxMessageDelegate(first.get());
  EXPECT_EQ(service->delBoxMessageDelegate(), second);
  service->cancelRedMsgsWithModuleId(first.get());
  ASSERT_TRUE(waitFor([&] { return !second->readModules.empty(); }));
  ASSERT_TRUE(testing::settleNetwork());
  // The second hears only its module 8, and the first hears nothing, so the read of module 1
  // reaches neither recorder.
  EXPECT_EQ(second->readModules, std::vector<std::int64_t>{8});
  EXPECT_TRUE(first->readModules.empty());
  service->clearDelBoxMessageDelegate(second.get());
  EXPECT_EQ(service->delBoxMessageDelegate(), nullptr);
}

// Of six items, three are kept in order: a complete type 1, a type 2 with aUserType, and a type 3.
// An incomplete type 2, the unknown type 4 and a type 1 with grade 0 are dropped.
TEST_F(MessageOperationsTest, TheScrollFeedKeepsOnlyCompleteItemsOfKnownTypes) {
  auto service = MessageService::getInstance();
  auto recorder = std::make_shared<Recorder>();
  service->setGetMsgsDelegate(recorder);
  const Value items = Value::array({
      {{"type", 1}, {"qGrade", 2}, {"qCourse", 4}, {"qUserName", "小明"}},
      {{"type", 2}, {"qGrade", 2}, {"qCourse", 4}, {"qUserName", "小明"}, {"aUserName", "老王"}, {"aUserType", 3}},
      // Type 2 without "aUserType".
      {{"type", 2}, {"qGrade", 2}, {"qCourse", 4}, {"qUserName", "小明"}, {"aUserName", "老王"}},
      {{"type", 3}, {"aUserName", "小红"}},
      // An unknown type, and a subject the catalogue lacks.
      {{"type", 4}, {"aUserName", "小红"}},
      {{"type", 1}, {"qGrade", 0}, {"qCourse", 4}, {"qUserName", "小明"}},
  });
  server.route("GET", "/mobile/scroll4a3.json", Reply::json(envelope(0, {{"msgs", items}})));
  service->startGetMsgs();
  ASSERT_TRUE(waitFor([&] { return recorder->feed.has_value(); }));
  const auto& feed = *recorder->feed;
  ASSERT_EQ(feed.size(), 3u);
  auto quiz = std::dynamic_pointer_cast<QuizMessage>(feed[0]);
  ASSERT_NE(quiz, nullptr);
  ASSERT_NE(quiz->subject, nullptr);
  EXPECT_EQ(quiz->subject->courseId, 4);
  EXPECT_EQ(quiz->proposerName, "小明");
  auto answer = std::dynamic_pointer_cast<AnswerMessage>(feed[1]);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->answererName, "老王");
  EXPECT_EQ(answer->answererType, 3);
  auto good = std::dynamic_pointer_cast<GoodMessage>(feed[2]);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->answererName, "小红");

  // A success without the list is a malformed reply.
  server.route("GET", "/mobile/scroll4a3.json", Reply::json(envelope(0)));
  // Reset so the check below shows that the failure delivered no feed.
  recorder->feed.reset();
  service->startGetMsgs();
  ASSERT_TRUE(waitFor([&] { return !recorder->failures.empty(); }));
  // A success code with no msgs list fails as kMalformedReply.
  EXPECT_EQ(recorder->failures, std::vector<std::int64_t>{ServiceResultObject::kMalformedReply});
  EXPECT_FALSE(recorder->feed.has_value());
  service->clearGetMsgsDelegate(recorder.get());
}

TEST_F(MessageOperationsTest, TheOlderRegistrationSendsNineSwitchesAndNeverTheAnswerFlag) {
  auto service = MessageService::getInstance();
  auto recorder = std::make_shared<Recorder>();
  service->setRegisterTokenDelegate(recorder);
  server.route("POST", "/mobile/iostoken.json", Reply::json(envelope(0)));
  // Ten flags follow the token, but the form carries nine names with nine values, paired in the
  // order of settingNames.
  service->startRegisterToken("c0ffee", true, true, false, true, true, true, false, true, false, true);
  ASSERT_TRUE(waitFor([&] { return recorder->registered == 1; }));
  const auto sent = server.requestsTo("/mobile/iostoken.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("token"), "c0ffee");
  EXPECT_EQ(sent[0].formField("settingNames"), "Sound,Amsg,Qmsg,Sysmsg,GoodAnswermsg,CommendMsg,AtMsg,AdoptMsg,MainSwitch");
  // Each flag is sent as "1" or "0".
  EXPECT_EQ(sent[0].formField("settingValues"), "1,0,1,0,1,1,1,0,1");
  service->clearRegisterTokenDelegate(recorder.get());
}

// Record ids are sent comma-joined, and the recordIds field is left out when there are none;
// offset and limit are passed through as given.
TEST_F(MessageOperationsTest, PhotoSearchMessagesNameTheirRecordsOnlyWhenGiven) {
  struct Row {
    const char* name;
    std::vector<std::string> ids;
    std::optional<std::string> recordIds;
  };
  const Row rows[] = {
      {"no ids", {}, std::nullopt},
      {"three ids", {"a", "b", "c"}, "a,b,c"},
  };
  server.route("POST", "/mobile/pmsgs.json", Reply::json(envelope(0, {{"msgs", Value::array()}})));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    bool done = false;
    OCRMessageGettingService::getInstance()->startGetOCRMessages(row.ids, 0, 32767, caller,
                                                                 [&](const auto&, const Result&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    const auto sent = server.requestsTo("/mobile/pmsgs.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formField("offset"), "0");
    EXPECT_EQ(sent[0].formField("limit"), "32767");
    EXPECT_EQ(sent[0].formField("recordIds"), row.recordIds);
  }
}

// Type 1 shows 4 when the title holds "达人" at sort 0 or at any title with sort 8, 5 at sort 3, and
// otherwise 1, including no title. Type 10 gives 3, type 2 gives 2, and type 7 gives 1 even with
// "达人" and sort 8.
TEST(MessageProvider, TheDisplayTypeOfASystemNotice) {
  struct Row {
    std::int64_t type;
    std::int64_t sort;
    std::optional<std::string> title;
    std::int64_t displayType;
  };
  const Row rows[] = {
      {1, 0, "恭喜成为数学达人", 4}, {1, 0, "达人", 4},  {1, 8, "普通通知", 4},    {1, 3, "普通通知", 5},
      {1, 0, "普通通知", 1},         {1, 0, std::nullopt, 1}, {10, 8, "达人", 3}, {2, 5, "达人", 2},
      {7, 8, "达人", 1},
  };
  for (const Row& row : rows) {
    // A missing title is traced as "-", for example "1/0/-".
    SCOPED_TRACE(std::to_string(row.type) + "/" + std::to_string(row.sort) + "/" + row.title.value_or("-"));
    // Built directly, so only setSystemDisplayType decides the result, with no decoder involved.
    KxSystemMessage message;
    message.messageType = row.type;
    message.messageSort = row.sort;
    message.msgDes = row.title;
    MessageProvider::setSystemDisplayType(message);
    EXPECT_EQ(message.displayType, row.displayType);
  }
}

}  // namespace message_operations_test
}  // namespace
}  // namespace kelvo
