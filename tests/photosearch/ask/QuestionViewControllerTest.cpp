// The ask-a-question screen by typing and taps, with the posting flow against
// the loopback fixture server (site and upload host) on the manual clock.
#include "photosearch/ask/QuestionViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "foundation/util/KXDateUtil.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXLoadingView.h"
#include "photosearch/ask/AskingScreensRegistration.h"
#include "photosearch/ask/RewardPibbetButton.h"
#include "photosearch/search/ExtraSearchViewController.h"
#include "photosearch/search/SearchScreensRegistration.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/QaRegistration.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaUploadsOverLoopback.h"
#include "qa/subject/Subject.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "question/screen/AnswerViewController.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/ShareCenter.h"
#include "support/HeldReply.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

using testing::HeldReply;
using testing::Reply;

// The three site endpoints the screen asks: the reward amounts, the similar-question search and
// the post.
constexpr const char* kAmountsPath = "/mobile/pibBetArr4Question.json";
constexpr const char* kSimilarPath = "/mobile/searchBeforeTiWen.json";
constexpr const char* kPostPath = "/mobile/addWenTi.json";

class AskScreen : public testing::QaUploadsOverLoopback {
 protected:
  // Every screen module the flow can reach is registered before any screen opens; amounts 5, 10
  // and 20 are routed by default, so a screen asking on open gets a reply unless a test holds it.
  void SetUp() override {
    registerShellBase();
    registerKit();
    registerQa();
    registerSearchScreens();
    registerAskingScreens();
    registerCaptureScreens();
    registerQuestionScreens();
    routeAmounts({5, 10, 20});
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  // The alerts close, the screens go with their window, the session the
  // test logged in ends, and what their closing set going ends with the
  // test.
  void TearDown() override {
    // Closed first, while the screens they sit over still exist.
    closeAlerts();
    UIEventSimulator::resetForTesting();
    window->endEditing(true);
    // The window, the navigation and the root go before the base TearDown, so the screens are gone
    // before the session ends.
    window.reset();
    navigation.reset();
    root.reset();
    QaUploadsOverLoopback::TearDown();
    // Runs whatever the screens' closing queued, so none of it lands in the next test.
    testing::settleMainQueue();
  }
  // A shown alert holds itself until closed.
  static void closeAlerts() {
    // At most ten alerts: each time the key alert is closed with its first button and the loop
    // advanced, so one queued behind it can come up; the loop stops at the first turn with no
    // alert.
    for (int i = 0; i < 10; ++i) {
      auto alert = KXAlertViewManager::shareManager()->keyAlertView();
      if (!alert) break;
      alert->dismissWithButtonIndex(0);
      advance();
    }
  }

  static void advance(double seconds = 1) { RunLoop::main().advance(seconds); }
  static Reply amountsReply(const std::vector<int>& amounts) {
    // Code 0 with the amounts in order; an empty vector gives an empty list, which the screen
    // answers with its no-reward alert.
    return Reply::json(envelope(0, {{"pibBetArr4Question", amounts}}));
  }
  void routeAmounts(const std::vector<int>& amounts) { server.route("GET", kAmountsPath, amountsReply(amounts)); }
  // Similar questions: `found` user questions of grade 3, course 2.
  void routeSimilar(int found) {
    Value list = Value::array();
    for (int i = 0; i < found; ++i) {
      // Each result is of grade 3 and course 2, the subject pick() chooses.
      list.push_back({{"qId", "s" + std::to_string(i)}, {"type", 1}, {"content", "相似的题"}, {"qImg", ""},
                      {"submitTime", 1.7e12}, {"submitTimeStr", "刚刚"}, {"userId", "9"}, {"userName", "小红"},
                      {"aNum", 1}, {"course", 2}, {"grade", 3}});
    }
    // totalCount equals `found`, so 0 gives the miss the screen then posts for.
    server.route("GET", kSimilarPath,
                 Reply::json(envelope(0, {{"searchRes", list},
                                          {"pager",
                                           {{"pageIndex", 0}, {"limit", 10}, {"pageCount", 1}, {"offset", 0},
                                            {"totalCount", found}}}})));
  }
  // What the similar-question page lists: the question "s0".
  void routeSimilarPage() {
    // The page asks from its bundle file, so the reply allows any origin.
    Reply similarPage = Reply::json(envelope(0, {{"questions", Value::array({{{"kind", "user"}, {"id", "s0"},
                                                                             {"content", "相似的题"}}})}}));
    // Without this header the page's request from its bundle file would be refused.
    similarPage.headers.emplace_back("Access-Control-Allow-Origin", "*");
    server.route("GET", "/mobile/searchPage.json", similarPage);
  }
  // The code goes into the envelope and the detail into result.resultCode.detail; id q-9 is what
  // the opened question is checked against. Code 0 opens the question directly, 1 shows the detail
  // as a notice first, and 7 shows it as a refusal.
  void routePost(long long code, const std::string& detail = "d") {
    Value body = envelope(code, {{"id", "q-9"}, {"submitTimeString", "刚刚"}});
    body["result"]["resultCode"]["detail"] = detail;
    server.route("POST", kPostPath, Reply::json(body));
  }

  // Pushed without animation, then one second advanced so the screen has appeared and its amounts
  // request has started.
  std::shared_ptr<QuestionViewController> open() {
    auto screen = std::make_shared<QuestionViewController>();
    navigation->pushViewController(screen, false);
    advance();
    return screen;
  }
  void typeQuestion(const std::shared_ptr<QuestionViewController>& screen, const std::string& text) {
    // An ASSERT in a void helper ends only the helper, so the caller goes on even if the paste
    // fails.
    ASSERT_TRUE(UIEventSimulator::pasteText(screen->outlets().textViewQuestion, text));
  }
  void pick(const std::shared_ptr<QuestionViewController>& screen, std::int64_t courseId = 2, std::int64_t gradeId = 3) {
    // Calls the delegate method directly, skipping the picker's taps; the defaults, course 2 of
    // grade 3, match the similar results' subject.
    screen->chooseView(*screen->outlets().chooseView, Subject::subjectWithCourseId(courseId, "数学", gradeId, "初二"));
  }
  // True when some view on screen carries this text.
  static bool shows(const std::string& text) { return UIScreenProbe::findViewWithText(text) != nullptr; }
  // Taps `button` of the alert on top.
  static void answerAlert(const std::string& button) {
    // Taps by the button's title, then advances so the alert's action runs.
    ASSERT_TRUE(UIScreenProbe::tapViewWithText(button));
    advance();
  }
  static bool hasEvent(const std::string& id) {
    // Looks through the events the analytics agent has recorded.
    for (const auto& event : KXUMSAgent::getInstance()->events()) {
      if (event.eventId == id) return true;
    }
    return false;
  }
  static void setAskedToday(std::int64_t count) {
    // ShareCenter is made before its first-share date is read.
    ShareCenter::getInstance();
    auto defaults = UserDefaults::standardUserDefaults();
    // Today is counted in days from that date, so the count written applies to the current day; a
    // count of 4 closes asking while nothing was shared, and 0 leaves it open.
    const std::int64_t today = KXDateUtil::getDaysFromDate(defaults->doubleForKey(ShareCenter::kFirstShareDateKey));
    defaults->setObject(Value{{"Days", today}, {"TodayTimes", count}}, ShareCenter::kShareQuestionsKey);
  }
  // The screen at the top of the navigation stack.
  std::shared_ptr<UIViewController> top() const { return navigation->viewControllers().back(); }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseNavigationViewController> navigation = BaseNavigationViewController::create(root);
};

TEST_F(AskScreen, TakesUpTo1000CharactersWithAFinalNewlineCountingOne) {
  const std::string k999(999, 'a');
  struct Row {
    const char* name;
    std::string text;
    bool accepted;
  };
  // 999 plus one character is 1000 and is kept; plus two is 1001 and is refused; 1000 characters
  // followed by a final newline are refused, the newline counting one; 500 characters, two
  // newlines and 500 more are kept.
  const std::vector<Row> rows = {
      {"1000 characters", k999 + "b", true},
      {"1001 characters", k999 + "bc", false},
      {"1000 characters with newlines inside", std::string(500, 'a') + "\n\n" + std::string(500, 'b'), true},
      {"1000 characters and a final newline", k999 + "b\n", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto screen = open();
    typeQuestion(screen, row.text);
    advance();
    // A refused paste leaves the text different from what was pasted and brings the too-long
    // alert.
    EXPECT_EQ(screen->outlets().textViewQuestion->text() == row.text, row.accepted);
    EXPECT_EQ(shows(QuestionViewController::kTooLongAlert), !row.accepted);
    if (!row.accepted) answerAlert("好吧");
    // Back to the root, so each row starts on a fresh screen.
    navigation->popToRootViewControllerAnimated(false);
    advance();
  }
}

TEST_F(AskScreen, ARewardTapBeforeTheAmountsWaitsThenOpensThePanel) {
  logIn();
  // The amounts reply is held, so the tap comes while the request is still out.
  HeldReply amounts(amountsReply({5, 10, 20}));
  server.route("GET", kAmountsPath, amounts.handler());
  auto screen = open();
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonReward));
  advance();
  // A tap before the amounts arrive shows the loading title; the release then closes it and opens
  // the panel with the three amounts.
  EXPECT_TRUE(shows(QuestionViewController::kLoadingRewardTitle));
  amounts.release();
  ASSERT_TRUE(waitFor([&] { return screen->outlets().pibbetSelectingView->isShowing(); }));
  advance();
  EXPECT_FALSE(shows(QuestionViewController::kLoadingRewardTitle));
  EXPECT_EQ(screen->outlets().pibbetSelectingView->allButtons().size(), 3u);
}

