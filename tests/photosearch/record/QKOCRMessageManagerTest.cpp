// The photo-search record manager against the loopback server on the manual
// clock: committing a photo, the poll timer, handing result messages out,
// login binding, logout, closing, and the count its number observers hear.
#include "photosearch/record/QKOCRMessageManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "photosearch/record/PhotoSearchRecordsOverLoopback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace kelvo {
namespace {
namespace qk_ocr_message_manager_test {

using testing::RecordWatcher;
using testing::NumberWatcher;
using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;
using Ids = std::vector<std::string>;

// Every test runs against the shared manager. The base fixture's freshManager clears its records,
// their file, its messages and its polling both before and after.
class QKOCRMessageManagerTest : public testing::PhotoSearchRecordsOverLoopback {
 protected:
  std::shared_ptr<QKOCRMessageManager> manager = QKOCRMessageManager::sharedManager();

  // Counts analytics events with id "5108". The commit test, run while logged out, expects exactly
  // one per upload.
  static std::size_t loggedOutUploadEvents() {
    std::size_t count = 0;
    for (const auto& event : KXUMSAgent::getInstance()->events()) count += event.eventId == "5108" ? 1 : 0;
    return count;
  }
  // Posts the session notifications directly, so the manager reacts as if to a real login or
  // logout without a session round trip.
  static void postLogin() { NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLoginNotification); }
  static void postLogout() { NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLogoutNotification); }
};

// With nothing waiting, the first poll goes out at once and the interval is 120 s. A commit sends
// blur score 77 and type 3 in the upload parts and in the record form, marks r-1 as untreated and
// switches the interval to 5 s.
TEST_F(QKOCRMessageManagerTest, ACommittedPhotoIsPolledFastUntilItsResultArrivesThenSlowly) {
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitForPolls(1));
  EXPECT_EQ(manager->pollingIntervalForTesting(), 120);

  routeUpload();
  answerRecord("r-1");
  auto photo = cameraPhoto();
  photo->setBlurredScore(77);
  photo->setBlurredType(3);
  auto watcher = std::make_shared<RecordWatcher>();
  Result result;
  manager->startCommitPhotoQuestion(photo, watcher, [&](const Result& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 0);

  const auto uploads = server.requestsTo(kUploadPath);
  ASSERT_EQ(uploads.size(), 1u);
  ASSERT_TRUE(uploads[0].part("file"));
  ASSERT_TRUE(uploads[0].part("blurScore"));
  EXPECT_EQ(uploads[0].part("blurScore")->data, "77");
  ASSERT_TRUE(uploads[0].part("blurImageType"));
  EXPECT_EQ(uploads[0].part("blurImageType")->data, "3");
  const auto records = server.requestsTo(kRecordPath);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].formField("imgUrl"), kPicUrl);
  EXPECT_EQ(records[0].formField("blurScore"), "77");
  EXPECT_EQ(records[0].formField("blurImageType"), "3");
  EXPECT_EQ(loggedOutUploadEvents(), 1u);
  EXPECT_EQ(manager->untreatedRecordIDsForTesting(), Ids{"r-1"});
  EXPECT_EQ(manager->pollingIntervalForTesting(), 5);

  // The fast timer starts with the commit: its first poll is 5 s later.
  answerPolls({"r-1"});
  // At 4.9 s after the commit, the poll count is still 1. Another 0.1 s reaches 5 s and sends the
  // poll naming r-1.
  RunLoop::main().advance(4.9);
  ASSERT_TRUE(waitForPolls(1));
  RunLoop::main().advance(0.1);
  ASSERT_TRUE(waitFor([&] { return watcher->heard.size() == 1; }));
  EXPECT_EQ(server.requestsTo(kPollPath).back().formField("recordIds"), "r-1");
  EXPECT_EQ(watcher->heard, Ids{"r-1"});
  EXPECT_EQ(vibrations(), 0u);
  // The result moves r-1 from untreated to local, raises the count to 1 and returns the interval
  // to 120 s. Its watcher heard it, so there is no vibration.
  EXPECT_EQ(manager->localRecordIDsForTesting(), Ids{"r-1"});
  EXPECT_TRUE(manager->untreatedRecordIDsForTesting().empty());
  EXPECT_EQ(manager->messageNumber(), 1);
  EXPECT_EQ(manager->pollingIntervalForTesting(), 120);

  // The slow timer: nothing 5 s later; at 120 s the message comes again.
  RunLoop::main().advance(5);
  ASSERT_TRUE(waitForPolls(2));
  RunLoop::main().advance(115);
  ASSERT_TRUE(waitFor([&] { return watcher->heard.size() == 2; }));
  EXPECT_EQ(vibrations(), 0u);
}

