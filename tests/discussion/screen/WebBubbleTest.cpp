// The question-bank answer in a discussion, on the real engine: the row is
// 71 high until its one cell exists, then the assembled height, then the
// page bubble's once the page has measured itself, upon which the table
// reloads; the cell is made and filled once and keeps its first page; the
// page's "objc" report is refused, the page never becomes another, and
// every touch on the bubble is the bubble's.
#include "discussion/screen/bubble/LeftWebFlexoCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "discussion/screen/DisTableViewAdapter.h"
#include "discussion/screen/DiscussionScreensRegistration.h"
#include "discussion/screen/ViewingInquiry.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "kit/text/MarkupPage.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "QuestionOverLoopback.h"
#include "support/Reply.h"

namespace kelvo {
namespace {

// Fixture on the loopback question fixture. It registers both screen sets, then builds a
// question-bank user and that user's answer to the inherited question. It owns one window, one 320
// by 480 table and one adapter, which every test wires together through show().
class WebBubble : public testing::QuestionOverLoopback {
 protected:
  // Registration runs before anything else touches the adapter. The answer gets id 88 and the bank
  // user as its answerer, and the inherited question is marked as proposed by `me`. Each test's
  // web row is written by this bank user.
  WebBubble() {
    registerCaptureScreens();
    registerDiscussionScreens();
    bank = std::make_shared<User>();
    bank->userId = kOtherUserId;
    bank->setUsername("题库老师");
    bank->offerSysQA = true;
    answer = std::make_shared<UserAnswer>();
    answer->answerId = 88;
    answer->answerer = bank;
    answer->question = question;
    question->proposer = me;
    window->makeKeyAndVisible();
  }
  // Teardown order: the table leaves the window and is released before the adapter. Then the
  // window hides and the main run loop drains, so nothing queued by the page is still pending when
  // the next test starts.
  ~WebBubble() override {
    table->removeFromSuperview();
    table.reset();
    adapter.reset();  // the one web cell goes with it, and its page's timer
    window->setHidden(true);
    // Runs the loop until pendingCountForTesting reaches zero or 2 seconds pass. The result is
    // ignored, so a slow drain does not fail the test.
    RunLoop::main().runUntil([] { return RunLoop::main().pendingCountForTesting() == 0; }, 2);
  }

  // Builds one discussion row on the fixture's answer: a Discuss of type `kind` by `writer`, with
  // a fixed submit time and the loaded state, wrapped in a ViewingInquiry.
  std::shared_ptr<ViewingInquiry> row(std::int32_t kind, const std::shared_ptr<User>& writer, const std::string& text,
                                      const std::string& photo = {}) {
    auto entry = std::make_shared<Discuss>();
    entry->answer = answer;
    entry->inquirer = writer;
    entry->inquiryType = kind;
    // An empty `photo` becomes nullopt, so the row has no picture at all rather than a picture
    // with an empty URL.
    entry->content = UserTalking::talkingWithText(text, photo.empty() ? std::nullopt : std::optional(photo));
    entry->submitTime = "12-01 10:30";
    entry->inquiryState = Discuss::kLoaded;
    auto r = std::make_shared<ViewingInquiry>();
    r->setInquiry(entry);
    return r;
  }
  // The adapter over a table in the window, with `rows`.
  void show(std::vector<std::shared_ptr<ViewingInquiry>> rows) {
    // The adapter gets the table and the answer before its rows, and the table gets the adapter as
    // source and delegate before it enters the window. The final reloadData plus layoutIfNeeded
    // creates the visible cells synchronously, so a test can read them as soon as show() returns.
    adapter->setTableView(table);
    adapter->setUserAnswer(answer);
    adapter->setDiscussData(std::move(rows));
    table->setDataSource(adapter);
    table->setDelegate(adapter);
    window->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();
  }
  // Asks the adapter directly, as the table would, for the height of row `r` in section 0. This
  // also works before show(), when no cell exists yet.
  double heightOf(std::int64_t r) { return adapter->tableViewHeightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(r, 0)); }
  std::string evaluate(const std::string& script) {
    // Dereferences leftWebFlexoCell() without a check, so every caller first asserts that the web
    // cell exists and has finished loading.
    return adapter->leftWebFlexoCell()->webContentView()->webView()->stringByEvaluatingJavaScriptFromString(script);
  }

