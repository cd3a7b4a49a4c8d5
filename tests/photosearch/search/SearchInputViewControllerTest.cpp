/*
 * Tests the search input screen inside a window and navigation stack, with the fixture's server
 * answering the hot-tag request. SetUp runs the manual clock and registers the screens. It maps
 * both result-page names to ResultPage and installs a re-search hook that updates such a page in
 * place; TearDown removes the hook. Each test writes the composition switch with
 * compositionSearch() before open(), because the config is read from that file. It then types and
 * taps through search(), steps time with advance(), and reads back stored history by type,
 * analytics events and user defaults.
 */
#include "photosearch/search/SearchInputViewController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "account/config/UnifyConfig.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/app/KXFileManager.h"
#include "kit/KitRegistration.h"
#include "kit/input/PlaceholderTextView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "photosearch/search/SearchHistoryViewCell.h"
#include "photosearch/search/SearchInputCompositionLabelsView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/IFlySpeechUtility.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"
#include "qa/history/SearchHistory.h"
#include "qa/history/SearchHistoryHandler.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "support/CloseAlerts.h"
#include "support/SettleEventStore.h"
#include "support/SpokenAudio.h"

namespace kelvo {
namespace {
namespace search_input_view_controller_test {

using testing::Reply;

// A result page, made by name as the page table makes the live one.
class ResultPage : public BaseViewController {
 public:
  // Stores the content and type given by the page table's initializer; reSearches starts at zero
  // and only the hook installed in SetUp raises it.
  ResultPage(std::string content, std::int64_t type) : content(std::move(content)), type(type) {}
  std::string content;
  std::int64_t type;
  // Counts calls to the re-search hook, so a test can tell a page that was reused (1) from one
  // that was built fresh (0).
  int reSearches = 0;
};

// History, user defaults and analytics events persist across the open() calls of one test, so each
// test builds on what its earlier searches stored.
class SearchInputTest : public testing::SiteOverLoopback {
 protected:
  void SetUp() override {
    // With the manual clock, time moves only through advance(), so delays such as the two-second
    // search event can be stepped across exactly.
    installManualClock();
    registerKit();
    UnifyConfig::registerClass();
    SearchInputViewController::registerClass();
    // Whether the page table picks the cached or the live page, the test's
    // page stands in for it.
    for (const char* name : {"WebSearchViewController", "WebSearchWithoutCacheViewController"}) {
      // The initializer takes the search content and type in the order the ResultPage constructor
      // expects.
      ScreenTable::define<ResultPage, BaseViewController>(name).initializer(
          "initWithSearchContent:type:",
          [](std::string content, std::int64_t type) { return std::make_shared<ResultPage>(content, type); });
    }
    // The hook lets the input screen reuse a result page below it: the text and type are copied
    // onto the page and the call is counted.
    SearchInputViewController::setResultPageResearch(
        [](const std::shared_ptr<UIViewController>& page, const std::string& text, std::int64_t type) {
          auto result = std::dynamic_pointer_cast<ResultPage>(page);
          // Any page that is not a ResultPage is refused with false and left untouched.
          if (!result) return false;
          result->content = text;
          result->type = type;
          ++result->reSearches;
          return true;
        });
    IFlySpeechUtility::createUtility("appid=test,timeout=20000");
    UserDefaults::standardUserDefaults()->setBool(true, "kHasShownSpeechRecognizerGuide");
    // Three tags are served, so in the topic strip the fourth label button stays hidden; code 0 in
    // the envelope marks the reply as successful.
    server.route("GET", "/mobile/zwSearchHotTags.json",
                 Reply::json(envelope(0, {{"hotTags", {"春天", "我的妈妈", "一件难忘的事"}}})));
  }
  // The screens close with the test, the keyboard goes down, and the search
  // events counted two seconds after a search are logged before it ends.
  void TearDown() override {
    // The hook is static, so it is cleared here to keep this fixture's lambda out of later tests.
    SearchInputViewController::setResultPageResearch(nullptr);
    UIEventSimulator::resetForTesting();
    testing::closeOpenAlerts();
    if (window_) window_->endEditing(true);
    window_.reset();
    navigation_.reset();
    testing::settleEventStore(3);
  }