// The manager holds watchers weakly: the one added here is already gone. The result for r-9 then
// vibrates once, r-9 becomes local, and the next poll, which still lists r-9, vibrates no more.
TEST_F(QKOCRMessageManagerTest, AResultNobodyWatchesVibratesOnceAndAReleasedWatcherIsNeverCalled) {
  manager->setRecordIDsForTesting({}, {"r-9"});
  auto watcher = std::make_shared<RecordWatcher>();
  std::weak_ptr<RecordWatcher> gone = watcher;
  manager->addOCRMessageObserver(watcher, "r-9");
  watcher.reset();
  ASSERT_TRUE(gone.expired());

  answerPolls({"r-9"});
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitFor([&] { return vibrations() == 1; }));
  EXPECT_EQ(manager->localRecordIDsForTesting(), Ids{"r-9"});
  manager->pullMessageImmediately();
  ASSERT_TRUE(waitForPolls(2));
  EXPECT_EQ(vibrations(), 1u);
}

TEST_F(QKOCRMessageManagerTest, AWatcherThatLeavesInItsCallbackLeavesTheOthersCalled) {
  auto first = std::make_shared<RecordWatcher>();
  auto second = std::make_shared<RecordWatcher>();
  auto third = std::make_shared<RecordWatcher>();
  // `first` removes itself from inside its own callback and is also registered twice, yet `second`
  // and `third` are still called on each poll.
  first->onMessage = [&] { manager->removeOCRMessageObserver(first.get()); };
  for (const auto& watcher : {first, second, third, first}) manager->addOCRMessageObserver(watcher, "r-2");

  answerPolls({"r-2"});
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitFor([&] { return third->heard.size() == 1; }));
  manager->pullMessageImmediately();
  ASSERT_TRUE(waitFor([&] { return third->heard.size() == 2; }));
  // Added twice, heard once; gone after its first message.
  EXPECT_EQ(first->heard.size(), 1u);
  EXPECT_EQ(second->heard.size(), 2u);
}

// The first poll is at 0 and an immediate pull at 60. The timer still fires at 120, so pulling
// does not restart it. With no records, every poll has offset 0, limit 32767 and no recordIds
// field.
TEST_F(QKOCRMessageManagerTest, PollingAtOnceKeepsTheTimersSchedule) {
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitForPolls(1));
  RunLoop::main().advance(60);
  manager->pullMessageImmediately();
  ASSERT_TRUE(waitForPolls(2));
  RunLoop::main().advance(60);
  ASSERT_TRUE(waitForPolls(3));
  for (const auto& poll : server.requestsTo(kPollPath)) {
    EXPECT_EQ(poll.formField("offset"), "0");
    EXPECT_EQ(poll.formField("limit"), "32767");
    EXPECT_EQ(poll.formField("recordIds"), std::nullopt);
  }
}

