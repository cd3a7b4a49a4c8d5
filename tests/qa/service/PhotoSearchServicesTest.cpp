// The photo-search record services against the loopback server: the upload
// with its blur values, the record, its results, the verdicts that close it
// in the record manager, binding and the OCR services of a posted question.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/ServiceHooks.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/count/MessageManager.h"
#include "messages/ocr/OCRMessage.h"
#include "messages/ocr/QKOCRMessageNumberObserver.h"
#include "photosearch/PhotoSearchRegistration.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/RunLoop.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/EvaluateOcrAnswerService.h"
#include "qa/service/GetOcrQuestionsService.h"
#include "qa/service/OCRAboutAnswersService.h"
#include "qa/service/OCRRecordBindService.h"
#include "qa/service/QaReply.h"
#include "qa/service/QaUploadsOverLoopback.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace photo_search_services_test {

using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;

// The result messages of these records, in order.
std::vector<std::shared_ptr<OCRMessage>> messagesOf(const std::vector<std::string>& recordIds) {
  // Builds one message per id with only recordId set, keeping input order and duplicates, so
  // {"r-3", "r-4", "r-3"} gives three messages, two of them for r-3.
  std::vector<std::shared_ptr<OCRMessage>> messages;
  for (const auto& id : recordIds) {
    messages.push_back(std::make_shared<OCRMessage>());
    messages.back()->recordId = id;
  }
  return messages;
}

// Records every number the manager reports, in call order, so a test can check both how many
// notifications came and their values.
struct NumberLog : QKOCRMessageNumberObserver {
  void OCRMessageNumberDidUpdate(std::int64_t number) override { numbers.push_back(number); }
  std::vector<std::int64_t> numbers;
};

class PhotoSearchOverLoopback : public testing::QaUploadsOverLoopback {
 protected:
  // Each test starts with photo search registered, toasts collected in the shared vector, and a
  // default code-0 reply for preadmsg, so closing a record succeeds unless a test routes that path
  // again.
  PhotoSearchOverLoopback() {
    registerPhotoSearch();
    // The presenter holds its own copy of the shared pointer, so toasts stay reachable through it
    // for as long as it is installed; the destructor removes it.
    ServiceHooks::setToastPresenter([toasts = toasts](const std::string& text, std::int64_t) { toasts->push_back(text); });
    server.route("GET", "/mobile/preadmsg.json", Reply::json(envelope(0)));
  }
  // The services and the record manager are shared singletons that outlive each test, so every
  // global hook, count, record list, message list and poll set here is reset before the next test
  // runs.
  ~PhotoSearchOverLoopback() override {
    ServiceHooks::setToastPresenter(nullptr);
    OCRAboutAnswersService::setRecordCloser(nullptr);
    MessageManager::setPhotoSearchCount({});
    QKOCRMessageManager::sharedManager()->setRecordIDsForTesting({}, {});
    QKOCRMessageManager::sharedManager()->setMessagesForTesting({});
    QKOCRMessageManager::sharedManager()->stopPollingForTesting();
  }

  // The same shared instance serves every test, which is why its hooks and its per-caller flows
  // must be cleared between tests.
  std::shared_ptr<OCRAboutAnswersService> service = OCRAboutAnswersService::getInstance();
  // Flows are keyed by this owner: start calls take the shared pointer, stop calls take its raw
  // address, and resetting it stands for a caller that has gone away.
  std::shared_ptr<int> caller = std::make_shared<int>(0);
  std::shared_ptr<std::vector<std::string>> toasts = std::make_shared<std::vector<std::string>>();
};