  // Writes the config the screen reads, with switchConfig.isSearchCompositionOn set to the flag;
  // for on=true the text ends in {"isSearchCompositionOn": true}}}}, closing the four objects
  // opened before it. It must run before open() for the screen to see the value.
  static void compositionSearch(bool on) {
    const std::string text = std::string(R"({"result": {"resultCode": {"code": 0}, "value": {"switchConfig": )") +
                              R"({"isSearchCompositionOn": )" + (on ? "true" : "false") + "}}}}";
    // An ASSERT in this void helper ends only the helper; the failure is still recorded for the
    // test.
    ASSERT_TRUE(Files::writeAtomically(KXFileManager::documentsDirectoryPath() + "/UnifyConfig.json", text).ok());
  }

  // The input screen over a home screen (and `below`, when given).
  std::shared_ptr<SearchInputViewController> open(std::shared_ptr<UIViewController> below = nullptr) {
    // Each call replaces the previous navigation and window, which drops the earlier input screen;
    // only stored data carries over.
    navigation_ = std::make_shared<BaseNavigationViewController>();
    navigation_->initWithRootViewController(std::make_shared<BaseViewController>());
    window_ = UIWindow::create();
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    // With `below` the stack reads root, below, input screen, which is how a test puts a result
    // page under the input screen.
    if (below) navigation_->pushViewController(below, false);
    // The screen is built by its registered name through the page table, not constructed directly.
    auto screen = std::dynamic_pointer_cast<SearchInputViewController>(ScreenTable::create(SearchInputViewController::kName));
    navigation_->pushViewController(screen, false);
    // Half a second on the run loop lets the push, the layout and the hot-tag request run.
    advance(0.5);
    return screen;
  }

  // Moves the manual clock, then runs whatever work became due, so timers and queued blocks have
  // run when it returns.
  static void advance(double seconds) {
    RunLoop::main().advance(seconds);
    RunLoop::main().drain();
  }

  // The tap must land on the search button; otherwise the test fails here instead of at a later
  // history check.
  void search(const std::shared_ptr<SearchInputViewController>& screen, const std::string& text) {
    screen->textView()->setText(text);
    ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSearch()));
  }

  // Reads the stored history of one search type, newest first: type 0 before the composition
  // switch is tapped, 1 after it.
  static std::vector<std::string> history(std::int64_t type) {
    std::vector<std::string> texts;
    for (const auto& h : SearchHistoryHandler().getSearchHistorysWithType(type)) texts.push_back(h->content);
    return texts;
  }

  // Each event becomes "id/label", so whole lists compare with EXPECT_EQ.
  static std::vector<std::string> events() {
    std::vector<std::string> ids;
    for (const auto& e : KXUMSAgent::getInstance()->events()) ids.push_back(e.eventId + "/" + e.label);
    return ids;
  }
  // Real-time events are kept in their own list, apart from the stored events above.
  static std::vector<std::string> realTimeEvents() {
    std::vector<std::string> ids;
    for (const auto& e : KXUMSAgent::getInstance()->realTimeEvents()) ids.push_back(e.eventId + "/" + e.label);
    return ids;
  }