// r-1 is already waiting, so polling starts at 5 s. A commit at 3 s keeps that interval and its
// timer, and the poll at 5 s names both ids in order.
TEST_F(QKOCRMessageManagerTest, AnotherCommitAtTheSameIntervalKeepsTheTimer) {
  manager->setRecordIDsForTesting({}, {"r-1"});
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitForPolls(1));
  RunLoop::main().advance(3);
  answerRecord("r-2");
  auto uploaded = std::make_shared<PhotoSource>();
  uploaded->setNetURL(kPicUrl);
  Result result;
  manager->startCommitPhotoQuestion(uploaded, std::make_shared<RecordWatcher>(), [&](const Result& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(manager->untreatedRecordIDsForTesting(), (Ids{"r-1", "r-2"}));
  // 5 s after the first poll, not 5 s after the commit.
  RunLoop::main().advance(2);
  ASSERT_TRUE(waitForPolls(2));
  EXPECT_EQ(server.requestsTo(kPollPath).back().formField("recordIds"), "r-1,r-2");
}

// Only a server-made id that passes isSafeRecordID is stored, and a timer exists only while an id
// waits: the interval is 5 s then, otherwise there is none. An upload error code becomes the
// result, and no record request is sent. A photo that already has its address skips the upload.
TEST_F(QKOCRMessageManagerTest, EachCommitOutcomeStoresOnlyARecordTheServerMade) {
  struct Row {
    const char* name;
    bool uploadedBefore;  // the photo has its server address already
    std::int64_t uploadCode;
    Value recordReply;
    std::int64_t code;
    bool recordRequested;
    Ids untreated;
  };
  const Row rows[] = {
      // Failures first: until a record waits there is no timer at all.
      {"upload refused", false, -7, envelope(0), -7, false, {}},
      {"record refused", false, 0, envelope(-4), -4, true, {}},
      // Success without an id stores nothing and watches nothing.
      {"recorded without an id", false, 0, envelope(0), 0, true, {}},
      // Ids no server gives fail the commit as a malformed reply: a NUL
      // would make the stored list unwritable for the session.
      {"an id holding NUL", false, 0, envelope(0, {{"photographRecordId", std::string("r\0x", 3)}}),
       ServiceResultObject::kMalformedReply, true, {}},
      {"an id that is a path", false, 0, envelope(0, {{"photographRecordId", "../r"}}),
       ServiceResultObject::kMalformedReply, true, {}},
      {"an id with a line break", false, 0, envelope(0, {{"photographRecordId", "r\n1"}}),
       ServiceResultObject::kMalformedReply, true, {}},
      {"uploaded and recorded", false, 0, envelope(0, {{"photographRecordId", "r-5"}}), 0, true, {"r-5"}},
      {"an address already: record only", true, 0, envelope(0, {{"photographRecordId", "r-6"}}), 0, true, {"r-6"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts with empty lists and an empty request log, so counts of 0 or 1 apply to that
    // row alone.
    manager->setRecordIDsForTesting({}, {});
    server.clearRecords();
    routeUpload(row.uploadCode);
    server.route("POST", kRecordPath, Reply::json(row.recordReply));
    auto photo = row.uploadedBefore ? std::make_shared<PhotoSource>() : cameraPhoto();
    if (row.uploadedBefore) photo->setNetURL(kPicUrl);
    auto watcher = std::make_shared<RecordWatcher>();
    Result result;
    manager->startCommitPhotoQuestion(photo, watcher, [&](const Result& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, row.code);
    EXPECT_EQ(server.requestsTo(kUploadPath).size(), row.uploadedBefore ? 0u : 1u);
    EXPECT_EQ(server.requestsTo(kRecordPath).size(), row.recordRequested ? 1u : 0u);
    EXPECT_EQ(manager->untreatedRecordIDsForTesting(), row.untreated);
    EXPECT_EQ(manager->pollingIntervalForTesting(), row.untreated.empty() ? std::nullopt : std::optional<double>(5));
  }
}

// After the result and a drained loop, a new manager reads r-7 back from the stored file. Closing
// r-7 removes it from that file too.
TEST_F(QKOCRMessageManagerTest, ACommittedRecordIsStoredWithoutWaitingForTheBackground) {
  manager->setRecordIDsForTesting({}, {});
  routeUpload();
  answerRecord("r-7");
  Result result;
  manager->startCommitPhotoQuestion(cameraPhoto(), std::make_shared<RecordWatcher>(), [&](const Result& r) {
    result = r;
  });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  RunLoop::main().drain();
  // What a launch after a kill here finds.
  auto relaunched = QKOCRMessageManager::createForTesting();
  EXPECT_EQ(relaunched->untreatedRecordIDsForTesting(), Ids{"r-7"});
  manager->closeOCRRecordWithRecordID("r-7");
  RunLoop::main().drain();
  EXPECT_TRUE(QKOCRMessageManager::createForTesting()->untreatedRecordIDsForTesting().empty());
}

// Accepted: digits, letters, '-' and '_', up to 64 characters. Refused: empty, embedded NUL, '/',
// "..", a space, non-ASCII bytes and 65 characters.
TEST(QKOCRMessageManagerIds, OnlyTheFormsServersGiveAreSafe) {
  const struct {
    std::string id;
    bool safe;
  } rows[] = {
      {"1234567", true},  {"r-5_A", true},         {"", false},           {std::string("1\0", 2), false},
      {"a/b", false},     {"..", false},           {"a b", false},        {"\xe4\xb8\xad", false},
      {std::string(64, '7'), true}, {std::string(65, '7'), false},
  };
  for (const auto& row : rows) EXPECT_EQ(QKOCRMessageManager::isSafeRecordID(row.id), row.safe) << row.id;
}

// A photo with neither an image nor a server address fails after 0.1 s: no result at 0.099 s,
// result at 0.101 s. The code is -1999, nothing is sent, no timer starts, and the watcher is
// released only then.
TEST_F(QKOCRMessageManagerTest, APhotoWithNothingToSendAnswersAfterATenthOfASecondAndSendsNothing) {
  auto photo = std::make_shared<PhotoSource>();
  photo->setLocalURL("/tmp/not-read.jpg");
  auto watcher = std::make_shared<RecordWatcher>();
  std::weak_ptr<RecordWatcher> held = watcher;
  Result result;
  manager->startCommitPhotoQuestion(photo, watcher, [&](const Result& r) { result = r; });
  watcher.reset();
  // The manager keeps the watcher until its commit completes.
  EXPECT_FALSE(held.expired());
  RunLoop::main().advance(0.099);
  EXPECT_EQ(result, nullptr);
  RunLoop::main().advance(0.002);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->code, -1999);
  EXPECT_EQ(result->detail, "photo为空");
  EXPECT_TRUE(held.expired());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(manager->pollingIntervalForTesting(), std::nullopt);
}

// While logged out, the poll lists untreated ids, then local ones: "u-1,l-1,l-2". Login binds
// local first, then untreated, clears the local list, keeps the untreated one and then polls
// without recordIds.
TEST_F(QKOCRMessageManagerTest, LoggedOutThePollNamesTheWaitingThenTheFinishedRecordsLoggedInNone) {
  manager->setRecordIDsForTesting({"l-1", "l-2"}, {"u-1"});
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitForPolls(1));
  EXPECT_EQ(server.requestsTo(kPollPath)[0].formField("recordIds"), "u-1,l-1,l-2");

  server.route("POST", kBindPath, Reply::json(envelope(0)));
  routeLogin();
  routeMyInfo();
  bool done = false;
  UserCenter::myUserCenter()->login(kAccount, kDigest, [&](const Result&) { done = true; });
  ASSERT_TRUE(waitFor([&] { return done && UserCenter::myUserCenter()->isLoggedIn(); }));
  // The login binds both lists, finished first, then polls for the user.
  ASSERT_TRUE(waitForPolls(2));
  const auto binds = server.requestsTo(kBindPath);
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].formField("recordIds"), "l-1,l-2,u-1");
  EXPECT_TRUE(manager->localRecordIDsForTesting().empty());
  EXPECT_EQ(manager->untreatedRecordIDsForTesting(), Ids{"u-1"});
  EXPECT_EQ(server.requestsTo(kPollPath).back().formField("recordIds"), std::nullopt);
}