TEST_F(PhotoSearchOverLoopback, SubmitEncodesTheJpegAndUploadsItWithItsBlurValues) {
  routeUpload();
  auto photo = cameraPhoto();
  // These two values must come back as the multipart parts "blurScore" = "40" and "blurImageType"
  // = "2".
  photo->setBlurredScore(40);
  photo->setBlurredType(2);
  Result result;
  std::shared_ptr<PhotoSource> answered;
  service->startSubmitQuestionWithPhotoSource(photo, caller, [&](const auto& p, const Result& r) {
    answered = p;
    result = r;
  });
  // The bytes arrive on the main queue, never during the start call.
  EXPECT_FALSE(photo->data());
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 0);
  EXPECT_EQ(answered, photo);
  EXPECT_EQ(photo->netURL(), kPicUrl);
  ASSERT_TRUE(photo->data());
  // 0xFF 0xD8 is the JPEG start-of-image marker, so the photo was encoded as JPEG before it was
  // uploaded.
  EXPECT_EQ((*photo->data())[0], 0xFF);
  EXPECT_EQ((*photo->data())[1], 0xD8);
  const auto sent = server.requestsTo(kUploadPath);
  ASSERT_EQ(sent.size(), 1u);
  // Each pair names one multipart part and its exact string body; SCOPED_TRACE reports which part
  // failed.
  for (const auto& [name, data] : {std::pair{"appType", "1"}, {"rotate", "0"}, {"blurScore", "40"},
                                   {"blurImageType", "2"}}) {
    SCOPED_TRACE(name);
    const auto* part = sent[0].part(name);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->data, data);
  }
}

