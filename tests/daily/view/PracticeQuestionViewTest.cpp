// The practice card's pages on the real engine with the bundle's frames:
// option heights and letters, the analysis panel's visible-text test and
// rolling, the card's layout arithmetic, choosing and committing, and pages
// that cannot be taken elsewhere.
#include "daily/view/PracticeQuestionView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/text/MarkupPage.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/Practice.h"
#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

constexpr double kLoadSeconds = 30;

std::shared_ptr<Practice> question(std::vector<std::string> options, std::vector<std::int64_t> answers,
                                   std::string analysis = "<p>因为1+1=2</p>", std::int64_t count = 88) {
  auto p = std::make_shared<Practice>();
  p->content = SystemTalking::talkingWithText("1+1=<blank/>");
  p->options = std::make_shared<SystemOption>();
  for (auto& o : options) p->options->contents.push_back(SystemTalking::talkingWithText(o));
  p->answer = std::make_shared<SystemAnswer>();
  for (auto a : answers) p->answer->contents.emplace_back(a);
  p->analysis = std::make_shared<SystemResolving>();
  p->analysis->content = SystemTalking::talkingWithText(analysis);
  p->userCount = count;
  p->practiceType = 1;
  return p;
}

// Records what the card tells, in order.
class CardOwner : public PracticeQuestionViewDelegate {
 public:
  std::vector<std::string> calls;
  int finished = 0;
  int resized = 0;
  void practiceQuestionViewDidLoadFinished(PracticeQuestionView&) override { ++finished; }
  void practiceQuestionViewNeedToNext(PracticeQuestionView&) override { calls.push_back("next"); }
  void practiceQuestionViewDidAnswerCorrect(PracticeQuestionView&) override { calls.push_back("right"); }
  void practiceQuestionViewDidAnswerWrong(PracticeQuestionView&) override { calls.push_back("wrong"); }
  void practiceQuestionViewWillTryToReload(PracticeQuestionView&) override { calls.push_back("retry"); }
  void practiceQuestionViewDidResize(PracticeQuestionView&) override { ++resized; }
};

class OptionOwner : public PracticeOptionViewDelegate {
 public:
  int measured = 0;
  void practiceOptionViewDidLoadFinished(PracticeOptionView&) override { ++measured; }
  void practiceOptionViewDidBeChosen(PracticeOptionView&) override {}
};

template <typename T>
std::shared_ptr<T> load(const char* name) {
  auto objects = loadNibNamed(name, nullptr);
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
}

bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, kLoadSeconds); }

struct PracticeCardTest : ::testing::Test {
  void SetUp() override {
    PracticeQuestionView::registerNib();
    window->makeKeyAndVisible();
  }
  ~PracticeCardTest() override {
    window->setHidden(true);
    window.reset();
    RunLoop::main().runUntil([] { return false; }, 0.3);
    RunLoop::main().drain();
  }
  std::shared_ptr<UIWindow> window = UIWindow::create(CGRectMake(0, 0, 320, 568));
};