// A successful bind clears the local list. A refused bind (-5) keeps both lists and shows one
// toast. Empty lists send no bind. Each login then triggers one poll.
TEST_F(QKOCRMessageManagerTest, LoginBindsWhatWasMadeLoggedOut) {
  struct Row {
    const char* name;
    Ids local, untreated;
    std::int64_t bindCode;
    bool bindSent;
    Ids localAfter;
    bool toast;
  };
  const Row rows[] = {
      {"bound: the finished records leave", {"l-1"}, {"u-1"}, 0, true, {}, false},
      {"refused: both lists stay for the next login", {"l-1"}, {"u-1"}, -5, true, {"l-1"}, true},
      {"nothing to bind: only a poll", {}, {}, 0, false, {}, false},
  };
  // Polling starts once before the rows, so each row's postLogin is answered with one poll and the
  // log cleared per row shows exactly 1.
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitForPolls(1));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    toasts->clear();
    manager->setRecordIDsForTesting(row.local, row.untreated);
    server.route("POST", kBindPath, Reply::json(envelope(row.bindCode)));
    postLogin();
    ASSERT_TRUE(waitForPolls(1));
    EXPECT_EQ(server.requestsTo(kBindPath).size(), row.bindSent ? 1u : 0u);
    EXPECT_EQ(manager->localRecordIDsForTesting(), row.localAfter);
    EXPECT_EQ(manager->untreatedRecordIDsForTesting(), row.untreated);
    EXPECT_EQ(*toasts, row.toast ? Ids{"拍照搜题记录绑定失败，您未登录前的提问记录将丢失。"} : Ids{});
  }
  // The login told to the services ends with the test (its heart beat stops).
  postLogout();
  ASSERT_TRUE(testing::settleNetwork());
}

