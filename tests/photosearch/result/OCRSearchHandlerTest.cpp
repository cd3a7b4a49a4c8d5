// The photo-search handler over a stand-in result screen against the
// loopback server: the runs of a new photo and of a stored record, the
// row each state shows, leaving and asking others with what the server
// receives, and a late answers reply after leaving.
#include "photosearch/result/OCRSearchHandler.h"
#include "photosearch/result/OCRSearchHistoryDataSourceAndHandler.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "messages/ocr/ReadOCRMessageService.h"
#include "photosearch/ask/QuestionViewController.h"
#include "photosearch/record/PhotoSearchRecordsOverLoopback.h"
#include "photosearch/result/OCRAnswersCell.h"
#include "photosearch/result/OCRHistoryAnswersCell.h"
#include "photosearch/result/OCRLoadingCell.h"
#include "photosearch/result/OCRNetErrorCell.h"
#include "photosearch/result/OCRNoAnswerCell.h"
#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRAnswerPageWindow.h"
#include "photosearch/result/OCRResultPreviewListController.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "photosearch/result/OCRWaitingCell.h"
#include "photosearch/result/PhotoSearchResultRegistration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopStallRecord.h"
#include "qa/service/OCRAboutAnswersService.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "support/CloseAlerts.h"
#include "support/SettleMainQueue.h"
#include "web/screen/WapBrowserViewController.h"

namespace kelvo {
namespace {
namespace ocr_search_handler_test {

using testing::Reply;

// GET route answered by answerResults; new-photo and stored-record runs both fetch their answers
// here, and tests read the recordId query parameter of its requests.
constexpr const char* kResultsPath = "/mobile/psearch.json";
// POST route that receives the verdict; tests count its requests and read the recordId, satisfy,
// resultId and type form fields.
constexpr const char* kAdoptPath = "/mobile/adpocr.json";

// An empty delegate, so the table has a delegate while the handler serves only as its data source.
struct TableDelegate : UITableViewDelegate {};

// A type 0 entry keeps its id inside "data"; a verdict on it is expected to carry type "0" and
// this id as resultId.
Value bankEntry(const std::string& id, const std::string& question) {
  return {{"type", 0}, {"data", {{"id", id}, {"question", question}, {"answers", "x=3"}, {"analysis", "移项"}}}};
}
// A type 1 entry keeps its id at the top level under "qId"; a verdict on it is expected to carry
// type "1" and this id.
Value userEntry(const std::string& id) {
  return {{"type", 1}, {"qId", id}, {"content", "这道题怎么做"}, {"userName", "小明"}};
}
// Order matters: page 0 is b1 and page 2 is u3 in the verdict tests, and three is the count the
// answers case checks.
Value threeEntries() { return Value::array({bankEntry("b1", "解方程 x+1=4"), bankEntry("b2", "求面积"), userEntry("u3")}); }

class OCRSearchHandlerTest : public testing::PhotoSearchRecordsOverLoopback {
 protected:
  // The screen is pushed above the root, so goBack can pop it and onScreen can compare the top
  // controller with it.
  OCRSearchHandlerTest() {
    registerKit();
    registerPhotoSearchResultViews();
    QuestionViewController::registerClass();
    WapBrowserViewController::registerClass();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    auto root = std::make_shared<BaseViewController>();
    navigation = BaseNavigationViewController::create(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    screen = std::make_shared<BaseViewController>();
    navigation->pushViewController(screen, false);
    // The table is 400 high, matching the 400 given to updateTableViewHeight, from which the list
    // height checks below are derived.
    table = UITableView::create(CGRectMake(0, 100, 320, 400));
    screen->view()->addSubview(table);
    handler = OCRSearchHandler::create();
    handler->setHolder(screen);
    handler->setContentTableView(table);
    table->setDataSource(handler);
    table->setDelegate(tableDelegate);
    handler->updateTableViewHeight(400);
    // Polling starts here and one poll is awaited before any test routes its own poll replies.
    QKOCRMessageManager::sharedManager()->startPollingIfNeed();
    waitForPolls(1);
  }
  // The alerts close, the screens go with their window, the session ends,
  // and what their closing set going ends with the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    testing::closeOpenAlerts();
    handler.reset();
    table.reset();
    screen.reset();
    navigation.reset();
    window.reset();
    PhotoSearchRecordsOverLoopback::TearDown();
    testing::settleMainQueue();
  }