// An ask screen going away leaves the amounts request of the screen that
// came after it running.
TEST_F(AskScreen, AnEarlierScreenLeavingKeepsTheLaterOnesAmountsRequest) {
  // The first screen's amounts are answered and the main queue settled before the second screen's
  // request is held.
  logIn();
  auto first = open();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kAmountsPath).size() == 1; }));
  testing::settleMainQueue();
  HeldReply amounts(amountsReply({5, 10, 20}));
  server.route("GET", kAmountsPath, amounts.handler());
  auto second = open();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kAmountsPath).size() == 2; }));
  // The first screen leaves the stack and the last test reference to it is dropped while the
  // second's request is still held; the release comes after, and the second screen must still get
  // its amounts.
  navigation->setViewControllers({root, second});
  first.reset();
  advance();
  amounts.release();

  ASSERT_TRUE(UIScreenProbe::tapView(second->outlets().buttonReward));
  ASSERT_TRUE(waitFor([&] { return second->outlets().pibbetSelectingView->isShowing(); }));
  EXPECT_EQ(second->outlets().pibbetSelectingView->allButtons().size(), 3u);
}

// An empty list ends the wait without opening the panel and says so; answering the alert asks
// nothing, so the count stays 1, and the next tap asks again, this time getting one amount.
TEST_F(AskScreen, AnEmptyAmountListClosesTheWaitAndSaysSoThenAsksAgain) {
  logIn();
  HeldReply amounts(amountsReply({}));
  server.route("GET", kAmountsPath, amounts.handler());
  auto screen = open();
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonReward));
  advance();
  EXPECT_TRUE(shows(QuestionViewController::kLoadingRewardTitle));
  amounts.release();
  ASSERT_TRUE(waitFor([&] { return shows(QuestionViewController::kNoRewardAlert); }));
  advance();
  EXPECT_FALSE(shows(QuestionViewController::kLoadingRewardTitle));
  EXPECT_FALSE(screen->outlets().pibbetSelectingView->isShowing());
  answerAlert("好的");
  EXPECT_EQ(server.requestsTo(kAmountsPath).size(), 1u);

  routeAmounts({5});
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonReward));
  ASSERT_TRUE(waitFor([&] { return screen->outlets().pibbetSelectingView->isShowing(); }));
  EXPECT_EQ(server.requestsTo(kAmountsPath).size(), 2u);
}