TEST_F(QKOCRMessageManagerTest, NumberObserversHearEveryChangeOfTheCount) {
  auto counter = std::make_shared<NumberWatcher>();
  // The observer is added twice but hears each change once, since `told` holds at most one value
  // per row.
  manager->addOCRMessageNumberObserver(counter);
  manager->addOCRMessageNumberObserver(counter);
  struct Row {
    const char* name;
    std::function<void()> act;
    bool polls;
    std::int64_t number;
    bool told;
  };
  // Worked counts: {a,b} gives 2; {a} gives 1; {b} keeps 1 and tells nothing. Closing an unknown
  // "zz" still tells 1. Closing "b" gives 0, {c} gives 1, and logout's own empty poll gives 0.
  const Row rows[] = {
      {"a poll raises it", [&] { answerPolls({"a", "b"}); manager->startPollingIfNeed(); }, true, 2, true},
      {"a poll lowers it", [&] { answerPolls({"a"}); manager->pullMessageImmediately(); }, true, 1, true},
      {"a poll keeps it", [&] { answerPolls({"b"}); manager->pullMessageImmediately(); }, true, 1, false},
      {"closing an unknown record", [&] { manager->closeOCRRecordWithRecordID("zz"); }, false, 1, true},
      {"closing a listed record", [&] { manager->closeOCRRecordWithRecordID("b"); }, false, 0, true},
      {"a poll raises it again", [&] { answerPolls({"c"}); manager->pullMessageImmediately(); }, true, 1, true},
      // The logout's own poll answers nothing.
      {"logout clears it", [&] { answerPolls({}); postLogout(); }, true, 0, true},
  };
  std::size_t expectedPolls = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    counter->told.clear();
    row.act();
    if (row.polls) {
      // expectedPolls is cumulative: each polling row adds exactly one poll to the server's total.
      ASSERT_TRUE(waitForPolls(++expectedPolls));
    }
    EXPECT_EQ(manager->messageNumber(), row.number);
    EXPECT_EQ(counter->told, row.told ? std::vector<std::int64_t>{row.number} : std::vector<std::int64_t>{});
  }
  EXPECT_TRUE(manager->allOCRMessages().empty());

  counter->told.clear();
  // After removal, a close that changes the count tells this observer nothing.
  manager->removeOCRMessageNumberObserver(counter.get());
  manager->closeOCRRecordWithRecordID("c");
  EXPECT_TRUE(counter->told.empty());
}