  // One reply serves every later GET to the path until it is routed again; "satisfy" opens a
  // stored record adopted, and a delay keeps the request in flight long enough for a test to leave
  // during it.
  void answerResults(std::int64_t code, const Value& entries, bool satisfied = false, double delay = 0) {
    auto reply = Reply::json(envelope(code, {{"result", entries},
                                             {"satisfy", satisfied},
                                             {"photographRecord", {{"imgUrl", kPicUrl}}}}));
    reply.delaySeconds = delay;
    server.route("GET", kResultsPath, reply);
  }
  // Code 0 is the success path; the adopt test uses 2 to get the failure alert.
  void answerAdopt(std::int64_t code = 0) { server.route("POST", kAdoptPath, Reply::json(envelope(code))); }

  // Commits a new photo, then lets a poll deliver the record's message.
  void searchNewPhoto(bool messageComes = true) {
    handler->startGetAnswersWithPhoto(cameraPhoto());
    // The wait also ends on the net-error state, so failed uploads and records stop here; an
    // ASSERT in this helper returns only from the helper, not from the test.
    ASSERT_TRUE(waitFor([&] { return handler->waitingOCRState() == OCRSearchHandler::kCommitted ||
                                     handler->currentOCRState() == OCRSearchHandler::kStateNetError; }));
    // messageComes false stops at the commit, leaving the record unanswered for tests that act
    // while it waits.
    if (!messageComes || handler->currentOCRState() == OCRSearchHandler::kStateNetError) return;
    // The poll names r-1 and the immediate pull delivers it, which starts the answers fetch; the
    // wait ends once the state leaves waiting.
    answerPolls({"r-1"});
    QKOCRMessageManager::sharedManager()->pullMessageImmediately();
    ASSERT_TRUE(waitFor([&] { return handler->currentOCRState() != OCRSearchHandler::kStateWaiting; }));
  }
  // Only a record id is set, with no image; callers with large replies pass a longer timeout in
  // seconds.
  void openStoredRecord(const std::string& recordId = "r-7", double seconds = kWaitSeconds) {
    auto photo = std::make_shared<PhotoSource>();
    photo->setRecordId(recordId);
    handler->startGetHistoryAnswersWithPhoto(photo);
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return handler->currentOCRState() != OCRSearchHandler::kStateLoading; }, seconds));
  }
  // Asking the table for row 0 builds the cell through the handler as data source; some tests call
  // it only to create the open cell before acting.
  std::shared_ptr<UITableViewCell> row() { return table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)); }
  // The first matching class wins; a cell of any other class gives an empty name, so the EXPECT
  // comparing names fails.
  static std::string rowKind(const std::shared_ptr<UITableViewCell>& cell) {
    if (std::dynamic_pointer_cast<OCRWaitingCell>(cell)) return OCRWaitingCell::kNibName;
    if (std::dynamic_pointer_cast<OCRLoadingCell>(cell)) return OCRLoadingCell::kNibName;
    if (std::dynamic_pointer_cast<OCRNoAnswerCell>(cell)) return OCRNoAnswerCell::kNibName;
    if (std::dynamic_pointer_cast<OCRAnswersCell>(cell)) return OCRAnswersCell::kNibName;
    if (std::dynamic_pointer_cast<OCRHistoryAnswersCell>(cell)) return OCRHistoryAnswersCell::kNibName;
    if (std::dynamic_pointer_cast<OCRNetErrorCell>(cell)) return OCRNetErrorCell::kNibName;
    return "";
  }
  // The manager's key alert, null when no alert is shown.
  static std::shared_ptr<KXAlertView> alert() { return KXAlertViewManager::shareManager()->keyAlertView(); }
  // Button titles in index order, so index 0 is the first title; no alert gives an empty list.
  static std::vector<std::string> buttons() {
    std::vector<std::string> titles;
    if (auto shown = alert()) {
      for (const auto& b : shown->buttonsAry()) titles.push_back(b->currentTitle());
    }
    return titles;
  }
  static std::vector<std::string> events() {
    std::vector<std::string> ids;
    // rfind with position 0 is a starts-with test on the "510" prefix.
    for (const auto& e : KXUMSAgent::getInstance()->events()) {
      // 5108 is the record manager's (an upload while logged out).
      if (e.eventId.rfind("510", 0) == 0 && e.eventId != "5108") ids.push_back(e.eventId);
    }
    return ids;
  }
  // goBack pops the screen, so this turns false once the handler has left.
  bool onScreen() const { return navigation->topViewController() == screen; }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseNavigationViewController> navigation;
  std::shared_ptr<BaseViewController> screen;
  std::shared_ptr<UITableView> table;
  std::shared_ptr<TableDelegate> tableDelegate = std::make_shared<TableDelegate>();
  std::shared_ptr<OCRSearchHandler> handler;
};