  // Held here so the screen stays on screen until TearDown resets it.
  std::shared_ptr<BaseNavigationViewController> navigation_;
  std::shared_ptr<UIWindow> window_;
};

TEST_F(SearchInputTest, HistoriesOfTheTwoTypesAreApartKeepFiveAndMoveARepeatToTheFront) {
  compositionSearch(true);
  EXPECT_TRUE(open()->tableViewSearchHistory()->isHidden());
  // Each of the six searches runs on a freshly opened screen.
  for (const char* text : {"一", "二", "三", "四", "五", "六"}) search(open(), text);
  // Five entries are kept: the sixth search pushes out the oldest, "一".
  EXPECT_EQ(history(0), (std::vector<std::string>{"六", "五", "四", "三", "二"}));
  // A repeat is not stored twice; it moves to the front and the count stays five.
  search(open(), "三");
  EXPECT_EQ(history(0), (std::vector<std::string>{"三", "六", "五", "四", "二"}));
  auto screen = open();
  EXPECT_FALSE(screen->tableViewSearchHistory()->isHidden());
  EXPECT_EQ(screen->tableViewSearchHistory()->numberOfRowsInSection(0), 5);

  UIEventSimulator::tapView(screen->buttonSwitchSearchComposition());
  EXPECT_EQ(screen->searchType(), 1);
  // Type 1 has no history yet, so the table hides as soon as the type changes.
  EXPECT_TRUE(screen->tableViewSearchHistory()->isHidden());
  search(screen, "春游");
  EXPECT_EQ(history(1), std::vector<std::string>{"春游"});
  EXPECT_EQ(history(0).size(), 5u);

  // The reopened screen starts in type 1, the type stored under LastSearchInputSearchType (checked
  // at the end).
  screen = open();
  EXPECT_EQ(screen->searchType(), 1);
  EXPECT_FALSE(screen->tableViewSearchHistory()->isHidden());
  // Clearing removes only the current type's entries; type 0 keeps its five.
  UIEventSimulator::tapView(screen->buttonClearHistory());
  EXPECT_TRUE(history(1).empty());
  EXPECT_TRUE(screen->tableViewSearchHistory()->isHidden());
  EXPECT_EQ(history(0).size(), 5u);
  EXPECT_EQ(UserDefaults::standardUserDefaults()->integerForKey("LastSearchInputSearchType"), 1);
}

// Each search of a run is listed, the newest first, and every row lies in
// view below the input area; with composition search off the table has no
// header, which is where its first row could slide under the input area.
TEST_F(SearchInputTest, EachSearchIsListedWhollyInViewNewestFirst) {
  // With the switch off the table is built without a header, the case this test covers.
  compositionSearch(false);
  search(open(), "勾股定理");
  search(open(), "光合作用");
  auto screen = open();
  auto& table = *screen->tableViewSearchHistory();
  ASSERT_FALSE(table.isHidden());
  ASSERT_EQ(table.tableHeaderView(), nullptr);
  ASSERT_EQ(table.numberOfRowsInSection(0), 2);
  std::vector<std::string> shown;
  for (std::int64_t row = 0; row < 2; ++row) {
    auto cell = std::dynamic_pointer_cast<SearchHistoryViewCell>(
        table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    ASSERT_TRUE(cell);
    shown.push_back(cell->labelSearchHistory()->text());
    // What a finger finds at the row's middle is the row itself.
    auto hit = window_->hitTest(UIScreenProbe::screenCenterOf(cell->contentView()), nullptr);
    bool inRow = false;
    // Walks up from the hit view; the row counts as reached if the cell is the hit view or any of
    // its ancestors.
    for (auto v = hit; v; v = v->superview()) inRow = inRow || v == cell;
    EXPECT_TRUE(inRow) << shown.back() << " lies under another view";
  }
  // "光合作用" was searched second, so it is listed first.
  EXPECT_EQ(shown, (std::vector<std::string>{"光合作用", "勾股定理"}));
}

TEST_F(SearchInputTest, TheTopicStripShowsOnlyForCompositionsWithTopics) {
  compositionSearch(true);
  auto screen = open();
  // Waits for the hot tags from the route in SetUp to fill the labels.
  ASSERT_TRUE(waitFor([&] { return !screen->arrayCompositionLabels().empty(); }));
  auto strip = screen->compositionLabelsView();
  // In search-all mode the strip's top constraint is -110; switching to compositions sets it to 0
  // and switching back restores -110.
  EXPECT_EQ(screen->constraintLabelsTopToInputViewBottom()->constant(), -110);
  EXPECT_EQ(strip->labelButtons()[1]->currentTitle(), "我的妈妈");
  EXPECT_TRUE(strip->labelButtons()[3]->isHidden());
  EXPECT_FALSE(screen->viewSwitchSearchType()->isHidden());
  EXPECT_TRUE(screen->mathSearchTitleView()->isHidden());
  EXPECT_EQ(screen->textView()->placeholder(), "可以搜索题目或者作文，遇到无法输入的公式可以跳过哦~");

  UIEventSimulator::tapView(screen->buttonSwitchSearchComposition());
  EXPECT_EQ(screen->constraintLabelsTopToInputViewBottom()->constant(), 0);
  // Only the switch for the type not in use is enabled.
  EXPECT_TRUE(screen->buttonSwitchSearchAll()->isEnabled());
  EXPECT_FALSE(screen->buttonSwitchSearchComposition()->isEnabled());
  // Tapping a topic searches its title at once, so it lands in the composition history.
  UIEventSimulator::tapView(strip->labelButtons()[2]);
  EXPECT_EQ(history(1), std::vector<std::string>{"一件难忘的事"});

  UIEventSimulator::tapView(screen->buttonSwitchSearchAll());
  EXPECT_EQ(screen->constraintLabelsTopToInputViewBottom()->constant(), -110);
}

TEST_F(SearchInputTest, WithCompositionSearchOffThereIsNoSwitchButTheStoredTypeStillApplies) {
  compositionSearch(false);
  UserDefaults::standardUserDefaults()->setInteger(1, "LastSearchInputSearchType");
  auto screen = open();
  // The switch view is hidden, yet the type stored in defaults is still used (checked below).
  EXPECT_TRUE(screen->viewSwitchSearchType()->isHidden());
  EXPECT_EQ(screen->textView()->placeholder(), "请输入题目的文字，遇到无法输入的公式或者符号可以跳过哦~");
  EXPECT_EQ(screen->tableViewSearchHistory()->tableHeaderView(), nullptr);
  // The header's height goes with the header: the table stays under the
  // input area rather than sliding its first row beneath it.
  EXPECT_EQ(screen->tableViewTopConstraint()->constant(), 0);
  EXPECT_EQ(screen->searchType(), 1);
}

TEST_F(SearchInputTest, InputArgumentsGiveTheTextAndTheStoredType) {
  compositionSearch(true);
  // The screen is the navigation root here, with no home screen, so its input arguments are set
  // before it loads.
  navigation_ = std::make_shared<BaseNavigationViewController>();
  auto screen = std::dynamic_pointer_cast<SearchInputViewController>(ScreenTable::create(SearchInputViewController::kName));
  screen->setInputArguments({{"key_search_content", "三角形面积"}, {"key_search_type", 1}});
  navigation_->initWithRootViewController(screen);
  window_ = UIWindow::create();
  window_->setRootViewController(navigation_);
  window_->makeKeyAndVisible();
  advance(0.5);
  EXPECT_EQ(screen->textView()->text(), "三角形面积");
  EXPECT_EQ(screen->searchType(), 1);
  // A type given as an argument is also written to defaults, as a tap on the switch would be.
  EXPECT_EQ(UserDefaults::standardUserDefaults()->integerForKey("LastSearchInputSearchType"), 1);
  EXPECT_TRUE(screen->textView()->isFirstResponder());
}

TEST_F(SearchInputTest, OnlyBlanksAndLineFeedsAreRefusedWithTheAlert) {
  compositionSearch(true);
  auto screen = open();
  // Only spaces and line feeds: the search is refused before anything is stored.
  search(screen, "  \n \n");
  auto alert = KXAlertViewManager::shareManager()->keyAlertView();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleLabel()->text(), "你又调皮了, 不要只输入空格和换行哟~");
  EXPECT_EQ(alert->buttonsAry().at(0)->currentTitle(), "确定");
  EXPECT_TRUE(history(0).empty());
  // The refused search pushes nothing; the input screen stays on top.
  EXPECT_EQ(navigation_->topViewController(), screen);
}

TEST_F(SearchInputTest, ASearchIsCountedAtOnceWhenLoggedOutAndByTypeTwoSecondsLater) {
  struct Row {
    const char* name;
    bool loggedIn;
    std::int64_t type;
    std::vector<std::string> realTime;
    std::string later;
  };
  // Logged out with questions: 4901 is sent at once and 1403 follows two seconds later. Logged in
  // with compositions: nothing at once and 1414 later.
  const Row rows[] = {
      {"logged out, questions", false, 0, {"4901/4901"}, "1403/1403"},
      {"logged in, compositions", true, 1, {}, "1414/1414"},
  };
  compositionSearch(true);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UserCenter::myUserCenter()->setMyUserForTesting(row.loggedIn ? std::make_shared<User>() : nullptr);
    UserDefaults::standardUserDefaults()->setInteger(row.type, "LastSearchInputSearchType");
    auto screen = open();
    const auto before = events();
    KXUMSAgent::getInstance();
    // Only real-time events raised after this point are compared, since earlier rows and opens may
    // have raised some.
    const std::size_t realTimeBefore = realTimeEvents().size();
    search(screen, "勾股定理");
    const auto realTime = realTimeEvents();
    EXPECT_EQ(std::vector<std::string>(realTime.begin() + realTimeBefore, realTime.end()), row.realTime);
    // A real-time event that cannot be sent here (no statistics client) is
    // stored at once.
    auto stored = before;
    stored.insert(stored.end(), row.realTime.begin(), row.realTime.end());
    // At 1.9 s no delayed event has fired; 0.2 s more reaches 2.1 s, past the two-second delay,
    // and exactly one event is added.
    advance(1.9);
    EXPECT_EQ(events(), stored);
    advance(0.2);
    ASSERT_EQ(events().size(), stored.size() + 1);
    EXPECT_EQ(events().back(), row.later);
  }
}