  std::shared_ptr<User> bank;
  std::shared_ptr<UserAnswer> answer;
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<UITableView> table = UITableView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<DisTableViewAdapter> adapter = std::make_shared<DisTableViewAdapter>();
};

// Traces one answer row through three heights: the placeholder before any cell exists, the
// assembled height while the page loads, and the measured height after load, read back from the
// table's own row rect. A follow-up row by the same bank user is never a page.
TEST_F(WebBubble, TheBankAnswerRowIsMeasuredOnceAndTheTableReloads) {
  // The answer text carries a <blank/> tag and a two-cell table. The page must keep both as
  // elements, which the querySelectorAll checks after loading prove.
  const auto web = row(Discuss::kAnswerType, bank, "答案：<blank/>等于<table><tr><td>1</td><td>2</td></tr></table>完");
  const auto followUp = row(Discuss::kEntryType, bank, "题库老师的追问不是网页");
  adapter->setDiscussData({web, followUp});
  EXPECT_EQ(heightOf(0), DisTableViewAdapter::kWebRowHeight) << "no cell yet";
  EXPECT_EQ(heightOf(1), LeftFlexoCell::getCellHeight(*followUp)) << "only the answer row is a page";

  show({web, followUp});
  const auto cell = adapter->leftWebFlexoCell();
  ASSERT_NE(cell, nullptr);
  // Row 1 is dequeued under the plain left cell's reuse identifier. This shows the adapter hands
  // out the web cell only for the answer-type row.
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))->reuseIdentifier(), LeftFlexoCell::kReuseIdentifier);
  const auto view = cell->webContentView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(cell->isContentLoadFinished());
  // Even before the page reports, the cell's height already exceeds kWebRowHeight, so the row
  // grows as soon as the cell is made.
  EXPECT_GT(cell->height(), DisTableViewAdapter::kWebRowHeight);
  EXPECT_EQ(heightOf(0), cell->height()) << "the assembled height while loading";
  EXPECT_TRUE(view->discussContent->isHidden());
  ASSERT_TRUE(view->webView()->hasEngine());
  // Gives the engine up to 20 seconds of run loop to load and measure the page. If it takes
  // longer, the rest of the test is abandoned.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return cell->isContentLoadFinished(); }, 20));

  // The page is measured; the bubble is laid out under it.
  EXPECT_EQ(evaluate("document.querySelectorAll('#answer blank').length"), "1");
  EXPECT_EQ(evaluate("document.querySelectorAll('#answer td').length"), "2");
  const CGRect page = view->webView()->frame();
  // The web view's frame height equals the document's scrollHeight, meaning the page view is sized
  // to its full content with nothing left to scroll.
  EXPECT_DOUBLE_EQ(page.size.height, std::stod(evaluate("document.body.scrollHeight")));
  EXPECT_DOUBLE_EQ(page.origin.y, 15) << "where the text would be";
  const CGRect bubble = view->viewBubble->frame();
  // Layout chain under test: the page sits at y 15 in a bubble placed at (60, 20). The date label
  // is 10 below the page, and the bubble is at least 40 high and ends 10 below the date. The view
  // adds 20 and the cell adds 10. For example, a 100-point page puts the date at y 125; a 15-point
  // date label then gives a bubble of 150, a view of 170 and a cell of 180.
  EXPECT_EQ(bubble.origin, CGPointMake(60, 20));
  EXPECT_DOUBLE_EQ(view->labelDate->frame().origin.y, 15 + page.size.height + 10);
  EXPECT_DOUBLE_EQ(bubble.size.height, std::max(40.0, CGRectGetMaxY(view->labelDate->frame()) + 10));
  // The date label's right edge sits 18 points inside the bubble's width.
  EXPECT_DOUBLE_EQ(CGRectGetMaxX(view->labelDate->frame()), bubble.size.width - 18);
  EXPECT_DOUBLE_EQ(view->height(), bubble.size.height + 20);
  EXPECT_DOUBLE_EQ(cell->height(), view->height() + 10);
  EXPECT_DOUBLE_EQ(cell->frame().size.height, cell->height());
  EXPECT_DOUBLE_EQ(heightOf(0), cell->height());
  // The table's own rect for row 0 matches the cell only if the table reloaded after measurement.
  // Asking the adapter for the height alone would not prove that.
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, cell->height()) << "the table reloaded";

  // Asked again, even for other content: the same cell, unchanged.
  const CGRect measured = cell->frame();
  // New rows with a different answer text, followed by a reload, still get the very same cell
  // object for row 0.
  adapter->setDiscussData({row(Discuss::kAnswerType, bank, "别的答案"), followUp});
  table->reloadData();
  table->layoutIfNeeded();
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)), cell);
  // Feeding the cell new content directly does not rebuild or resize it either. The 0.3-second run
  // gives any late reload a chance to show up.
  cell->setCellData(row(Discuss::kAnswerType, bank, "又一个"), true);
  // The predicate is always false, so this simply runs the loop for the full 0.3 seconds.
  RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(cell->frame(), measured);
  EXPECT_EQ(cell->webContentView(), view);
  // The page still holds the first answer's two table cells, proving it was never reloaded with
  // the later texts.
  EXPECT_EQ(evaluate("document.querySelectorAll('#answer td').length"), "2");
}