// The balance comes from the logged-in user, set to 5 each row, so of 5, 10 and 20 only the 5 is
// enabled.
TEST_F(AskScreen, AnUnaffordableAmountOffersTheDailyShareOnlyWhenNothingWasSharedToday) {
  struct Row {
    const char* name;
    bool sharedToday;
  };
  for (const Row& row : {Row{"nothing shared today", false}, Row{"shared today", true}}) {
    SCOPED_TRACE(row.name);
    if (!UserCenter::myUserCenter()->isLoggedIn()) logIn();
    UserCenter::myUserCenter()->myUser()->money->pibbetNum = 5;
    if (row.sharedToday) {
      // The shared row sets the other-share date and the other removes it; only the removed date
      // brings the low-balance prompt, which 下次再说 declines.
      UserDefaults::standardUserDefaults()->setObject(Value(1LL << 40), ShareCenter::kOtherShareDateKey);
    } else {
      UserDefaults::standardUserDefaults()->removeObjectForKey(ShareCenter::kOtherShareDateKey);
    }
    auto screen = open();
    ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonReward));
    ASSERT_TRUE(waitFor([&] { return screen->outlets().pibbetSelectingView->isShowing(); }));
    advance();
    const auto& buttons = screen->outlets().pibbetSelectingView->allButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(buttons[0]->isMyEnabled());
    EXPECT_FALSE(buttons[1]->isMyEnabled());
    ASSERT_TRUE(UIScreenProbe::tapView(buttons[1]));
    advance();
    EXPECT_EQ(shows(QuestionViewController::kLowBalancePrompt), !row.sharedToday);
    if (!row.sharedToday) answerAlert("下次再说");
    // The panel is cancelled before popping, so each row opens its own.
    screen->outlets().pibbetSelectingView->cancel();
    advance();
    navigation->popToRootViewControllerAnimated(false);
    advance();
  }
}