TEST_F(PhotoSearchOverLoopback, AfterStopAllOrOnceTheCallerIsGoneTheSubmitBlockIsNotCalled) {
  // The reply waits until the test has acted.
  Reply held = Reply::json(uploadReply(0, {{"picUrl", kPicUrl}}));
  // Half a second of delay keeps the upload outstanding, so the stop or the drop lands while the
  // request is still in flight.
  held.delaySeconds = 0.5;
  server.route("POST", kUploadPath, held);
  // stopAtOnce stops straight after the start, before encoding ends; otherwise the row first waits
  // for the upload to reach the server, then either drops the owner or stops it.
  struct Row {
    const char* name;
    bool stopAtOnce;   // while the photo is being encoded
    bool dropCaller;
  };
  const Row rows[] = {{"stopped while encoding", true, false}, {"stopped while uploading", false, false},
                      {"caller gone", false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh owner for each row keeps one row's flow from being stopped or answered as another's.
    auto owner = std::make_shared<int>(0);
    bool called = false;
    // Server records are not cleared between rows, so upload counts are measured from this
    // starting value.
    const auto before = server.requestsTo(kUploadPath).size();
    auto photo = cameraPhoto();
    service->startSubmitQuestionWithPhotoSource(photo, owner, [&](const auto&, const Result&) { called = true; });
    if (row.stopAtOnce) {
      service->stopAll(owner.get());
    } else {
      // Seeing the count rise shows the upload was already sent before the stop or drop.
      ASSERT_TRUE(waitFor([&] { return server.requestsTo(kUploadPath).size() > before; }));
      if (row.dropCaller) {
        owner.reset();
      } else {
        service->stopAll(owner.get());
      }
    }
    // The photo's encoding ends even when stopped; then a stopped upload
    // ends at once, while the gone caller's is answered, late, and handled.
    ASSERT_TRUE(waitFor([&] { return photo->data().has_value(); }));
    ASSERT_TRUE(testing::settleNetwork());
    EXPECT_FALSE(called);
    // Only the immediate stop can show that no upload was ever sent; the other rows have already
    // seen one.
    if (row.stopAtOnce) {
      EXPECT_EQ(server.requestsTo(kUploadPath).size(), before);
    }
  }
}

TEST_F(PhotoSearchOverLoopback, TheRecordCarriesTheAddressAndBlurValuesAndTakesItsIdOnCodeZero) {
  struct Row {
    const char* name;
    std::int64_t code;
    Value value;
    // Expected id on the photo: set only when the code is 0 and the reply carries
    // photographRecordId.
    std::optional<std::string> recordId;
  };
  // Code 0 with the id sets it; code 0 with an empty object leaves it unset; code -6 is passed
  // through as the result code and leaves the id unset even though the reply carries one.
  const Row rows[] = {{"made", 0, {{"photographRecordId", "r-9"}}, "r-9"},
                      {"made without an id", 0, Value::object(), std::nullopt},
                      {"refused", -6, {{"photographRecordId", "r-9"}}, std::nullopt}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/mobile/addprecord.json", Reply::json(envelope(row.code, row.value)));
    // A new photo for each row, so its recordId starts unset and cannot carry over from the
    // previous row.
    auto photo = std::make_shared<PhotoSource>();
    photo->setNetURL("http://img/1.jpg");
    photo->setBlurredScore(12);
    photo->setBlurredType(1);
    Result result;
    service->startGetRecordIdWithPhoto(photo, caller, [&](const auto&, const Result& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, row.code);
    EXPECT_EQ(photo->recordId(), row.recordId);
  }
  // Every row sets the same address and blur values, so the last row's request is enough to check
  // the form fields.
  const auto sent = server.requestsTo("/mobile/addprecord.json").back();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.formField("imgUrl"), "http://img/1.jpg");
  EXPECT_EQ(sent.formField("blurScore"), "12");
  EXPECT_EQ(sent.formField("blurImageType"), "1");
}

TEST_F(PhotoSearchOverLoopback, ResultsKeepBankAndUserQuestionsInReplyOrderAndSkipOtherKinds) {
  // Type 1 is read as a user question and type 0 as a bank question; type 5 stays in the raw list
  // but is dropped from the parsed one.
  const Value items = Value::array({
      {{"type", 1}, {"qId", "501"}, {"content", "c"}},
      {{"type", 5}, {"data", {{"id", "x"}}}},
      {{"type", 0}, {"data", {{"id", "s1"}, {"type", 0}, {"question", "1+1=?"}}}},
  });
  server.route("GET", "/mobile/psearch.json",
               Reply::json(envelope(0, {{"result", items}, {"photographRecord", {{"imgUrl", "http://img/r.jpg"}}}})));
  std::optional<std::string> image;
  OCRAboutAnswersService::RawResults raw;
  OCRAboutAnswersService::ParsedResults parsed;
  std::optional<bool> satisfied;
  service->startGetHistoryAnswersWithRecordId("r-1", caller, [&](const auto& i, const auto& r, const Result&,
                                                                 const auto& p, bool s) {
    image = i;
    raw = r;
    parsed = p;
    satisfied = s;
  });
  ASSERT_TRUE(waitFor([&] { return satisfied.has_value(); }));
  EXPECT_EQ(image, "http://img/r.jpg");
  ASSERT_TRUE(raw && parsed);
  // All three raw items are kept, while parsing keeps reply order: the type 1 item first and the
  // type 0 item second.
  EXPECT_EQ(raw->size(), 3u);
  ASSERT_EQ(parsed->size(), 2u);
  ASSERT_TRUE(std::dynamic_pointer_cast<UserQuestion>((*parsed)[0]));
  auto bank = std::dynamic_pointer_cast<SystemQuestion>((*parsed)[1]);
  ASSERT_TRUE(bank);
  // No "satisfy" in the reply: not satisfied.
  EXPECT_FALSE(*satisfied);
  // The record id travels as the recordId query parameter of the GET.
  EXPECT_EQ(server.requestsTo("/mobile/psearch.json")[0].queryParam("recordId"), "r-1");
}

TEST_F(PhotoSearchOverLoopback, AStoppedResultsRequestCallsNothingAndAFailedOneGivesNothing) {
  server.route("GET", "/mobile/psearch.json", Reply::json(envelope(-3)));
  bool called = false;
  service->startGetAnswersWithRecordId("r-2", caller, [&](const auto&, const Result&, const auto&) { called = true; });
  // Stopping with the same caller straight after the start means the block must not run even after
  // the code -3 reply arrives.
  service->stopGetAnswersWithRecordId(caller.get());
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(called);

  Result result;
  // Starting from an array, rather than empty, makes the later check show that the block itself
  // passed back no raw results on failure.
  OCRAboutAnswersService::RawResults raw = Value::array();
  service->startGetAnswersWithRecordId("r-2", caller, [&](const auto& r, const Result& res, const auto&) {
    raw = r;
    result = res;
  });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_FALSE(raw.has_value());
}

TEST_F(PhotoSearchOverLoopback, OnlyAVerdictThatSucceedsClosesTheRecord) {
  struct Row {
    const char* name;
    std::int64_t code;
    // wholeRecord picks the overload that rates the whole record; otherwise a single answer is
    // adopted. Code 1 counts as success for the rating, code -5 is a refusal.
    bool wholeRecord;
    bool closed;
  };
  const Row rows[] = {{"adopted", 0, false, true},
                      {"rated with code 1", 1, true, true},
                      {"adoption refused", -5, false, false}};
  auto manager = QKOCRMessageManager::sharedManager();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Local ids r-3 and r-4, untreated r-3; they are set again for each row because a successful
    // verdict removes r-3.
    manager->setRecordIDsForTesting({"r-3", "r-4"}, {"r-3"});
    // Two of the three messages belong to r-3, so closing r-3 should leave a message number of 1.
    manager->setMessagesForTesting(messagesOf({"r-3", "r-4", "r-3"}));
    // Clearing the records makes each row's requests the only ones counted.
    server.clearRecords();
    server.route("POST", "/mobile/adpocr.json", Reply::json(envelope(row.code)));
    Result result;
    if (row.wholeRecord) {
      service->adoptAnswersWithRecordId("r-3", 3, caller, [&](const Result& r) { result = r; });
    } else {
      // Adopting one answer also sends the result id "q-8" and a type, and both integers are 1, so
      // the form checks expect "1" for satisfy and for type.
      service->adoptAnswersWithRecordId("r-3", "q-8", 1, 1, caller, [&](const Result& r) { result = r; });
    }
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    const auto sent = server.requestsTo("/mobile/adpocr.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formField("recordId"), "r-3");
    // The whole-record rating sends satisfy "3" and neither resultId nor type; the single adoption
    // sends satisfy "1", resultId "q-8" and type "1".
    EXPECT_EQ(sent[0].formField("satisfy"), row.wholeRecord ? "3" : "1");
    EXPECT_EQ(sent[0].formField("resultId"), row.wholeRecord ? std::nullopt : std::optional<std::string>("q-8"));
    EXPECT_EQ(sent[0].formField("type"), row.wholeRecord ? std::nullopt : std::optional<std::string>("1"));
    // A closed record leaves the local and untreated lists, loses its messages (3 - 2 = 1), and is
    // reported with a preadmsg request for r-3.
    if (row.closed) {
      EXPECT_EQ(manager->localRecordIDsForTesting(), std::vector<std::string>{"r-4"});
      EXPECT_TRUE(manager->untreatedRecordIDsForTesting().empty());
      EXPECT_EQ(manager->messageNumber(), 1);
      // The preadmsg request goes out after the verdict reply, so the test waits for it.
      ASSERT_TRUE(waitFor([&] { return server.requestsTo("/mobile/preadmsg.json").size() == 1; }));
      EXPECT_EQ(server.requestsTo("/mobile/preadmsg.json")[0].queryParam("recordId"), "r-3");
    } else {
      // A refused verdict changes nothing locally, and after the network settles no preadmsg has
      // been sent.
      EXPECT_EQ(manager->localRecordIDsForTesting().size(), 2u);
      EXPECT_EQ(manager->messageNumber(), 3);
      ASSERT_TRUE(testing::settleNetwork());
      EXPECT_TRUE(server.requestsTo("/mobile/preadmsg.json").empty());
    }
  }
}

TEST_F(PhotoSearchOverLoopback, AVerdictClosesTheRecordAfterTheScreenThatGaveItIsGone) {
  // Rating pops the result screen, and asking others replaces it by the
  // composer, before the reply comes: the record is closed all the same,
  // and only the block, whose caller is gone, is not called.
  auto manager = QKOCRMessageManager::sharedManager();
  manager->setRecordIDsForTesting({"r-3", "r-4"}, {});
  manager->setMessagesForTesting(messagesOf({"r-3", "r-4"}));
  server.route("POST", "/mobile/adpocr.json", Reply::json(envelope(0)));
  bool called = false;
  auto screen = std::make_shared<int>(0);
  service->adoptAnswersWithRecordId("r-3", 3, screen, [&](const Result&) { called = true; });
  // The owner is dropped before the reply arrives.
  screen.reset();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo("/mobile/preadmsg.json").size() == 1; }));
  EXPECT_EQ(server.requestsTo("/mobile/preadmsg.json")[0].queryParam("recordId"), "r-3");
  EXPECT_EQ(manager->localRecordIDsForTesting(), std::vector<std::string>{"r-4"});
  // Messages for r-3 and r-4 minus the one for r-3 leaves 1.
  EXPECT_EQ(manager->messageNumber(), 1);
  EXPECT_FALSE(called);
}