// Each case wires a fresh handler, so every run starts from state 1 with the waiting row.
TEST_F(OCRSearchHandlerTest, RunsOfANewPhotoEndInTheirStateAndRow) {
  struct Case {
    const char* name;
    std::int64_t uploadCode;
    std::int64_t recordCode;
    std::optional<std::string> recordId;  // none: the record reply names no record
    std::int64_t resultsCode;
    Value entries;
    std::int64_t state;
    std::string cellNib;
  };
  // The cases pair state 6 with the net-error row, 4 with the answers row and 3 with the no-answer
  // row.
  const Case cases[] = {
      {"upload fails", 1, 0, "r-1", 0, threeEntries(), 6, OCRNetErrorCell::kNibName},
      {"answers", 0, 0, "r-1", 0, threeEntries(), 4, OCRAnswersCell::kNibName},
      {"no entries", 0, 0, "r-1", 0, Value::array(), 3, OCRNoAnswerCell::kNibName},
      {"answers reply code 1", 0, 0, "r-1", 1, threeEntries(), 6, OCRNetErrorCell::kNibName},
      // A commit waits only for a record it could name: one that names none
      // (the record id is read from a code 0 reply only, so a notice names
      // none either) can never be followed by its message and offers the
      // retry, as a failed one does.
      {"record reply code 1", 0, 1, "r-1", 0, threeEntries(), 6, OCRNetErrorCell::kNibName},
      {"record without id", 0, 0, std::nullopt, 0, threeEntries(), 6, OCRNetErrorCell::kNibName},
      {"record reply code 2", 0, 2, "r-1", 0, threeEntries(), 6, OCRNetErrorCell::kNibName},
      {"record reply code -1", 0, -1, "r-1", 0, threeEntries(), 6, OCRNetErrorCell::kNibName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handler = OCRSearchHandler::create();
    handler->setHolder(screen);
    handler->setContentTableView(table);
    table->setDataSource(handler);
    handler->updateTableViewHeight(400);
    // A new handler starts in state 1 showing the waiting row.
    EXPECT_EQ(handler->currentOCRState(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<OCRWaitingCell>(row()), nullptr);
    routeUpload(c.uploadCode);
    Value value = Value::object();
    // Without an id the record reply carries an empty object as its value.
    if (c.recordId) value = {{"photographRecordId", *c.recordId}};
    server.route("POST", kRecordPath, Reply::json(envelope(c.recordCode, value)));
    answerResults(c.resultsCode, c.entries);
    // No case expects state 1, so the message is always delivered here.
    searchNewPhoto(/*messageComes=*/c.state != 1);
    EXPECT_EQ(handler->currentOCRState(), c.state);
    // Nothing is polled for a record that was never named.
    if (!c.recordId) {
      EXPECT_TRUE(QKOCRMessageManager::sharedManager()->untreatedRecordIDsForTesting().empty());
    }
    auto cell = row();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(rowKind(cell), c.cellNib);
    // The answers case: three entries give three contents, the record id is r-1 and the waiting
    // state is back to 0.
    if (c.state == 4) {
      ASSERT_NE(handler->scrollController(), nullptr);
      EXPECT_EQ(handler->scrollController()->contents().size(), 3u);
      EXPECT_EQ(handler->scrollController()->allResults().size(), 3u);
      EXPECT_EQ(handler->recordId(), "r-1");
      EXPECT_EQ(handler->waitingOCRState(), 0);
      // The list keeps room for the buttons of the open cell.
      EXPECT_DOUBLE_EQ(handler->scrollController()->frame().size.height, 400 - 27 - 70);
    }
    // Untreated record ids are cleared so a record named in one case is not polled in the next.
    QKOCRMessageManager::sharedManager()->setRecordIDsForTesting({}, {});
  }
}

TEST_F(OCRSearchHandlerTest, RetryAfterAFailedRecordReusesTheUploadedPicture) {
  routeUpload();
  // A record reply with code 2 ends the run in the net-error state.
  server.route("POST", kRecordPath, Reply::json(envelope(2)));
  searchNewPhoto();
  ASSERT_EQ(handler->currentOCRState(), 6);
  auto error = std::dynamic_pointer_cast<OCRNetErrorCell>(row());
  ASSERT_NE(error, nullptr);
  // The button asks the screen to upload again.
  int asked = 0;
  // Counts upload-again notifications; the token is removed right after the tap so later tests do
  // not count.
  auto token = NotificationCenter::defaultCenter()->addObserver(OCRSearchHandler::kUploadAgainNotification, nullptr,
                                                                [&](const Notification&) { ++asked; });
  // On a new photo the retry button only posts the notification; the handler itself does not
  // upload.
  error->sureCb()();
  NotificationCenter::defaultCenter()->removeObserver(token);
  EXPECT_EQ(asked, 1);

  answerRecord("r-1");
  answerResults(0, threeEntries());
  // restartUpload puts the handler back in state 1 synchronously.
  handler->restartUpload();
  EXPECT_EQ(handler->currentOCRState(), 1);
  ASSERT_TRUE(waitFor([&] { return handler->waitingOCRState() == OCRSearchHandler::kCommitted; }));
  // One upload but two record commits: the retry reuses the picture already uploaded and only
  // commits the record again.
  EXPECT_EQ(server.requestsTo(kUploadPath).size(), 1u);
  EXPECT_EQ(server.requestsTo(kRecordPath).size(), 2u);
  answerPolls({"r-1"});
  QKOCRMessageManager::sharedManager()->pullMessageImmediately();
  ASSERT_TRUE(waitFor([&] { return handler->currentOCRState() == 4; }));
}

TEST_F(OCRSearchHandlerTest, AStoredRecordLoadsAndAFailedLoadReloads) {
  // A results reply with code 1 makes the stored-record load end in state 6.
  answerResults(1, threeEntries());
  openStoredRecord();
  ASSERT_EQ(handler->currentOCRState(), 6);
  EXPECT_TRUE(handler->isHistoryVisited());
  auto error = std::dynamic_pointer_cast<OCRNetErrorCell>(row());
  ASSERT_NE(error, nullptr);
  answerResults(0, threeEntries(), true);
  // For a stored record the retry button reloads directly: state 2 at once, then 4 when the reply
  // arrives.
  error->sureCb()();
  EXPECT_EQ(handler->currentOCRState(), 2);
  ASSERT_TRUE(waitFor([&] { return handler->currentOCRState() == 4; }));
  EXPECT_EQ(server.requestsTo(kResultsPath).back().queryParam("recordId"), "r-7");
  // The satisfied flag opens it adopted: the row without buttons, leaving at once.
  EXPECT_TRUE(handler->isAdopted());
  EXPECT_TRUE(handler->isNeedOpenSwiping());
  EXPECT_NE(std::dynamic_pointer_cast<OCRHistoryAnswersCell>(row()), nullptr);
  // Adopted: 400 - 27 = 373, without the 70 kept for the buttons.
  EXPECT_DOUBLE_EQ(handler->scrollController()->frame().size.height, 400 - 27);
  // The picture URL comes from the reply's photographRecord imgUrl.
  EXPECT_EQ(handler->source()->netURL(), kPicUrl);
  handler->goBack();
  EXPECT_EQ(alert(), nullptr);
  EXPECT_FALSE(onScreen());
}

// A reply of hundreds or thousands of results: the list keeps the first
// ones and makes the answer pages of the shown card and its neighbours
// only. The main loop's own stall record and the process's peak memory are
// reported, not judged against a time. The web engine's start (one turn,
// once per process, long done in the client when a search shows its
// answers) comes first with a short reply and is reported apart.
TEST_F(OCRSearchHandlerTest, AReplyOfManyResultsIsCutAndMakesOnlyThePagesNearTheShownCard) {
  // A short reply first, so the web engine's start is measured before the large replies.
  answerResults(0, threeEntries(), true);
  // The stall record is reset so only this opening's longest stall is reported.
  RunLoopStallRecord::reset();
  openStoredRecord("r-3");
  ASSERT_EQ(handler->currentOCRState(), 4);
  {
    const auto& first = handler->scrollController()->listView()->detailViews().front();
    // Waits until the first answer page has finished loading and has a URL.
    ASSERT_TRUE(waitFor([&] { return !first->isLoading() && !first->request().URL.empty(); }));
  }
  std::printf("3 results, the engine's start included: longest main-loop stall %.1f ms\n",
              RunLoopStallRecord::longestSeconds() * 1000);
  // Two sizes of reply, each opened on a new handler below.
  for (const std::size_t count : {std::size_t{300}, std::size_t{17000}}) {
    SCOPED_TRACE(count);
    // A handler of its own, as each opening of a record has: its list is
    // made for this reply.
    handler = OCRSearchHandler::create();
    handler->setHolder(screen);
    handler->setContentTableView(table);
    table->setDataSource(handler);
    handler->updateTableViewHeight(400);
    // Each entry gets a distinct id and question.
    Value entries = Value::array();
    for (std::size_t i = 0; i < count; ++i) {
      entries.push_back(bankEntry("b" + std::to_string(i), "第 " + std::to_string(i) + " 题：解方程 x+1=4"));
    }
    answerResults(0, entries, true);
    // Reset so each size reports only its own stall.
    RunLoopStallRecord::reset();
    // A reply of megabytes is parsed beside the main loop: under the
    // sanitizers on a busy machine that may take longer than a usual wait.
    openStoredRecord("r-" + std::to_string(count), 120);
    ASSERT_EQ(handler->currentOCRState(), 4);
    const auto& list = handler->scrollController()->listView();
    ASSERT_NE(list, nullptr);
    const auto& pages = list->detailViews();
    // Both sizes expect exactly maxResults cards, so the reply is cut to that count.
    EXPECT_EQ(pages.size(), OCRAboutAnswersService::maxResults());
    ASSERT_FALSE(pages.empty());
    ASSERT_NE(pages[0], nullptr);
    ASSERT_TRUE(waitFor([&] { return !pages[0]->isLoading() && !pages[0]->request().URL.empty(); }));
    std::size_t made = 0;
    // Pages not made are null slots in the list, so only the non-null ones are counted.
    for (const auto& page : pages) made += page ? 1 : 0;
    // Only the shown card's page plus kMadeAround neighbour pages are made.
    EXPECT_EQ(made, OCRAnswerPageWindow::kMadeAround + 1);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double stall = RunLoopStallRecord::longestSeconds();
    RecordProperty("results_" + std::to_string(count) + "_longest_stall_ms", std::to_string(stall * 1000));
    // RecordProperty adds the value to gtest's test report; ru_maxrss is divided by 1024 to report
    // it as MB.
    RecordProperty("results_" + std::to_string(count) + "_peak_rss_mb", std::to_string(usage.ru_maxrss / 1024));
    std::printf("%zu results: %zu cards, %zu pages made, longest main-loop stall %.1f ms (%.1f ms per page made), "
                "peak memory %ld MB\n",
                count, pages.size(), made, stall * 1000, stall * 1000 / static_cast<double>(made),
                usage.ru_maxrss / 1024);
  }
}

TEST_F(OCRSearchHandlerTest, LeavingTheAnswersAsksForSatisfactionAndSendsTheVerdict) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> button;  // none: a tap outside the alert
    std::int64_t page;
    std::optional<std::string> satisfy, resultId, type;
    std::vector<std::string> events;
  };
  // Button 1 is "满意" and 0 "不满意"; page 0 names b1 with type "0", page 2 names u3 with type "1",
  // dissatisfied sends "2" with neither, and a tap outside sends nothing.
  const Case cases[] = {
      {"satisfied with the bank question", 1, 0, "1", "b1", "0", {"5103"}},
      {"satisfied with the user question", 1, 2, "1", "u3", "1", {"5103"}},
      {"dissatisfied", 0, 1, "2", std::nullopt, std::nullopt, {"5104"}},
      {"tap outside", std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A previous case's button popped the screen, so it is pushed back first.
    if (!onScreen()) navigation->pushViewController(screen, false);
    handler = OCRSearchHandler::create();
    handler->setHolder(screen);
    handler->setContentTableView(table);
    table->setDataSource(handler);
    handler->updateTableViewHeight(400);
    // Counts taken before the run, so each case checks only its own requests and events.
    const auto adoptsBefore = server.requestsTo(kAdoptPath).size();
    const auto eventsBefore = events().size();
    routeUpload();
    answerRecord("r-1");
    answerResults(0, threeEntries());
    answerAdopt();
    searchNewPhoto();
    ASSERT_EQ(handler->currentOCRState(), 4);
    // Builds the open cell before the scroll and the leaving.
    row();
    // Tells the handler the list now shows page c.page, as the list controller would; the verdict
    // names that page's entry.
    handler->OCRResultPreviewListControllerDidScrollToIndex(*handler->scrollController(), c.page);
    // Leaving an unadopted answer list shows the question alert and keeps the screen.
    handler->goBack();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->messageLabel()->text(), "你满意Kelvito为你找到的答案吗?");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"不满意", "满意"}));
    EXPECT_TRUE(onScreen());
    if (c.button) {
      alert()->dismissWithButtonIndex(*c.button);
    } else {
      KXAlertViewManager::shareManager()->dismissAlertView(alert());
    }
    // A button leaves the screen; dismissing from outside keeps it.
    EXPECT_EQ(onScreen(), !c.button.has_value());
    // Gives the verdict POST time to reach the server.
    RunLoop::main().runFor(0.3);
    const auto adopts = server.requestsTo(kAdoptPath);
    ASSERT_EQ(adopts.size(), adoptsBefore + (c.satisfy ? 1 : 0));
    if (c.satisfy) {
      EXPECT_EQ(adopts.back().formField("recordId"), "r-1");
      EXPECT_EQ(adopts.back().formField("satisfy"), c.satisfy);
      EXPECT_EQ(adopts.back().formField("resultId"), c.resultId);
      EXPECT_EQ(adopts.back().formField("type"), c.type);
    }
    const auto all = events();
    // Only the events raised by this case are compared.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(eventsBefore), all.end()), c.events);
    QKOCRMessageManager::sharedManager()->setRecordIDsForTesting({}, {});
  }
}