// Choosing 10 and confirming writes it on the button as " 悬赏 10" and keeps it as the reward;
// reopening the panel and cancelling clears the earlier choice too, back to " 悬赏" and no reward.
TEST_F(AskScreen, ChosenRewardShowsOnTheButtonAndCancellingClearsIt) {
  logIn();
  auto screen = open();
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonReward));
  ASSERT_TRUE(waitFor([&] { return screen->outlets().pibbetSelectingView->isShowing(); }));
  advance();
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().pibbetSelectingView->allButtons()[1]));
  screen->outlets().pibbetSelectingView->confirm();
  advance();
  EXPECT_EQ(screen->outlets().buttonReward->titleForState(UIControlStateNormal), " 悬赏 10");
  ASSERT_TRUE(screen->rewardMoney());
  EXPECT_EQ(screen->rewardMoney()->pibbetNum, 10);
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonReward));
  advance();
  screen->outlets().pibbetSelectingView->cancel();
  advance();
  EXPECT_EQ(screen->outlets().buttonReward->titleForState(UIControlStateNormal), " 悬赏");
  EXPECT_EQ(screen->rewardMoney(), nullptr);
}

// Grade then course, tapped by their titles: the picker closes and the subject button shows the
// pair.
TEST_F(AskScreen, TheGradeAndSubjectArePickedByTaps) {
  auto screen = open();
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonSelectSubject));
  advance(1);
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("初二"));
  advance(1);
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("数学"));
  advance(1);
  EXPECT_EQ(screen->outlets().chooseView->superview(), nullptr);
  EXPECT_EQ(screen->outlets().buttonSelectSubject->currentTitle(), "初二 数学");
  EXPECT_TRUE(shows("初二 数学"));
}