// The first reply is delayed 0.5 s and the second is empty. Logout happens while the delayed reply
// is in flight, and its late messages are not kept: the count stays 0.
TEST_F(QKOCRMessageManagerTest, APollAnsweredAfterLogoutIsDropped) {
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitForPolls(1));
  // The user's results are on their way when the user leaves.
  Reply late = Reply::json(envelope(0, {{"msgs", {{{"recordId", "mine"}}}}}));
  late.delaySeconds = 0.5;
  server.route("POST", kPollPath, std::vector<Reply>{late, Reply::json(envelope(0, {{"msgs", Value::array()}}))});
  manager->pullMessageImmediately();
  ASSERT_TRUE(waitFor([&] { return polls() == 2; }));
  postLogout();
  ASSERT_TRUE(waitFor([&] { return polls() == 3; }));
  // The late reply has come and been handled.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(manager->messageNumber(), 0);
  EXPECT_TRUE(manager->allOCRMessages().empty());
}

TEST_F(QKOCRMessageManagerTest, ClosingForgetsTheRecordAtOnceAndMarksItRead) {
  // r-1 appears twice in the reply. The count of 3 counts messages, while the local list holds
  // each id once.
  answerPolls({"r-1", "r-2", "r-1"});
  manager->setRecordIDsForTesting({}, {"r-1", "r-2"});
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitFor([&] { return manager->messageNumber() == 3; }));
  EXPECT_EQ(manager->localRecordIDsForTesting(), (Ids{"r-1", "r-2"}));

  // Closing is immediate: both r-1 messages leave before any reply, the count drops to 1, and a
  // GET to the close path then carries recordId=r-1.
  manager->closeOCRRecordWithRecordID("r-1");
  EXPECT_EQ(manager->localRecordIDsForTesting(), Ids{"r-2"});
  ASSERT_EQ(manager->allOCRMessages().size(), 1u);
  EXPECT_EQ(manager->allOCRMessages()[0]->recordId, "r-2");
  EXPECT_EQ(manager->messageNumber(), 1);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kClosePath).size() == 1; }));
  EXPECT_EQ(server.requestsTo(kClosePath)[0].queryParam("recordId"), "r-1");
}

// An error code, non-JSON, a closed connection and a non-list msgs field each leave the count and
// the local list unchanged. The 120-s timer still fires afterwards.
TEST_F(QKOCRMessageManagerTest, AFailedOrMalformedPollChangesNothing) {
  answerPolls({"r-1"});
  manager->setRecordIDsForTesting({}, {"r-1"});
  manager->startPollingIfNeed();
  ASSERT_TRUE(waitFor([&] { return manager->messageNumber() == 1; }));
  const Reply replies[] = {Reply::json(envelope(-3)), Reply::text("not json"), Reply::closed(),
                           Reply::json(envelope(0, {{"msgs", "not a list"}}))};
  std::size_t expectedPolls = 1;
  for (const Reply& reply : replies) {
    server.route("POST", kPollPath, reply);
    manager->pullMessageImmediately();
    ASSERT_TRUE(waitForPolls(++expectedPolls));
  }
  EXPECT_EQ(manager->messageNumber(), 1);
  EXPECT_EQ(manager->localRecordIDsForTesting(), Ids{"r-1"});
  // The timer keeps running.
  RunLoop::main().advance(120);
  ASSERT_TRUE(waitForPolls(++expectedPolls));
}

}  // namespace qk_ocr_message_manager_test
}  // namespace
}  // namespace kelvo
