// The web answer row on the real engine: a question-bank answer with a
// blank, a picture and a table is measured once and the row laid out under
// the page; hostile markup shows as text and runs nothing; a second
// configuration changes nothing; every touch on the row is the row's. Also
// the page text itself: blanks opened, server text unable to leave its
// script string.
#include "question/cells/WebAnswerTableViewCell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "kit/text/KXRemixView.h"
#include "kit/text/MarkupPage.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/Praise.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "question/cells/AnswerTableViewCellDelegate.h"
#include "question/cells/WebAnswerTableViewCellDelegate.h"
#include "question/data/ViewingAnswer.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "QuestionOverLoopback.h"
#include "platform/uikit/UIImage.h"
#include "support/GoldenPicture.h"
#include "support/Reply.h"

namespace kelvo {
namespace {
namespace web_answer_table_view_cell_test {

// A one-pixel PNG.
constexpr const char* kDot =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// Stands in for the screen behind the row. Every delegate callback does nothing except the height
// report, which is kept so the tests can count how often the row was measured and compare the
// reported height with the frame.
class Screen : public AnswerTableViewCellDelegate, public WebAnswerTableViewCellDelegate {
 public:
  void answerTableViewCellAnswerWillBeAdopted(AnswerTableViewCell&, const std::shared_ptr<UserAnswer>&) override {}
  void answerTableViewCellAnswerWillBePraised(AnswerTableViewCell&, const std::shared_ptr<UserAnswer>&) override {}
  void answerTableViewCellAnswerWillBeComment(AnswerTableViewCell&, const std::shared_ptr<UserAnswer>&) override {}
  void answerTableViewCell(AnswerTableViewCell&, const std::shared_ptr<UIImage>&, const std::optional<std::string>&,
                           bool) override {}
  void answerTableViewCellDidLongPress(AnswerTableViewCell&) override {}
  void answerTableViewCellNeedReloading(AnswerTableViewCell&) override {}
  void answerTableViewCell(AnswerTableViewCell&, const std::shared_ptr<User>&) override {}
  // Each report is appended, so the size of heights is the number of times the row reported a
  // height; the tests expect exactly one.
  void webAnswerTableViewCell(WebAnswerTableViewCell&, double height) override { heights.push_back(height); }
  std::vector<double> heights;
};

// The part of the page between the bundle's two frames.
std::string markupPart(const std::string& page) {
  // Both frame files come from the main bundle; value() assumes each resource exists and could be
  // read.
  const std::string pre = Files::readText(Bundle::mainBundle()->pathForResource("pre", "html")).value();
  const std::string pro = Files::readText(Bundle::mainBundle()->pathForResource("pro", "html")).value();
  // rfind with position 0 only matches at the start, so this checks that the page begins with the
  // whole pre frame.
  EXPECT_EQ(page.rfind(pre, 0), 0u);
  EXPECT_GE(page.size(), pre.size() + pro.size());
  // Only the front is compared; the back is cut by length alone. A 100-character page with a
  // 40-character pre and a 30-character pro gives substr(40, 30).
  return page.substr(pre.size(), page.size() - pre.size() - pro.size());
}

// Checks the text the page carries as a quoted script string, without loading it into a web view.
TEST(WebAnswerPage, BlanksAreOpenedAndServerTextStaysInsideItsString) {
  struct Row {
    const char* name;
    std::string text, part;
  };
  const std::vector<Row> rows = {
      {"a blank", "x<blank/>y", R"("x\u003cblank\u003e\u003c/blank\u003ey")"},
      {"a fullwidth blank", "x＜ｂｌａｎｋ／＞y", R"("x\u003cblank\u003e\u003c/blank\u003ey")"},
      {"an open blank kept", "<blank></blank>", R"("\u003cblank\u003e\u003c/blank\u003e")"},
      {"the end of the script", "</script><script>alert(1)</script>",
       R"("\u003c/script\u003e\u003cscript\u003ealert(1)\u003c/script\u003e")"},
      {"quotes and entities", "\"a\" & 'b'", R"("\"a\" \u0026 'b'")"},
      {"text unchanged", "一个答案", "\"一个答案\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(markupPart(WebAnswerTableViewCell::pageWithAnswerText(row.text)), row.part);
  }
}

// Each test gets a cell from the nib in a visible key window, with the Screen as its delegate and
// an answerer whose offerSysQA is set.
class WebAnswerRowTest : public testing::QuestionOverLoopback {
 protected:
  WebAnswerRowTest() {
    registerQuestionScreens();
    // The first nib object is taken to be the cell; if it is of another type, the cast yields
    // null.
    const auto objects = loadNibNamed(WebAnswerTableViewCell::kNibName, nullptr);
    cell = std::dynamic_pointer_cast<WebAnswerTableViewCell>(objects.front());
    cell->setDelegate(screen);
    window->makeKeyAndVisible();
    window->addSubview(cell);
    bank = std::make_shared<User>();
    bank->userId = "8";
    bank->offerSysQA = true;
    // The viewer from the loopback fixture is made the one who asked the question.
    question->proposer = me;
  }
  // Detaches and drops the cell and hides the window. It then runs the main loop for up to 2 s
  // until nothing is pending, so work queued by this test's page does not run during the next
  // test.
  ~WebAnswerRowTest() override {
    cell->removeFromSuperview();
    cell.reset();
    window->setHidden(true);
    RunLoop::main().runUntil([] { return RunLoop::main().pendingCountForTesting() == 0; }, 2);
  }
  // A text answer by the bank user on the fixture's question, with a praise count of zero.
  std::shared_ptr<ViewingAnswer> answer(const std::string& text) {
    auto a = std::make_shared<UserAnswer>();
    a->content = UserTalking::talkingWithText(text, std::nullopt);
    a->answerer = bank;
    a->question = question;
    a->praise = Praise::praiseWithCount(0, true);
    return std::make_shared<ViewingAnswer>(a, nullptr);
  }
  // Configures the row and waits for its report.
  void load(const std::shared_ptr<ViewingAnswer>& a) {
    cell->setUserAnswer(a, false, true);
    // An ASSERT here only leaves load itself; the calling test goes on after a failure.
    ASSERT_TRUE(cell->webView()->hasEngine());
    // Waits up to 20 s for the first height report.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !screen->heights.empty(); }, 20));
  }
  // The script's result comes back as text, so counts and booleans are compared as "1" or "true".
  std::string evaluate(const std::string& script) { return cell->webView()->stringByEvaluatingJavaScriptFromString(script); }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<WebAnswerTableViewCell> cell;
  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
  std::shared_ptr<User> bank;
};

TEST_F(WebAnswerRowTest, ABankAnswerIsMeasuredOnceAndTheRowLaidOutUnderThePage) {
  const auto a = answer(std::string("答案：<blank/>等于<img src=\"") + kDot +
                        "\" width=\"40\" height=\"30\"><table><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td>"
                        "</tr></table><br>完");
  cell->setUserAnswer(a, false, true);
  // Before the page has loaded, the row already has a height, and it matches its frame.
  const double loading = cell->height();
  EXPECT_DOUBLE_EQ(loading, cell->frame().size.height);
  // The answer shows in the web view, so the plain label stays hidden.
  EXPECT_TRUE(cell->labelAnswerContent->isHidden());
  ASSERT_TRUE(cell->webView()->hasEngine());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !screen->heights.empty(); }, 20));
  // Runs another 0.3 s, so that a second report would show up in the count.
  RunLoop::main().runUntil([] { return false; }, 0.3);
  ASSERT_EQ(screen->heights.size(), 1u);
  EXPECT_TRUE(cell->isContentLoadFinished());