TEST_F(OCRSearchHandlerTest, LeavingWithoutAnswersClosesTheRecordAndLeavingWhileWaitingKeepsIt) {
  routeUpload();
  answerRecord("r-1");
  // An empty result list ends in state 3 with the no-answer row.
  answerResults(0, Value::array());
  searchNewPhoto();
  ASSERT_EQ(handler->currentOCRState(), 3);
  handler->goBack();
  EXPECT_FALSE(onScreen());
  // Leaving with no answers raises 5107 and pops at once, with no alert.
  EXPECT_EQ(events(), std::vector<std::string>{"5107"});
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kClosePath).size() == 1; }));
  // The close request names the record that found nothing.
  EXPECT_EQ(server.requestsTo(kClosePath)[0].queryParam("recordId"), "r-1");

  // A new search left while it waits: popped at once, the record waits on.
  navigation->pushViewController(screen, false);
  // This handler gets no table; it only has to commit and leave.
  handler = OCRSearchHandler::create();
  handler->setHolder(screen);
  answerRecord("r-2");
  searchNewPhoto(false);
  // The tutorial tip falls due here: marked as offered, never shown.
  handler->conPopTipSwitch().askHelpOprHappen();
  handler->conPopTipSwitch().askHelpOprHappen();
  handler->goBack();
  EXPECT_FALSE(onScreen());
  EXPECT_EQ(alert(), nullptr);
  // Leaving while waiting marks the tip as offered even though no alert came.
  EXPECT_EQ(handler->conPopTipSwitch().isHadPopTip(), 1);
  // r-2 is still untreated, so a later poll can still deliver its message.
  EXPECT_EQ(QKOCRMessageManager::sharedManager()->untreatedRecordIDsForTesting(), std::vector<std::string>{"r-2"});
}