// A question row by a third user heads the list above the bank answer. After the page measures
// itself and the table reloads, row 0 must still get its own left cell at its normal height, not
// the web cell.
TEST_F(WebBubble, ALeftRowAboveThePageStaysItselfAfterTheReload) {
  // The question, asked by someone else, heads the discussion on a left
  // bubble; the bank answer's page comes under it.
  auto asker = std::make_shared<User>();
  asker->userId = "777";
  asker->setUsername("提问的同学");
  const auto questionRow = row(Discuss::kQuestionType, asker, "这道题怎么做");
  show({questionRow, row(Discuss::kAnswerType, bank, "答案：<blank/>")});
  const auto web = adapter->leftWebFlexoCell();
  ASSERT_NE(web, nullptr);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return web->isContentLoadFinished(); }, 20));
  // A layout pass after loading lets the reload that measurement triggered take effect before the
  // cells are read.
  table->layoutIfNeeded();

  // The reload after the page measured itself hands each row its own cell.
  const auto top = std::dynamic_pointer_cast<LeftFlexoCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(top, nullptr);
  // Both sides are cast to LeftFlexoCell so the two pointers can be compared; `top` being a
  // different object is the point of the check.
  EXPECT_NE(top, std::static_pointer_cast<LeftFlexoCell>(web)) << "the question row shows the page bubble";
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)), web);
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height,
                   LeftFlexoCell::getCellHeight(*questionRow));
  EXPECT_EQ(top->frame().size.height, table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height);

  // Reloading again, as a new page of entries does, changes nothing.
  table->reloadData();
  table->layoutIfNeeded();
  EXPECT_NE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)), std::static_pointer_cast<UITableViewCell>(web));
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)), web);
}

TEST_F(WebBubble, ThePageStaysTheBubblesOwn) {
  // The /away route exists only so that any navigation which slipped past the bubble would show up
  // as a recorded request.
  server.route("GET", "/away", testing::Reply::text("<html><body>away</body></html>", "text/html"));
  const std::string away = server.url("/away");
  show({row(Discuss::kAnswerType, bank, "答")});
  const auto cell = adapter->leftWebFlexoCell();
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return cell->isContentLoadFinished(); }, 20));
  const auto view = cell->webContentView();
  for (const std::string& url : {away, std::string("kx://cmd=browserPic#_#src=x"), MarkupPage::baseURL()}) {
    SCOPED_TRACE(url);
    // Calls the bubble's navigation decision directly as a clicked link would; false means the web
    // view must not load the request.
    EXPECT_FALSE(view->webView(*view->webView(), NSURLRequest::requestWithURL(url), UIWebViewNavigationType::LinkClicked));
  }
  // Value(away).dump() gives a JSON-quoted string, which is also a valid JavaScript string literal
  // for the assignment.
  evaluate("window.location.href = " + Value(away).dump());
  // Expects the wait to time out: 2 seconds pass without a single request reaching /away.
  EXPECT_FALSE(RunLoop::main().runUntil([&] { return !server.requestsTo("/away").empty(); }, 2));
  // The page still shows the original answer text, so the script-driven navigation replaced
  // nothing.
  EXPECT_NE(evaluate("document.getElementById('answer').textContent").find("答"), std::string::npos);
}

TEST_F(WebBubble, APictureGoesUnderThePageAndTheBubbleTakesTheTouches) {
  show({row(Discuss::kAnswerType, bank, "看图", "http://img.example/p/1.jpg")});
  const auto cell = adapter->leftWebFlexoCell();
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return cell->isContentLoadFinished(); }, 20));
  const auto view = cell->webContentView();
  const CGRect page = view->webView()->frame();
  const CGRect picture = view->viewImage->frame();
  // With a photo, the picture starts at x 24, 10 points below the page, and the date moves 10
  // points below the picture.
  EXPECT_EQ(picture.origin, CGPointMake(24, 15 + page.size.height + 10));
  EXPECT_DOUBLE_EQ(view->labelDate->frame().origin.y, CGRectGetMaxY(picture) + 10);
  // The bubble is at least 50 wide, otherwise the page's width plus 42; for example, a 200-point
  // page gives a 242-point bubble.
  EXPECT_DOUBLE_EQ(view->viewBubble->frame().size.width, std::max(50.0, page.size.width + 42))
      << "with a picture the page's width counts";

  // The page's report is refused, and so is any other page.
  auto& web = *view->webView();
  // The page's own "objc:" report and a local file URL are both refused when asked again after
  // loading.
  EXPECT_FALSE(view->webView(web, NSURLRequest::requestWithURL("objc:loaded"), UIWebViewNavigationType::Other));
  EXPECT_FALSE(view->webView(web, NSURLRequest::requestWithURL("file:///x.html"), UIWebViewNavigationType::Other));
  // The view is still exactly the cell's height minus 10, so a late report caused no second
  // layout.
  EXPECT_DOUBLE_EQ(view->height(), cell->height() - 10) << "a late report lays nothing out again";

  // The test adds the bubble's origin (60, 20) to the page's and picture's frames to get points in
  // the view's coordinates, then steps 5 points inside each.
  for (const CGPoint point : {CGPointMake(page.origin.x + 60 + 5, page.origin.y + 20 + 5),  // the page
                              CGPointMake(20, 30),                                          // the head
                              CGPointMake(60 + picture.origin.x + 5, 20 + picture.origin.y + 5)}) {
    // hitTest returns the content view itself, not the web view or image under the point, so the
    // bubble receives every touch.
    EXPECT_EQ(view->hitTest(point, nullptr), view);
  }
}

}  // namespace
}  // namespace kelvo