// Each row stops at a different check, and none reaches the search or the post or leaves a wait
// view.
TEST_F(AskScreen, SendChecksInOrderAndSaysWhatIsMissing) {
  struct Row {
    const char* name;
    std::string text;  // empty: the placeholder stays
    bool photo;
    bool subject;
    bool loggedIn;
    std::int64_t askedToday;  // 4 closes asking while nothing was shared
    std::string shown;        // the alert or prompt, empty for none
    bool pickerOpens;
  };
  const std::vector<Row> rows = {
      {"nothing at all", "", false, true, true, 0, "请输入问题或图片", false},
      {"no subject before no login", "一道很难的题目", false, false, false, 0, "", true},
      {"spaces and newlines, even with a photo", " \n  \n", true, true, true, 0, "你又调皮了, 不要只输入空格和换行哟~",
       false},
      {"not logged in", "一道很难的题目", false, true, false, 0, "提问内容已保存，请先登录再提问哦~", false},
      {"asking closed", "一道很难的题目", false, true, true, 4, QuestionViewController::kAskingClosedPrompt, false},
      {"four characters", "四个字呢", false, true, true, 0, "需要输入至少5个字符哦~", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Logs in or out only when the row needs the other state.
    if (row.loggedIn != UserCenter::myUserCenter()->isLoggedIn()) {
      if (row.loggedIn) {
        logIn();
      } else {
        logOut();
      }
    }
    setAskedToday(row.askedToday);
    auto screen = open();
    if (!row.text.empty()) typeQuestion(screen, row.text);
    if (row.photo) screen->setQuestionImage(cameraPhoto());
    if (row.subject) pick(screen);
    advance(1);
    ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonSubmit));
    advance();
    // A missing subject opens the picker with no alert, even before the login check.
    if (!row.shown.empty()) {
      EXPECT_TRUE(shows(row.shown));
    }
    EXPECT_EQ(screen->outlets().chooseView->superview() != nullptr, row.pickerOpens);
    EXPECT_EQ(screen->loadingView(), nullptr);
    EXPECT_TRUE(server.requestsTo(kSimilarPath).empty());
    EXPECT_TRUE(server.requestsTo(kPostPath).empty());
    // The button that closes each prompt: 下次再说 for asking closed, 取消 for the login prompt, 确定 for
    // the rest.
    if (!row.shown.empty()) {
      answerAlert(row.shown == QuestionViewController::kAskingClosedPrompt ? "下次再说"
                  : row.shown == "提问内容已保存，请先登录再提问哦~"      ? "取消"
                                                                           : "确定");
    }
    if (row.pickerOpens) screen->outlets().chooseView->back();
    advance();
    navigation->popToRootViewControllerAnimated(false);
    advance();
  }
}

// The post is refused with code 7, so its detail comes up as an alert. Presses 0.4 s apart give
// one search, 0.6 s apart two.
TEST_F(AskScreen, PressesWithinHalfASecondSendOnce) {
  logIn();
  routeSimilar(0);
  routePost(7, "稍后再试");
  struct Row {
    const char* name;
    double apart;
    std::size_t searches;
  };
  for (const Row& row : {Row{"0.4 s apart", 0.4, 1}, Row{"0.6 s apart", 0.6, 2}}) {
    SCOPED_TRACE(row.name);
    // Clears the records so each row counts only its own requests.
    server.clearRecords();
    auto screen = open();
    typeQuestion(screen, "两个数的和是多少");
    pick(screen);
    screen->sendQuestion();
    advance(row.apart);
    screen->sendQuestion();
    // A counted second press replaces the first search while that is at
    // work, or asks again when the first ask has already been refused: one
    // post or two, and the wait view ends once the last one is answered.
    ASSERT_TRUE(waitFor([&] {
      return server.requestsTo(kSimilarPath).size() >= row.searches && server.requestsTo(kPostPath).size() >= 1 &&
             shows("稍后再试") && screen->loadingView() == nullptr;
    }));
    advance();
    EXPECT_EQ(server.requestsTo(kSimilarPath).size(), row.searches);
    EXPECT_GE(server.requestsTo(kPostPath).size(), 1u);
    // The post count lies between one and the number of searches.
    EXPECT_LE(server.requestsTo(kPostPath).size(), row.searches);
    EXPECT_EQ(screen->loadingView(), nullptr);
    closeAlerts();
    navigation->popToRootViewControllerAnimated(false);
    advance();
  }
}