TEST_F(PracticeCardTest, OptionsAreAtLeastOneLineHighAndTallOnesGetTheirPageAndMargin) {
  struct Row {
    const char* name;
    std::string markup;
    std::int64_t number;
    std::string letter;
    bool tall;
  };
  const Row rows[] = {
      {"one line", "2", 1, "A", false},
      {"four lines", "第一行<br>第二行<br>第三行<br>第四行", 3, "C", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto owner = std::make_shared<OptionOwner>();
    auto option = load<PracticeOptionView>(PracticeOptionView::kName);
    ASSERT_TRUE(option);
    window->addSubview(option);
    option->setDelegate(owner);
    option->setAnswer(SystemTalking::talkingWithText(row.markup), row.number, false);
    EXPECT_EQ(option->labelOptionName->text(), row.letter);
    ASSERT_TRUE(waitFor([&] { return owner->measured == 1; }));
    const CGFloat page = option->webViewAnswer->frame().size.height;
    EXPECT_GT(page, 1);
    if (row.tall) {
      EXPECT_GT(page + 20, 42);
      EXPECT_EQ(option->height(), page + 20);
    } else {
      EXPECT_EQ(option->height(), 42);
    }
    EXPECT_TRUE(option->labelLoading->isHidden());
    option->removeFromSuperview();
  }
}

TEST_F(PracticeCardTest, OptionPagesRefuseEveryAddressButTheirOwn) {
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  server.route("GET", "/away", testing::Reply::text("<html><body>away</body></html>", "text/html"));
  const std::string away = server.url("/away");
  auto owner = std::make_shared<OptionOwner>();
  auto option = load<PracticeOptionView>(PracticeOptionView::kName);
  window->addSubview(option);
  option->setDelegate(owner);
  option->setAnswer(SystemTalking::talkingWithText("<a href=\"" + away + "\">点我</a>"), 1, false);
  ASSERT_TRUE(waitFor([&] { return owner->measured == 1; }));
  EXPECT_EQ(option->webViewAnswer->stringByEvaluatingJavaScriptFromString("document.links.length"), "0");
  // A script in the page moving it elsewhere is refused too.
  option->webViewAnswer->stringByEvaluatingJavaScriptFromString("window.location.href='" + away + "'");
  EXPECT_FALSE(RunLoop::main().runUntil([&] { return !server.requestsTo("/away").empty(); }, 3));
}

TEST(MarkupPageGuard, LetsOnlyItsOwnLoadAndTheSignalThrough) {
  MarkupPageGuard guard;
  NSURLRequest own;
  own.URL = MarkupPage::baseURL();
  NSURLRequest away;
  away.URL = "http://example.invalid/";
  NSURLRequest signal;
  signal.URL = "objc:laidout";
  // Nothing was loaded: even the base address is refused.
  EXPECT_EQ(guard.decide(own), MarkupPageGuard::Decision::kRefuse);
  EXPECT_EQ(guard.decide(signal), MarkupPageGuard::Decision::kLaidOut);
  EXPECT_EQ(guard.decide(away), MarkupPageGuard::Decision::kRefuse);
  EXPECT_FALSE(MarkupPage::isLaidOutSignal("objcx:laidout"));
  EXPECT_FALSE(MarkupPage::isLaidOutSignal("objc"));
}

TEST(PracticeAnalysisView, VisibleTextIsWhatIsLeftWithoutTagsAndSpaces) {
  struct Row {
    const char* markup;
    bool visible;
  };
  const Row rows[] = {
      {"<p>&nbsp;</p><br/>", false},
      {"", false},
      {"A<br/>B", true},
      // One tag at each end: each is taken out on its own.
      {"<b>A</b>", true},
      {"<p>答案是A</p>", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.markup);
    EXPECT_EQ(PracticeAnalysisView::hasVisibleText(row.markup), row.visible);
  }
}

TEST_F(PracticeCardTest, AnEmptyAnalysisHidesTheButtonAndShrinksThePanelOnce) {
  auto panel = load<PracticeAnalysisView>(PracticeAnalysisView::kName);
  ASSERT_TRUE(panel);
  window->addSubview(panel);
  const CGFloat start = panel->frame().size.height;
  const CGFloat header = panel->button->frame().size.height;
  panel->setAnalysis(SystemTalking::talkingWithText("<p>&nbsp;</p>"));
  panel->setAnalysis(SystemTalking::talkingWithText("<br/>"));
  EXPECT_TRUE(panel->button->isHidden());
  EXPECT_EQ(panel->frame().size.height, start - header);
  panel->setAnalysis(SystemTalking::talkingWithText("<b>A</b>"));
  EXPECT_FALSE(panel->button->isHidden());
  EXPECT_EQ(panel->frame().size.height, start);
  ASSERT_TRUE(waitFor([&] { return panel->isLoadingFinished(); }));
  EXPECT_TRUE(panel->isRollUp());
  EXPECT_GT(panel->analysisContentHeight(), 1);
  // The user's touch on the button does nothing: it is disabled.
  EXPECT_FALSE(panel->button->isEnabled());
  EXPECT_EQ(panel->rollUp(), 0);
  EXPECT_EQ(panel->rollDown(), panel->analysisContentHeight());
  EXPECT_EQ(panel->rollDown(), 0);
  EXPECT_EQ(panel->rollUp(), panel->analysisContentHeight());
}

TEST_F(PracticeCardTest, TheCardLaysOutItsOptionsAndMovesThemUnderTheMeasuredStem) {
  auto owner = std::make_shared<CardOwner>();
  auto card = load<PracticeQuestionView>(PracticeQuestionView::kName);
  ASSERT_TRUE(card);
  window->addSubview(card);
  card->setDelegate(owner);
  card->setPractice(question({"1", "2", "3", "4"}, {2}));
  EXPECT_EQ(card->labelAd->text(), "88人参与了挑战");
  ASSERT_EQ(card->optionsViews().size(), 4u);
  // Before any page is measured: 4 × 42 + 3 × 10, options 52 apart.
  EXPECT_EQ(card->optionContentView->frame().size.height, 198);
  EXPECT_EQ(card->optionsViews()[3]->frame().origin.y, 156);
  EXPECT_EQ(card->labelLoading->frame().size.height, 30);
  const CGFloat mascot = card->viewKelvito->frame().origin.y;
  ASSERT_TRUE(waitFor([&] { return owner->finished > 0; }));
  const CGFloat stem = card->webViewQuestion->frame().size.height;
  EXPECT_GT(stem, 1);
  // Everything under the stem moved by its height less the loading label's.
  EXPECT_EQ(card->viewKelvito->frame().origin.y, mascot + stem - 30);
  EXPECT_TRUE(card->labelLoading->isHidden());
  EXPECT_EQ(card->button->currentTitle(), "提交");
  const CGRect bottom = card->optionsViews()[3]->frame();
  EXPECT_EQ(card->optionContentView->frame().size.height, bottom.origin.y + bottom.size.height);
  // The next question without a count keeps this one's.
  card->setPractice(question({"x"}, {1}, "", 0));
  EXPECT_EQ(card->labelAd->text(), "88人参与了挑战");
}

TEST_F(PracticeCardTest, ChoicesAreCheckedAgainstTheAnswersOnCommit) {
  struct Row {
    const char* name;
    std::vector<std::int64_t> answers;
    std::vector<int> taps;  // option indexes tapped in order
    std::string outcome;
  };
  const Row rows[] = {
      {"single: B after A leaves B", {2}, {0, 1}, "right"},
      {"single: A", {2}, {0}, "wrong"},
      {"several: A and C", {1, 3}, {0, 2}, "right"},
      {"several: A, B and C", {1, 3}, {0, 1, 2}, "wrong"},
      {"several: A alone", {1, 3}, {0}, "wrong"},
      {"several: A twice is unchosen", {1, 3}, {0, 0, 2}, "wrong"},
      {"nothing chosen", {2}, {}, "wrong"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto owner = std::make_shared<CardOwner>();
    auto card = load<PracticeQuestionView>(PracticeQuestionView::kName);
    card->setDelegate(owner);
    card->setPractice(question({"1", "2", "3", "4"}, row.answers));
    for (int tap : row.taps) card->optionsViews()[tap]->buttonOption->sendActionsForControlEvents(UIControlEventTouchUpInside);
    if (row.name == std::string("single: B after A leaves B")) {
      EXPECT_FALSE(card->optionsViews()[0]->isChosen());
    }
    if (row.name == std::string("several: A twice is unchosen")) {
      EXPECT_FALSE(card->optionsViews()[0]->isChosen());
    }
    card->button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(owner->calls, std::vector<std::string>{row.outcome});
    EXPECT_EQ(card->button->currentTitle(), "下一题");
    EXPECT_EQ(card->viewKelvitoCorrect->isHidden(), row.outcome != "right");
    EXPECT_FALSE(card->viewAnalysis->isHidden());
    card->button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(owner->calls.back(), "next");
    EXPECT_EQ(card->button->currentTitle(), "提交");
  }
}

TEST_F(PracticeCardTest, AFailureOffersRetryAndRetryTurnsTheButtonBack) {
  auto owner = std::make_shared<CardOwner>();
  auto card = load<PracticeQuestionView>(PracticeQuestionView::kName);
  card->setDelegate(owner);
  card->setPractice(question({"1", "2"}, {1}));
  card->setNoQuestion("网络调皮了");
  EXPECT_EQ(card->practice(), nullptr);
  EXPECT_TRUE(card->optionsViews().empty());
  EXPECT_TRUE(card->optionContentView->isHidden());
  EXPECT_EQ(card->button->currentTitle(), "重试");
  card->button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(owner->calls, std::vector<std::string>{"retry"});
  EXPECT_EQ(card->button->currentTitle(), "提交");
}

}  // namespace
}  // namespace kelvo