TEST_F(SearchInputTest, CancelStoresTheTextAndASearchDoesNot) {
  compositionSearch(true);
  UserDefaults::standardUserDefaults()->setString("上次的题", "LastSearchInputSearchText");
  // A bare controller that is never shown reads the stored text into stringToSearch.
  auto screen = std::make_shared<SearchInputViewController>();
  screen->readLastSearchText();
  EXPECT_EQ(screen->stringToSearch(), "上次的题");

  auto opened = open();
  search(opened, "新的题");
  // A search leaves the stored text as it was.
  EXPECT_EQ(UserDefaults::standardUserDefaults()->stringForKey("LastSearchInputSearchText"), "上次的题");
  auto again = open();
  again->textView()->setText("没搜的题");
  // Cancel stores the unsearched text and pops the input screen, leaving only the root (size 1).
  UIEventSimulator::tapView(again->buttonCancel());
  advance(0.5);
  EXPECT_EQ(UserDefaults::standardUserDefaults()->stringForKey("LastSearchInputSearchText"), "没搜的题");
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(SearchInputTest, AResultPageBelowIsReusedElseANewOneReplacesTheInputScreen) {
  compositionSearch(true);
  auto below = std::make_shared<ResultPage>("旧的题", 0);
  // The stack is root, the old result page, then the input screen.
  auto screen = open(below);
  UIEventSimulator::tapView(screen->buttonSwitchSearchComposition());
  search(screen, "春天来了");
  advance(1);
  // The page below was re-searched once with the new text and type 1, and the input screen was
  // removed above it.
  EXPECT_EQ(below->reSearches, 1);
  EXPECT_EQ(below->content, "春天来了");
  EXPECT_EQ(below->type, 1);
  EXPECT_EQ(navigation_->topViewController(), below);

  auto fresh = open();
  // No result page lies below, so a new ResultPage is built and replaces the input screen: root
  // plus page makes 2.
  search(fresh, "二次函数");
  advance(1);
  ASSERT_EQ(navigation_->viewControllers().size(), 2u);
  auto page = std::dynamic_pointer_cast<ResultPage>(navigation_->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->content, "二次函数");
  EXPECT_EQ(page->type, 1);  // the type stored by the search before
}

TEST_F(SearchInputTest, RowsStaySelectableUnderTheBackgroundTapThatDismissesTheKeyboard) {
  compositionSearch(true);
  // One type 0 entry is saved before the screen opens, so the table has a row at once.
  SearchHistoryHandler().saveSearchHistory(SearchHistory::searchHistoryWithContent("历史的题"), 0);
  auto below = std::make_shared<ResultPage>("", 0);
  auto screen = open(below);
  EXPECT_TRUE(screen->textView()->isFirstResponder());
  auto cell = screen->tableViewSearchHistory()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
  ASSERT_TRUE(cell);
  auto row = std::dynamic_pointer_cast<SearchHistoryViewCell>(cell);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->labelSearchHistory()->text(), "历史的题");
  EXPECT_EQ(row->reuseIdentifier(), "kCellReuseIdentifierSearchHistoryView");
  EXPECT_EQ(cell->frame().size.height, 40);

  // A tap on the row's content searches its text, here reusing the result page below.
  UIEventSimulator::tapView(cell->contentView());
  advance(1);
  EXPECT_EQ(below->content, "历史的题");
  EXPECT_EQ(navigation_->topViewController(), below);

  auto another = open();
  ASSERT_TRUE(another->textView()->isFirstResponder());
  // A tap on empty background at (160, 500) resigns the text view; the row tap above still
  // selected its row.
  UIEventSimulator::tapAtPoint(another->view(), CGPointMake(160, 500));
  EXPECT_FALSE(another->textView()->isFirstResponder());
}