// A photo and a subject but no typed text: the photo uploads before the post, event 1402 is
// recorded and 1401 is not, and the new question replaces the ask screen above the root.
TEST_F(AskScreen, APhotoQuestionUploadsThenPostsAndOpensOverTheRoot) {
  logIn();
  routeUpload();
  routePost(0);
  auto screen = open();
  screen->setQuestionImage(cameraPhoto());
  pick(screen);
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonSubmit));
  // The wait view comes with the tap; no turn of the loop has run since, so
  // the upload and the post cannot have ended it yet, however fast they are.
  ASSERT_TRUE(screen->loadingView());
  // Two screens with the ask screen no longer on top: it has been replaced, not covered.
  ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 2 && top() != screen; }));
  advance();
  std::vector<std::string> paths;
  for (const auto& request : server.requests()) {
    // Only the upload and post requests, in the order the server got them.
    if (request.path == kUploadPath || request.path == kPostPath) paths.push_back(request.path);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{kUploadPath, kPostPath}));
  // The untouched placeholder is not the question's text.
  EXPECT_EQ(server.requestsTo(kPostPath)[0].formField("content").value_or(""), "");
  EXPECT_TRUE(hasEvent("1402"));
  EXPECT_FALSE(hasEvent("1401"));
  auto question = std::dynamic_pointer_cast<AnswerViewController>(top());
  ASSERT_TRUE(question);
  EXPECT_TRUE(question->isNewQuestion());
  // q-9 is the id the post reply carries.
  EXPECT_EQ(question->question()->questionId, "q-9");
  EXPECT_EQ(navigation->viewControllers().front(), root);
}

// Code 1 shows its detail while the ask screen is still on top; the question opens only after
// 我知道了, again as the second screen of the stack.
TEST_F(AskScreen, ANoticeReplyIsShownBeforeTheQuestionOpens) {
  logIn();
  routeSimilar(0);
  routePost(1, "已提交，等待审核");
  auto screen = open();
  typeQuestion(screen, "两个数的和是多少");
  pick(screen);
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonSubmit));
  ASSERT_TRUE(waitFor([] { return shows("已提交，等待审核"); }));
  advance();
  EXPECT_EQ(top(), screen);
  EXPECT_TRUE(hasEvent("1401") == false);
  answerAlert("我知道了");
  auto question = std::dynamic_pointer_cast<AnswerViewController>(top());
  ASSERT_TRUE(question);
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(AskScreen, SimilarQuestionsOpenTheirPageAMissOrAFailurePosts) {
  struct Row {
    const char* name;
    std::optional<int> similar;  // nullopt: the search fails
    bool similarPage;
  };
  // Two results open the similar page and post nothing; no results, or a closed connection, post
  // and open the new question.
  const std::vector<Row> rows = {{"a hit", 2, true}, {"a miss", 0, false}, {"a failure", std::nullopt, false}};
  logIn();
  routePost(0);
  // The similar page has its list to show, and no error of its own that
  // could come up over a later row.
  routeSimilarPage();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the records so each row sees exactly one search.
    server.clearRecords();
    if (row.similar) {
      routeSimilar(*row.similar);
    } else {
      // The connection closes with no reply, the failing search.
      server.route("GET", kSimilarPath, Reply::closed());
    }
    auto screen = open();
    typeQuestion(screen, "两个数的和是多少");
    pick(screen);
    ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonSubmit));
    ASSERT_TRUE(waitFor([&] { return top() != screen; }));
    advance();
    const auto search = server.requestsTo(kSimilarPath);
    ASSERT_EQ(search.size(), 1u);
    if (row.similarPage) {
      auto similar = std::dynamic_pointer_cast<ExtraSearchViewController>(top());
      ASSERT_TRUE(similar);
      // The page holds the asked question, with the grade pick() chose.
      EXPECT_EQ(similar->userQuestion()->subject->gradeId, 3);
      EXPECT_EQ(screen->loadingView(), nullptr);
      EXPECT_TRUE(server.requestsTo(kPostPath).empty());
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<AnswerViewController>(top()));
      EXPECT_EQ(server.requestsTo(kPostPath).size(), 1u);
    }
    navigation->popToRootViewControllerAnimated(false);
    advance();
    // The row's screens have left; what they asked for is answered before
    // the next row taps, not in the middle of it.
    EXPECT_TRUE(testing::settleNetwork());
    advance();
  }
}