  // The blank survives as an element, and the table keeps its four cells.
  EXPECT_EQ(evaluate("document.querySelectorAll('#answer blank').length"), "1");
  EXPECT_EQ(evaluate("document.querySelectorAll('#answer td').length"), "4");
  EXPECT_EQ(evaluate("document.querySelectorAll('#answer img').length"), "1");
  // The picture is a data URI, so it has finished loading by the time of the report.
  EXPECT_EQ(evaluate("String(document.querySelector('#answer img').complete)"), "true");
  // The picture is drawn at the size set by its width and height attributes.
  EXPECT_EQ(evaluate("document.querySelector('#answer img').getBoundingClientRect().width + 'x' + "
                     "document.querySelector('#answer img').getBoundingClientRect().height"),
            "40x30");
  const CGRect page = cell->webView()->frame();
  // The web view is exactly as tall as the document, so it never scrolls inside the row.
  EXPECT_DOUBLE_EQ(page.size.height, std::stod(evaluate("document.body.scrollHeight")));
  EXPECT_GT(page.size.height, 30);
  // No voice, no thumbnail: the time 10 under the page, the bar under it.
  EXPECT_DOUBLE_EQ(cell->labelTime->frame().origin.y, CGRectGetMaxY(page) + 10);
  EXPECT_DOUBLE_EQ(cell->frame().size.height, CGRectGetMaxY(cell->labelTime->frame()) + 47);
  EXPECT_DOUBLE_EQ(screen->heights.front(), cell->frame().size.height);
  EXPECT_DOUBLE_EQ(cell->height(), cell->frame().size.height);