// Five searches fill the history past the keyboard and the microphone that
// stands on it. With the keyboard up the list has room to bring its end,
// 清空搜索历史, above both, where a tap reaches it; a drag on the list folds
// the keyboard and leaves the whole history in sight, also under the topic
// strip, where the list is shorter.
TEST_F(SearchInputTest, FiveEntriesAndTheClearRowCanBeBroughtAboveTheKeyboard) {
  struct Row {
    const char* name;
    bool composition;
    std::int64_t type;
    bool listInSightOverTheKeyboard;  // more of it than the clear row
  };
  // With questions the list shows more above the keyboard than the clear row; under the topic
  // strip it does not, so only the first case checks a tap there.
  const Row rows[] = {{"questions, no header", false, 0, true},
                      {"compositions under the topic strip", true, 1, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    compositionSearch(row.composition);
    UserDefaults::standardUserDefaults()->setInteger(row.type, "LastSearchInputSearchType");
    for (const char* text : {"一", "二", "三", "四", "五"}) {
      SearchHistoryHandler().saveSearchHistory(SearchHistory::searchHistoryWithContent(text), row.type);
    }
    auto screen = open();
    if (row.composition) {
      // In type 1 the strip shows once the hot tags arrive; the constraint at 0 confirms it.
      ASSERT_TRUE(waitFor([&] { return !screen->arrayCompositionLabels().empty(); }));
      advance(0.5);
      ASSERT_EQ(screen->constraintLabelsTopToInputViewBottom()->constant(), 0) << "the strip shows";
    }
    ASSERT_TRUE(screen->textView()->isFirstResponder());
    const auto& table = screen->tableViewSearchHistory();
    const auto& clear = screen->buttonClearHistory();
    ASSERT_EQ(table->numberOfRowsInSection(0), 5);
    // Converts a view's bounds into window coordinates, so frames from different parents compare.
    const auto onScreen = [](const std::shared_ptr<UIView>& v) { return v->convertRectToView(v->bounds(), nullptr); };
    const CGRect mic = onScreen(screen->srWithMicViewController()->view());
    // The microphone's bottom edge sits exactly on the keyboard's top.
    ASSERT_EQ(CGRectGetMaxY(mic), UIKeyboard::shared()->frame().origin.y) << "the microphone stands on the keyboard";
    ASSERT_GT(CGRectGetMaxY(onScreen(clear)), CGRectGetMinY(mic)) << "at rest the end is under the keyboard";

    // Scrolled to the end of its range with the keyboard up.
    table->setContentOffset(CGPointMake(
        0, table->contentSize().height + table->keyboardBottomInset() - table->bounds().size.height));
    // The offset is content height plus the keyboard inset minus the visible height, e.g. 300 +
    // 250 − 500 = 50, the end of the range; there the clear row's bottom meets the microphone's
    // top.
    EXPECT_EQ(CGRectGetMaxY(onScreen(clear)), CGRectGetMinY(mic)) << "the end on the microphone's top";
    if (row.listInSightOverTheKeyboard) {
      const CGRect shownClear = onScreen(clear);
      auto hit = window_->hitTest(CGPointMake(CGRectGetMidX(shownClear), CGRectGetMidY(shownClear)), nullptr);
      EXPECT_TRUE(hit && hit->isDescendantOfView(clear)) << "a finger reaches 清空搜索历史";
    }

    // A person's drag from the part of the list in sight, just above the
    // microphone (under the strip, all there is of it).
    table->setContentOffset(CGPointZero);
    // The drag starts 2 points above the microphone and moves up 100 points, from where the list
    // is still visible.
    const CGFloat from = CGRectGetMinY(mic) - 2;
    UIEventSimulator::drag(window_, CGPointMake(60, from), CGPointMake(60, from - 100));
    // Two seconds let the keyboard's dismissal and the table's relayout finish.
    advance(2);
    EXPECT_FALSE(UIKeyboard::shared()->isVisible()) << "a drag folds the keyboard";
    EXPECT_LE(CGRectGetMaxY(onScreen(clear)), CGRectGetMaxY(onScreen(table)));
    EXPECT_LE(CGRectGetMaxY(onScreen(table)), UIScreen::mainScreen()->bounds().size.height);
    // Beside the microphone, which stands at the bottom now.
    const CGRect shownClear = onScreen(clear);
    // x = 60 is the drag's column; y is the middle of the clear row, now beside the microphone.
    auto tapped = UIEventSimulator::tapAtPoint(window_, CGPointMake(60, CGRectGetMidY(shownClear)));
    ASSERT_TRUE(tapped && tapped->isDescendantOfView(clear));
    // The tap cleared this type's history, which also hides the table.
    EXPECT_TRUE(history(row.type).empty());
    EXPECT_TRUE(table->isHidden());
  }
}

TEST_F(SearchInputTest, EnglishDictatedIntoTheFieldIsSearched) {
  compositionSearch(true);
  // The phrase is synthesized to a WAV file that the recognizer reads in place of a microphone.
  const std::string wav = testing::speakToWav("please help me with my homework", "homework.wav");
  IFlySpeechRecognizer::setMicrophoneFile(wav);
  // The grammar holds only the spoken phrase, so recognition can return nothing but it.
  IFlySpeechRecognizer::setEnglishGrammar(
      "#JSGF V1.0;\ngrammar homework;\npublic <s> = please help me with my homework;\n");
  // Language setting 1 makes the recognizer use "en_us", as checked below.
  UserDefaults::standardUserDefaults()->setInteger(1, "kRecognizeLanguage");
  auto screen = open();
  advance(0.5);
  ASSERT_TRUE(screen->textView()->isFirstResponder());
  UIEventSimulator::tapView(screen->buttonMic());
  advance(0.5);  // the keyboard goes down, the panel comes up and listens
  auto panel = screen->srWithMicViewController()->speechRecognizerViewController();
  ASSERT_TRUE(panel->isShowing());
  // Opening the microphone logs event 4201 and nothing else.
  EXPECT_EQ(events(), std::vector<std::string>{"4201/4201"});
  EXPECT_EQ(panel->speechRecognizer()->parameterForKey("language"), "en_us");
  // Runs past the length of the recording plus 9.2 s, then polls for up to 30 s more for the text
  // to arrive.
  advance(testing::wavSeconds(wav) + 9.2);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !screen->textView()->text().empty(); }, 30));
  EXPECT_EQ(screen->textView()->text(), "please help me with my homework");
  advance(0.5);
  EXPECT_FALSE(panel->isShowing());
  EXPECT_TRUE(screen->textView()->isFirstResponder());

  // No result page is below, so the search pushes a new ResultPage holding the dictated text.
  UIEventSimulator::tapView(screen->buttonSearch());
  advance(1);
  auto page = std::dynamic_pointer_cast<ResultPage>(navigation_->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->content, "please help me with my homework");
}

}  // namespace search_input_view_controller_test
}  // namespace
}  // namespace kelvo