// One similar result opens the page, which lists s0; opening it posts nothing, and its ask-anyway
// button then posts once and takes s0 off the stack.
TEST_F(AskScreen, ASimilarQuestionsOwnAskAnywayButtonPostsOnceAndOpensTheNewQuestion) {
  logIn();
  routeSimilar(1);
  routePost(0);
  routeSimilarPage();
  auto screen = open();
  typeQuestion(screen, "两个数的和是多少");
  pick(screen);
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonSubmit));
  ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<ExtraSearchViewController>(top()) != nullptr; }));
  auto similar = std::dynamic_pointer_cast<ExtraSearchViewController>(top());
  advance();
  // The user opens the similar question the page lists.
  auto eval = [&](const std::string& script) {
    return similar->pageWebView()->stringByEvaluatingJavaScriptFromString(script);
  };
  // The list comes from the page's own request, so the item is awaited before it is clicked.
  ASSERT_TRUE(waitFor([&] { return eval("document.querySelectorAll('.item').length") == "1"; }));
  eval("document.querySelector('.item').click()");
  ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<AnswerViewController>(top()) != nullptr; }));
  advance();
  auto opened = std::dynamic_pointer_cast<AnswerViewController>(top());
  EXPECT_EQ(opened->question()->questionId, "s0");
  EXPECT_FALSE(opened->isNewQuestion());
  ASSERT_TRUE(opened->buttonAskOther());
  EXPECT_TRUE(server.requestsTo(kPostPath).empty());
  // The question's loading cover lies over the bar until its reply is in.
  ASSERT_TRUE(waitFor([] { return !shows(AnswerViewController::kLoadingText); }));

  // Its own ask-anyway button: it leaves, and the page posts the question.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText(AnswerViewController::kAskOtherTitle));
  ASSERT_TRUE(waitFor([&] {
    auto shown = std::dynamic_pointer_cast<AnswerViewController>(top());
    return shown && shown->isNewQuestion();
  }));
  advance();
  EXPECT_EQ(server.requestsTo(kPostPath).size(), 1u);
  auto posted = std::dynamic_pointer_cast<AnswerViewController>(top());
  EXPECT_EQ(posted->question()->questionId, "q-9");
  const auto& stack = navigation->viewControllers();
  // The similar question's screen is gone from the stack.
  EXPECT_EQ(std::find(stack.begin(), stack.end(), opened), stack.end());
}

// Sending while logged out brings the login prompt and marks the question to send later; after
// logging in and closing the login screen it sends on its own, with one search and one post, and
// the mark cleared.
TEST_F(AskScreen, ALoginThroughTheFlowSendsOnceMore) {
  routeSimilar(0);
  routePost(0);
  auto screen = open();
  typeQuestion(screen, "两个数的和是多少");
  pick(screen);
  ASSERT_TRUE(UIScreenProbe::tapView(screen->outlets().buttonSubmit));
  advance();
  ASSERT_TRUE(shows("提问内容已保存，请先登录再提问哦~"));
  EXPECT_TRUE(screen->needAutoSubmit());
  answerAlert("确定");
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController());
  ASSERT_TRUE(login);
  logIn();
  login->dismissViewControllerAnimated(true);
  ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<AnswerViewController>(top()) != nullptr; }));
  advance();
  EXPECT_EQ(server.requestsTo(kPostPath).size(), 1u);
  EXPECT_FALSE(screen->needAutoSubmit());
  EXPECT_EQ(server.requestsTo(kSimilarPath).size(), 1u);
}

}  // namespace
}  // namespace kelvo