TEST_F(OCRSearchHandlerTest, LeavingDuringTheAnswersRequestCancelsIt) {
  routeUpload();
  answerRecord("r-1");
  // The answers reply is held back 1 second.
  answerResults(0, threeEntries(), false, 1.0);
  // The poll is delivered here by hand so the test can wait for the answers request to reach the
  // server before leaving.
  searchNewPhoto(false);
  answerPolls({"r-1"});
  QKOCRMessageManager::sharedManager()->pullMessageImmediately();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kResultsPath).size() == 1; }));
  handler->goBack();
  EXPECT_FALSE(onScreen());
  // 1.5 seconds outlasts the 1 second delay, so the late reply has arrived by the checks below.
  RunLoop::main().runFor(1.5);
  // The late reply was never handed over: no answers, no state change.
  EXPECT_EQ(handler->currentOCRState(), 1);
  EXPECT_EQ(handler->scrollController(), nullptr);
}

TEST_F(OCRSearchHandlerTest, AskingOthersSendsTheVerdictAndReplacesTheScreenWithTheAskScreen) {
  routeUpload();
  answerRecord("r-1");
  answerResults(0, threeEntries());
  answerAdopt();
  searchNewPhoto();
  ASSERT_EQ(handler->currentOCRState(), 4);
  const auto picture = handler->source()->image();
  // The 0.6 second run lets the screen change complete.
  handler->askOthers();
  RunLoop::main().runFor(0.6);
  auto ask = std::dynamic_pointer_cast<QuestionViewController>(navigation->topViewController());
  ASSERT_NE(ask, nullptr);
  // The result screen is gone from the stack: the ask screen replaces it rather than sitting above
  // it.
  for (const auto& c : navigation->viewControllers()) EXPECT_NE(c, screen);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kAdoptPath).size() == 1; }));
  // Asking others sends satisfy "3" with no resultId.
  EXPECT_EQ(server.requestsTo(kAdoptPath)[0].formField("satisfy"), "3");
  EXPECT_EQ(server.requestsTo(kAdoptPath)[0].formField("resultId"), std::nullopt);
  EXPECT_EQ(events(), std::vector<std::string>{"5101"});
  // Asking others counts one ask-help event toward the tutorial tip.
  EXPECT_EQ(handler->conPopTipSwitch().askHelpEvtHappenTimes(), 1);
}