TEST_F(PhotoSearchOverLoopback, ClosingARecordTheServerWillNotMarkShowsWhyAndStillForgetsIt) {
  // preadmsg now answers with code -9 instead of the fixture's default code 0.
  server.route("GET", "/mobile/preadmsg.json", Reply::json(envelope(-9)));
  auto manager = QKOCRMessageManager::sharedManager();
  manager->setRecordIDsForTesting({"r-5"}, {});
  auto counter = std::make_shared<NumberLog>();
  manager->addOCRMessageNumberObserver(counter);
  // No wait comes before the checks below, so the id is removed and the observer is told while the
  // call runs, whatever the server later replies.
  manager->closeOCRRecordWithRecordID("r-5");
  EXPECT_TRUE(manager->localRecordIDsForTesting().empty());
  ASSERT_EQ(counter->numbers.size(), 1u);
  // The failure toast appears only after the -9 reply arrives, so the test waits for it.
  ASSERT_TRUE(waitFor([&] { return !toasts->empty(); }));
  EXPECT_EQ(toasts->back(), std::string(QKOCRMessageManager::kCloseFailedToastPrefix) + "d");
}

TEST_F(PhotoSearchOverLoopback, BindingJoinsTheIdsWithCommasInOrder) {
  server.route("POST", "/mobile/ploginupd.json", Reply::json(envelope(0)));
  struct Row {
    std::vector<std::string> ids;
    const char* sent;
  };
  // A single id goes out unchanged with no trailing comma; three ids are joined by commas in the
  // order given.
  const Row rows[] = {{{"r1"}, "r1"}, {{"r1", "r2", "r3"}, "r1,r2,r3"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sent);
    Result result;
    OCRRecordBindService::getInstance()->startBindRecordIds(row.ids, caller, [&](const Result& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    // Records accumulate across rows, so the last request to the path belongs to the current row.
    EXPECT_EQ(server.requestsTo("/mobile/ploginupd.json").back().formField("recordIds"), row.sent);
  }
}

TEST_F(PhotoSearchOverLoopback, OcrPollGivesThePageAddressOnlyOnceFinished) {
  auto question = std::make_shared<UserQuestion>();
  question->questionId = "q-1";
  struct Row {
    std::int64_t code;
    std::int64_t state;
    std::int64_t expectedState;
    std::optional<std::string> page;
  };
  // Code 0 with state 2 reports 2 and no page; code 1 with state 3 reports 3 and the page; code -1
  // reports state 0 and no page, even though the reply says 3.
  const Row rows[] = {{0, 2, 2, std::nullopt}, {1, 3, 3, "http://page"}, {-1, 3, 0, std::nullopt}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    server.route("GET", "/mobile/ocrlx.json",
                 Reply::json(envelope(row.code, {{"lunxunState", row.state}, {"ocrurl", "http://page"}})));
    std::optional<std::int64_t> state;
    std::optional<std::string> page;
    GetOcrQuestionsService::getInstance()->startPollingOCRResult(question, caller,
                                                                 [&](const Result&, std::int64_t s, const auto& p) {
                                                                   state = s;
                                                                   page = p;
                                                                 });
    ASSERT_TRUE(waitFor([&] { return state.has_value(); }));
    EXPECT_EQ(*state, row.expectedState);
    EXPECT_EQ(page, row.page);
  }
  // The question id goes out as the wenTiId query parameter.
  EXPECT_EQ(server.requestsTo("/mobile/ocrlx.json")[0].queryParam("wenTiId"), "q-1");
}

TEST_F(PhotoSearchOverLoopback, OcrQuestionsAndTheirRating) {
  server.route("GET", "/mobile/ocrwenti.json",
               Reply::json(envelope(0, {{"sysQas", Value::array({{{"id", "s1"}, {"question", "q"}}})},
                                        {"isEvaluated", true}})));
  server.route("GET", "/mobile/adocr.json", Reply::json(envelope(0, {{"awardJiFen", 6}})));
  std::optional<std::size_t> count;
  bool evaluated = false;
  // The question list and the rating requests are both started before any wait, so they run at the
  // same time and the test waits for both blocks.
  GetOcrQuestionsService::getInstance()->startGetOcrQuestionsService(caller, "q-2",
                                                                     [&](const auto& list, bool e, const Result&) {
                                                                       // A missing list is counted as 0, so count gets a
                                                                       // value whenever the block runs.
                                                                       count = list ? list->size() : 0;
                                                                       evaluated = e;
                                                                     });
  std::optional<std::int64_t> points;
  EvaluateOcrAnswerService::getInstance()->startEvaluateOcrAnswerService(
      caller, "q-2", "s1", false, [&](const Result&, std::int64_t p) { points = p; });
  ASSERT_TRUE(waitFor([&] { return count && points; }));
  EXPECT_EQ(*count, 1u);
  EXPECT_TRUE(evaluated);
  EXPECT_EQ(*points, 6);
  const auto rated = server.requestsTo("/mobile/adocr.json");
  ASSERT_EQ(rated.size(), 1u);
  EXPECT_EQ(rated[0].queryParam("satisfy"), "0");
  EXPECT_EQ(rated[0].queryParam("sysQaId"), "s1");
  EXPECT_EQ(rated[0].queryParam("wenTiId"), "q-2");
}

TEST_F(PhotoSearchOverLoopback, RecordRequestsWithoutTheirValuesAreRefusedWithNothingSent) {
  std::vector<Result> results;
  // A photo with no network address, an empty record id and an empty id list each lack a required
  // value.
  service->startGetRecordIdWithPhoto(std::make_shared<PhotoSource>(), caller,
                                     [&](const auto&, const Result& r) { results.push_back(r); });
  service->adoptAnswersWithRecordId("", 1, caller, [&](const Result& r) { results.push_back(r); });
  OCRRecordBindService::getInstance()->startBindRecordIds({}, caller, [&](const Result& r) { results.push_back(r); });
  // Refusals still come back through the blocks, so the test waits until all three have reported.
  ASSERT_TRUE(waitFor([&] { return results.size() == 3; }));
  for (const auto& r : results) EXPECT_EQ(r->code, QaReply::kMissingValue);
  ASSERT_TRUE(testing::settleNetwork());
  // After the network settles, the server has seen no request at all.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace photo_search_services_test
}  // namespace
}  // namespace kelvo