  // Configured again, even with another answer: nothing changes.
  const CGRect measured = cell->frame();
  cell->setUserAnswer(answer("别的"), false, true);
  RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(cell->frame(), measured);
  // The row keeps the first answer. Its page still holds the first answer's table, so it was not
  // reloaded.
  EXPECT_EQ(cell->answer(), a);
  EXPECT_EQ(screen->heights.size(), 1u);
  EXPECT_EQ(evaluate("document.querySelectorAll('#answer td').length"), "4");

  // The row as drawn, for whoever wants to look at it.
  if (const char* out = std::getenv("KELVO_ROW_SNAPSHOT")) {
    // Any pending layout is applied before rendering, so the picture matches the checked frames.
    cell->layoutIfNeeded();
    const auto image = UIImage::imageWithCGImage(testing::renderView(cell));
    EXPECT_TRUE(Files::writeAtomically(out, UIImagePNGRepresentation(image)).ok());
  }
}

TEST_F(WebAnswerRowTest, HostileMarkupShowsItsTextAndRunsNothing) {
  // Each piece tries to run script a different way: a closing script tag, an onerror handler on an
  // image from an unreachable local port, an onclick handler, a javascript: iframe, and a kx link.
  load(answer("甲</script><script>window.ran = 1; document.title = 'ran';</script>"
              "<img src=\"http://127.0.0.1:1/x.png\" onerror=\"window.ran = 2\">"
              "<b onclick=\"window.ran = 3\">乙</b><iframe src=\"javascript:parent.ran = 4\"></iframe>"
              "<a href=\"kx://cmd=browserPic\">丙</a>"));
  // ran stays undefined, and the title is unchanged, so none of the pieces ran.
  EXPECT_EQ(evaluate("String(window.ran)"), "undefined");
  EXPECT_NE(evaluate("document.title"), "ran");
  // None of the dangerous elements or attributes remains inside the answer.
  EXPECT_EQ(evaluate("document.querySelectorAll('#answer script, #answer iframe, #answer a, #answer [onerror], "
                     "#answer [onclick]').length"),
            "0");
  // The text of the pieces is still shown.
  const std::string shown = evaluate("document.getElementById('answer').textContent");
  EXPECT_NE(shown.find("甲"), std::string::npos);
  EXPECT_NE(shown.find("乙"), std::string::npos);
  EXPECT_NE(shown.find("丙"), std::string::npos);
  EXPECT_EQ(screen->heights.size(), 1u);
}

TEST_F(WebAnswerRowTest, ThePageStaysTheRowsOwn) {
  server.route("GET", "/away", testing::Reply::text("<html><body>away</body></html>", "text/html"));
  const std::string away = server.url("/away");
  load(answer("答"));
  // A link the page would follow, and a script moving the page elsewhere.
  for (const std::string& url : {away, std::string("kx://cmd=browserPic#_#src=x"), MarkupPage::baseURL()}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(cell->webView(*cell->webView(), NSURLRequest::requestWithURL(url), UIWebViewNavigationType::LinkClicked));
  }
  // dump() turns the address into a quoted JSON string, which is also a valid script string.
  evaluate("window.location.href = " + Value(away).dump());
  // runUntil returns false when its condition never turns true, here meaning no request reached
  // /away within 2 s.
  EXPECT_FALSE(RunLoop::main().runUntil([&] { return !server.requestsTo("/away").empty(); }, 2));
  EXPECT_NE(evaluate("document.getElementById('answer').textContent").find("答"), std::string::npos);
  EXPECT_EQ(screen->heights.size(), 1u);
}

TEST_F(WebAnswerRowTest, EveryTouchOnTheRowIsTheRows) {
  load(answer("答"));
  const CGRect page = cell->webView()->frame();
  // One point inside the page, one in the head of the row, and one among the bar's buttons near
  // the bottom.
  const std::vector<CGPoint> inside = {
      CGPointMake(5 + page.origin.x + 5, page.origin.y + 5),  // the page
      CGPointMake(20, 15),                                     // the head
      CGPointMake(60, cell->frame().size.height - 15),         // the bar's buttons
  };
  for (const CGPoint& point : inside) {
    // Each touch lands on the cell itself, not on the web view or a button inside it.
    EXPECT_EQ(cell->hitTest(point, nullptr), cell);
  }
  // A point 20 below the row's bottom edge hits nothing.
  EXPECT_EQ(cell->hitTest(CGPointMake(10, cell->frame().size.height + 20), nullptr), nullptr);
}

}  // namespace web_answer_table_view_cell_test
}  // namespace
}  // namespace kelvo