TEST_F(OCRSearchHandlerTest, AfterTwoAskHelpOperationsTheTutorialTipComesOnceOnLeaving) {
  // Two operations before the search make the tip due on the first leaving.
  handler->conPopTipSwitch().askHelpOprHappen();
  handler->conPopTipSwitch().askHelpOprHappen();
  routeUpload();
  answerRecord("r-1");
  answerResults(0, Value::array());
  searchNewPhoto();
  ASSERT_EQ(handler->currentOCRState(), 3);
  handler->goBack();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->messageLabel()->text(), "Kelvito没能解决一些问题，看看拍题攻略会有帮助哦~");
  EXPECT_EQ(buttons(), (std::vector<std::string>{"关闭", "去看看"}));
  // Index 1, "去看看", opens the browser screen.
  alert()->dismissWithButtonIndex(1);
  auto browser = std::dynamic_pointer_cast<WapBrowserViewController>(navigation->topViewController());
  ASSERT_NE(browser, nullptr);
  // Back to the result screen so the second leaving can be checked.
  navigation->popViewControllerAnimated(false);
  // Offered once: the next leaving goes straight on.
  handler->goBack();
  EXPECT_EQ(alert(), nullptr);
  EXPECT_FALSE(onScreen());
}

TEST_F(OCRSearchHandlerTest, TheStoredRecordScreensHandlerDiffersOnPurpose) {
  auto history = OCRSearchHistoryDataSourceAndHandler::create();
  // Not adopted, so leaving will ask for a verdict.
  history->setIsAdopted(false);
  history->setHolder(screen);
  history->setContentTableView(table);
  table->setDataSource(history);
  history->updateTableViewHeight(400);
  // This handler starts with the loading row, unlike the new-photo handler's waiting row.
  EXPECT_EQ(rowKind(row()), OCRLoadingCell::kNibName);
  auto stored = std::make_shared<PhotoSource>();
  stored->setRecordId("r-5");

  // A failed load offers its own retry.
  answerResults(1, threeEntries());
  history->startGetAnswersWithPhoto(stored);
  ASSERT_TRUE(waitFor([&] { return history->currentOCRState() == 6; }));
  auto error = std::dynamic_pointer_cast<OCRNetErrorCell>(row());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->tipLabel->text(), "网络调皮，加载失败了");
  EXPECT_EQ(error->sureButton->currentTitle(), "重新加载");
  answerResults(0, threeEntries());
  error->sureCb()();
  // Its retry reloads directly: state 2 at once, then 4.
  EXPECT_EQ(history->currentOCRState(), 2);
  ASSERT_TRUE(waitFor([&] { return history->currentOCRState() == 4; }));
  EXPECT_EQ(rowKind(row()), OCRAnswersCell::kNibName);
  // Its pager never offers adopting.
  EXPECT_TRUE(history->scrollController()->isAdopted());

  // Leaving: "满意" on the left; the dissatisfied verdict names the question on screen.
  answerAdopt();
  // Page 2 is the user entry u3.
  history->OCRResultPreviewListControllerDidScrollToIndex(*history->scrollController(), 2);
  history->goBack();
  ASSERT_NE(alert(), nullptr);
  // The buttons are in the opposite order from the new-photo handler, so index 1 here is "不满意".
  EXPECT_EQ(buttons(), (std::vector<std::string>{"满意", "不满意"}));
  // Index 1 is "不满意", so the verdict sent is satisfy "2".
  alert()->dismissWithButtonIndex(1);
  EXPECT_FALSE(onScreen());
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kAdoptPath).size() == 1; }));
  const auto verdict = server.requestsTo(kAdoptPath)[0];
  EXPECT_EQ(verdict.formField("recordId"), "r-5");
  EXPECT_EQ(verdict.formField("satisfy"), "2");
  // Unlike the new-photo handler, the dissatisfied verdict here carries the page's id and type.
  EXPECT_EQ(verdict.formField("resultId"), "u3");
  EXPECT_EQ(verdict.formField("type"), "1");
  EXPECT_EQ(events(), std::vector<std::string>{"5104"});

  // Asking others only closes the record: no verdict, no event.
  navigation->pushViewController(screen, false);
  // The verdict's success closed the record once already. A second close of
  // the record while that one is in flight would join it, so it must be over.
  ASSERT_TRUE(waitFor([&] {
    // An empty observables list means no close is in flight that the next one could join.
    return server.requestsTo(kClosePath).size() == 1 && ReadOCRMessageService::getInstance()->observables().empty();
  }));
  // Baseline, so exactly one more close is expected from asking others.
  const auto closes = server.requestsTo(kClosePath).size();
  history->askOthers();
  RunLoop::main().runFor(0.6);
  EXPECT_NE(std::dynamic_pointer_cast<QuestionViewController>(navigation->topViewController()), nullptr);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kClosePath).size() == closes + 1; }));
  EXPECT_EQ(server.requestsTo(kClosePath).back().queryParam("recordId"), "r-5");
  // Gives any stray verdict time to arrive before counting.
  RunLoop::main().runFor(0.3);
  EXPECT_EQ(server.requestsTo(kAdoptPath).size(), 1u);
  EXPECT_EQ(events(), std::vector<std::string>{"5104"});
}

TEST_F(OCRSearchHandlerTest, AdoptingShowsTheRowWithoutButtonsAndAFailureKeepsTheState) {
  routeUpload();
  answerRecord("r-1");
  answerResults(0, threeEntries());
  searchNewPhoto();
  ASSERT_EQ(handler->currentOCRState(), 4);
  // Builds the open cell before adopting.
  row();
  // Code 2 makes the adopt fail: a failure alert, and isAdopted stays false.
  answerAdopt(2);
  handler->adoptAnswers();
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->messageLabel()->text(), "采纳失败哦~");
  EXPECT_FALSE(handler->isAdopted());
  // The failure alert is dismissed so the successful run's checks do not see it.
  KXAlertViewManager::shareManager()->dismissAlertView(alert());

  answerAdopt(0);
  handler->adoptAnswers();
  ASSERT_TRUE(waitFor([&] { return handler->isAdopted(); }));
  // Without a scroll the shown page is 0, so the verdict names b1.
  EXPECT_EQ(server.requestsTo(kAdoptPath).back().formField("satisfy"), "1");
  EXPECT_EQ(server.requestsTo(kAdoptPath).back().formField("resultId"), "b1");
  EXPECT_EQ(events(), std::vector<std::string>{"5102"});
  // Once adopted the row switches to the one without buttons.
  EXPECT_EQ(rowKind(row()), OCRHistoryAnswersCell::kNibName);
  // Adopted: leaving asks nothing.
  handler->goBack();
  EXPECT_EQ(alert(), nullptr);
  EXPECT_FALSE(onScreen());
}

}  // namespace ocr_search_handler_test
}  // namespace
}  // namespace kelvo
