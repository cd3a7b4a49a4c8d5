// The thread screen against the loopback server with a 25-floor thread, by
// taps, typing and the manual clock: opening at a floor, paging both ways,
// the author-only view, jumping, replying, deleting and sharing.
#include "community/screen/CommunityDetailViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "messages/model/CommunityMessage.h"
#include "community/screen/CommunityCommentProposeViewController.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "community/view/CommunityNoCommentCell.h"
#include "discussion/screen/TeacherInfoViewController.h"
#include "kit/KitRegistration.h"
#include "kit/control/KXLabel.h"
#include "kit/control/KXTableView.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/refresh/KXRefreshFooterView.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/KeyboardScrollInsets.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/UserTalking.h"
#include "service/CommunityOverLoopback.h"
#include "settings/screen/SettingsScreensRegistration.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/UserShareObject.h"
#include "support/Reply.h"
#include "support/SettleNetwork.h"
#include "user/other/OtherUserViewController.h"

namespace kelvo {
namespace {

using testing::answerAlert;
using testing::floorRecord;
using testing::openAlertTitles;
using testing::RecordedRequest;
using testing::Reply;
using testing::shownToastTexts;
using testing::topicRecord;

// The thread route that answerThread serves; asked() reads back only the requests sent to this
// path, so pages and jumps show up there but replies, uploads and deletions do not.
constexpr const char* kThreadPath = "/mobile/showTopicDetailNew.json";
// The topic id goes into every floor record, the topic record and the article that open() hands
// over; kFloors is the highest floor and is also sent as the thread's floor count, which the jump
// bar takes as its maximum.
constexpr long long kTopic = 9;
constexpr long long kFloors = 25;
// The starter's user id goes on the author floors and the topic record; logging in as it in the
// deletion test makes deletion the first entry of the more sheet.
constexpr const char* kStarter = "301";

// Comment ids are the floor plus 1000, so an id can never be taken for a floor number; for
// example, floor 12 has id 1012, which the reply test expects as cmmId.
long long idOf(long long floor) { return 1000 + floor; }

// The thread's floors as the server keeps them: 1 to 25, those in
// `authorFloors` written by the thread's starter; `gone` floors deleted.
struct ThreadServer {
  // Floors left out of every page; a page whose first floor is gone starts at the next floor still
  // kept.
  std::set<long long> gone;
  // The starter's floors are the only ones a filtered request returns, and the only ones that
  // carry the starter's uInfo.
  std::set<long long> authorFloors{3, 9, 15, 21};
  // Floor -> the floor it quotes.
  std::map<long long, long long> quotes{{14, 2}, {16, 15}};
  // Result code for plain page requests; when it is non-zero, answerThread returns only an
  // envelope with this code and no floors.
  long long code = 0;
  // Used for requests with filter=1, and it takes precedence over jumpCode, so a filtered request
  // of twenty uses this one.
  long long filterCode = 0;
  // Used for requests with limit 20, which is how the screen's jumps ask.
  long long jumpCode = 0;
  // When set, a limit-20 request succeeds but carries no floors, so a jump lands on an empty page.
  bool emptyJump = false;

};

// The fixture starts a window whose root is a navigation stack, routes the thread path to a
// ThreadServer that each test can edit, and provides helpers that open the screen, read back what
// it shows and what it asked, and tap its rows and sheets.
class ThreadScreen : public testing::CommunityOverLoopback {
 protected:
  // The registrations let ScreenTable::create and the user taps resolve screens by name; the two
  // user screens are registered because UsersOpenByKind expects them pushed.
  ThreadScreen() {
    registerShellBase();
    registerKit();
    registerCommunityScreens();
    registerSettingsScreens();
    OtherUserViewController::registerClass();
    TeacherInfoViewController::registerClass();
    window->setRootViewController(navigation);
    // As the app's navigation controller: its bar hidden, the screens draw
    // their own.
    navigation->navigationBar()->setHidden(true);
    window->makeKeyAndVisible();
    // The lambda calls answerThread on every request, so changes a test makes to `thread` after
    // construction still apply to later requests; tests that route this path again replace it.
    server.route("GET", kThreadPath, [this](const RecordedRequest& r) { return answerThread(r); });
    settle();
  }
  // Five seconds on the clock let delayed replies, toasts and timers finish before the network is
  // checked idle; the simulator is reset so touch state does not carry into the next test.
  void TearDown() override {
    settle(5);
    EXPECT_TRUE(testing::settleNetwork());
    UIEventSimulator::resetForTesting();
  }
  // The network is drained before and after the manual clock advances, because replies can start
  // timers and timers can send requests; 0.6 s by default goes past the half-second table reload
  // that the load-more tests wait for.
  static void settle(double seconds = 0.6) {
    testing::settleNetwork();
    RunLoop::main().advance(seconds);
    testing::settleNetwork();
  }

  // Each call builds a new screen and replaces `screen`. A positive floor opens it the way a
  // message does, through a comment at that floor; otherwise it opens from the article. The push
  // is not animated and is settled, so the first page has arrived when this returns.
  std::shared_ptr<CommunityDetailViewController> open(std::int64_t floor = 0, std::int64_t board = 1) {
    screen = std::dynamic_pointer_cast<CommunityDetailViewController>(
        ScreenTable::create(CommunityDetailViewController::kName));
    auto article = std::make_shared<CommunityArticle>();
    article->setArticleID(kTopic);
    article->setBlockID(board);
    opener = article;
    if (floor > 0) {
      auto comment = std::make_shared<CommunityComment>();
      comment->setArticle(article);
      comment->setFloorNumber(floor);
      auto message = std::make_shared<CommunityMessage>();
      message->setCommunityComment(comment);
      screen->setMessage(message);
    } else {
      screen->setArticle(article);
    }
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }
  // Floor numbers in the order commentsToShow gives them, which may differ from comments() in the
  // filtered view.
  std::vector<long long> shownFloors() const {
    std::vector<long long> floors;
    for (const auto& c : screen->commentsToShow()) floors.push_back(c->floorNumber());
    return floors;
  }
  // Inclusive on both ends; from > to gives an empty list.
  static std::vector<long long> range(long long from, long long to) {
    std::vector<long long> r;
    for (long long f = from; f <= to; ++f) r.push_back(f);
    return r;
  }
  // What the thread requests asked, in order: begin floor, limit, filter.
  std::vector<std::string> asked() const {
    std::vector<std::string> out;
    for (const auto& r : server.requestsTo(kThreadPath)) {
      out.push_back(r.queryParam("beginFloor").value_or("") + "/" + r.queryParam("limit").value_or("") +
                    (r.queryParam("filter") == "1" ? "/author" : ""));
    }
    return out;
  }
  UITableView& table() { return *screen->tableView; }
  // Section 0 only: row 0 is the post, then an optional load-earlier row, then one row per floor.
  std::int64_t rows() { return table().numberOfRowsInSection(0); }
  template <typename Cell>
  std::shared_ptr<Cell> cellAt(std::int64_t row) {
    table().scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::Top, false);
    table().layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
  }
  void tapLoadEarlier() {
    // Row 1 holds the load-earlier cell only while earlier floors can still be loaded; the
    // disabled button shows the request is under way until settle() brings the reply.
    auto cell = cellAt<CommunityCommentLoadLeadingCell>(1);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(UIEventSimulator::tapView(cell->button));
    EXPECT_FALSE(cell->button->isEnabled()) << "loading";
    settle();
  }
  // Only direct subviews of the screen's view are searched, and the first sheet with the tag wins;
  // null if none is shown.
  std::shared_ptr<KXActionSheet> sheet(std::int64_t tag) const {
    for (const auto& view : screen->view()->subviews()) {
      auto found = std::dynamic_pointer_cast<KXActionSheet>(view);
      if (found && found->tag() == tag) return found;
    }
    return nullptr;
  }
  // The sheet's buttons are tagged with their index; the tap goes through UIScreenProbe, then
  // settles, and the test fails if no button has that tag.
  void tapSheet(std::int64_t tag, std::int64_t index) {
    auto shown = sheet(tag);
    ASSERT_TRUE(shown);
    for (const auto& view : shown->contentView()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(view);
      if (button && button->tag() == index) {
        ASSERT_TRUE(UIScreenProbe::tapView(button));
        settle();
        return;
      }
    }
    FAIL() << "no button " << index;
  }
  void openMore() {
    // The more button is hidden after a failed first load, so this precondition catches taps on a
    // screen that never loaded.
    ASSERT_FALSE(screen->buttomMore->isHidden());
    ASSERT_TRUE(UIEventSimulator::tapView(screen->buttomMore));
    settle();
  }
  // Every recorded event id, in order; tests that check events made during a later step take a
  // baseline count first.
  static std::vector<std::string> eventIds() {
    std::vector<std::string> ids;
    for (const auto& e : KXUMSAgent::getInstance()->events()) ids.push_back(e.eventId);
    return ids;
  }

  // The thread server's answer to a request of the thread path.
  Reply answerThread(const RecordedRequest& request) const {
    const ThreadServer& t = thread;
    const long long begin = ValueConversion::integerFromText(request.queryParam("beginFloor").value_or("0"));
    const long long limit = ValueConversion::integerFromText(request.queryParam("limit").value_or("0"));
    const bool filter = request.queryParam("filter") == "1";
    const bool topic = request.queryParam("getTopic") == "1";
    // Filtered requests come first, then jumps (limit 20), then everything else; only the chosen
    // code decides success.
    const long long failing = filter ? t.filterCode : limit == 20 ? t.jumpCode : t.code;
    if (failing != 0) return Reply::json(envelope(failing));
    Value floors = Value::array();
    if (!(t.emptyJump && limit == 20)) {
      // The loop stops once `limit` floors are collected or after floor 25, so a begin past 25
      // gives an empty list (open(30)), and 15/10 gives 15 to 24.
      for (long long f = begin; f <= kFloors && static_cast<long long>(floors.size()) < limit; ++f) {
        // Gone floors, and in a filtered request the starter's floors that are not in
        // authorFloors, do not count toward the limit.
        if (t.gone.count(f) || (filter && !t.authorFloors.count(f))) continue;
        Value record = floorRecord(idOf(f), kTopic, f);
        if (t.authorFloors.count(f)) record["uInfo"] = {{"uId", kStarter}, {"uName", "小红"}};
        // A quoting floor names both the quoted floor and its id, which is what the quotation card
        // fetches when that floor is not loaded.
        if (auto q = t.quotes.find(f); q != t.quotes.end()) {
          record["quotedFloorNum"] = q->second;
          record["quotedCmmId"] = idOf(q->second);
        }
        floors.push_back(record);
      }
    }
    Value value{{"comments", floors}, {"zuidayouxiaoloucengshu", kFloors}};
    if (topic) {
      // The topic content is checked in the first test to show the reply fills in the opener's own
      // article object.
      Value record = topicRecord(kTopic, kStarter);
      record["content"] = "这道题怎么做";
      record["imgUrl"] = "";
      value["topic"] = record;
    }
    return Reply::json(envelope(0, value));
  }

  // Read by answerThread at each request, so a test may change it between steps.
  ThreadServer thread;
  std::shared_ptr<UIWindow> window = UIWindow::create();
  // The screen pops back to root when it closes, and the tests check this.
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<UINavigationController> navigation = UINavigationController::create(root);
  // The most recently opened screen; every helper reads this one.
  std::shared_ptr<CommunityDetailViewController> screen;
  // The article passed to the latest open(), kept to check that the screen fills it in place and
  // posts it on deletion.
  std::shared_ptr<CommunityArticle> opener;
};

// Opening at the start asks floor 1 with limit 10 and the topic; with nothing earlier there is no
// load-earlier row, so rows are 1 + 10.
TEST_F(ThreadScreen, OpenedAtTheStartShowsThePostAndTenFloors) {
  open();
  EXPECT_EQ(asked(), std::vector<std::string>{"1/10"});
  EXPECT_EQ(server.requestsTo(kThreadPath)[0].queryParam("getTopic"), "1");
  EXPECT_EQ(shownFloors(), range(1, 10));
  EXPECT_EQ(rows(), 11) << "the post and ten floors, no load-earlier row";
  EXPECT_EQ(screen->labelTitle->text(), "小红的帖子");
  EXPECT_EQ(screen->article(), opener) << "filled in place";
  EXPECT_EQ(opener->content(), std::optional<std::string>("这道题怎么做"));
  EXPECT_FALSE(screen->buttomMore->isHidden());
  ASSERT_TRUE(screen->jumpFloorInputView());
  EXPECT_EQ(screen->jumpFloorInputView()->maxFloor(), 25);
  // With no load-earlier row, the first floor is row 1 and the tenth is row 10; the first and last
  // cells take their own backgrounds.
  auto first = cellAt<CommunityCommentCell>(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->backgroundName(), "image_community_comment_background_first");
  auto last = cellAt<CommunityCommentCell>(10);
  EXPECT_EQ(last->backgroundName(), "image_community_comment_background_last");
}

// Rows: 0 is the post, 1 is load-earlier, 2 to 11 are floors 7 to 16. The earlier page 1/10
// returns floors 1 to 10; 7 to 10 overlap and are kept only once, leaving 1 + 16 rows.
TEST_F(ThreadScreen, OpenedAtFloorSevenLoadsTheEarlierFloorsAndTheRowGoes) {
  open(7);
  EXPECT_EQ(asked(), std::vector<std::string>{"7/10"});
  EXPECT_EQ(shownFloors(), range(7, 16));
  EXPECT_EQ(rows(), 12) << "the post, the load-earlier row and ten floors";
  tapLoadEarlier();
  EXPECT_EQ(asked().back(), "1/10");
  EXPECT_EQ(shownFloors(), range(1, 16)) << "floors 7 and later are not taken twice";
  EXPECT_FALSE(screen->hasLoadLeadingRow());
  EXPECT_EQ(rows(), 17);
}

// Floor 25 is the only floor from 25 on. Each tap asks ten floors before the earliest one asked:
// 15 (15 to 24), then 5 (5 to 14), then 1 rather than a floor below 1, after which the row goes.
TEST_F(ThreadScreen, OpenedAtFloorTwentyFiveLoadsEarlierPagesDownToTheFirst) {
  open(25);
  EXPECT_EQ(shownFloors(), std::vector<long long>{25});
  for (int i = 0; i < 3; ++i) tapLoadEarlier();
  EXPECT_EQ(asked(), (std::vector<std::string>{"25/10", "15/10", "5/10", "1/10"}));
  EXPECT_EQ(shownFloors(), range(1, 25));
  EXPECT_FALSE(screen->hasLoadLeadingRow());
}

TEST_F(ThreadScreen, EarlierFloorsWithNoFloorLoadedKeepTheWholePage) {
  // Opened at a floor after the last: the first page is empty.
  open(30);
  EXPECT_TRUE(screen->comments().empty());
  bool done = false;
  // With nothing loaded, the earlier request counts back from the opening floor: 30 - 10 = 20, and
  // all of 20 to 25 are kept, even though the page is short.
  screen->requestDataLeadingMore([&] { done = true; });
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_EQ(asked().back(), "20/10");
  EXPECT_EQ(shownFloors(), range(20, 25));
}

TEST_F(ThreadScreen, TheMessageFloorWhenDeletedToastsAndShowsTheNextOnes) {
  // The page asked from 7 starts at 9, so ten floors run 9 to 18, and the screen toasts because
  // the floor it was opened at is missing.
  thread.gone = {7, 8};
  open(7);
  EXPECT_EQ(shownFloors(), range(9, 18));
  EXPECT_EQ(shownToastTexts(), std::vector<std::string>{"该楼层被管理员删除"});
}

TEST_F(ThreadScreen, LoadingLaterFloorsAddsOnlyNewOnesAndAnEmptyPageToasts) {
  open();
  // The next page starts one past the last floor shown: 11.
  screen->requestDataLoadmore();
  settle();
  EXPECT_EQ(asked().back(), "11/10");
  EXPECT_EQ(shownFloors(), range(1, 20));
  // A page that repeats floors already shown adds nothing twice.
  server.route("GET", kThreadPath, Reply::json(envelope(0, {{"comments", {floorRecord(idOf(19), kTopic, 19),
                                                                          floorRecord(idOf(20), kTopic, 20)}}})));
  screen->requestDataLoadmore();
  settle();
  EXPECT_EQ(shownFloors(), range(1, 20));
  server.route("GET", kThreadPath, Reply::json(envelope(0, {{"comments", Value::array()}})));
  screen->requestDataLoadmore();
  settle();
  EXPECT_EQ(shownToastTexts().back(), "暂时没有更多了");
  EXPECT_EQ(screen->trailingoffset(), 21);
}

TEST_F(ThreadScreen, PullingUpPastTheEndLoadsTheNextPageWhenTheReplyIsHalfASecondOld) {
  open();
  auto& t = table();
  t.layoutIfNeeded();
  // Clamped at 0 so a short list stays at the top instead of scrolling above its content.
  t.setContentOffset(CGPointMake(0, std::max<CGFloat>(0, t.contentSize().height - t.bounds().size.height)));
  // A 300-point upward drag over 0.6 s, starting at the bottom, pulls the footer past the end.
  UIEventSimulator::drag(window, CGPointMake(160, 400), CGPointMake(160, 100), 0.6);
  // The footer starts its load once its slide ends, on the manual clock.
  for (int i = 0; i < 10 && screen->comments().size() < 20; ++i) {
    RunLoop::main().advance(0.1);
    testing::settleNetwork();
  }
  EXPECT_EQ(asked().back(), "11/10");
  ASSERT_EQ(screen->comments().size(), 20u);
  // The data is in but the table still shows the first page until kLoadMoreDelay passes.
  EXPECT_EQ(rows(), 11) << "the table reloads 0.5 s after the reply";
  RunLoop::main().advance(CommunityDetailViewController::kLoadMoreDelay);
  EXPECT_EQ(rows(), 21);
  settle();
  EXPECT_FALSE(screen->refreshManager()->isLoading()) << "the footer has ended";
}

// While typing, the composer stands on the keyboard and the floors end at
// its top: pulled up past their end, they load the later floors down to
// the last, whose row then comes above the composer, all without folding
// the keyboard.
TEST_F(ThreadScreen, WhileTypingEveryFloorComesAboveTheComposer) {
  open();
  auto text = screen->proposeViewController()->proposeTextView();
  // Tapping the composer's text view brings up the keyboard that the rest of this test works
  // against.
  ASSERT_TRUE(UIEventSimulator::tapView(text));
  settle();
  ASSERT_TRUE(UIKeyboard::shared()->isVisible());
  const CGRect composer = KeyboardScrollInsets::onScreen(*screen->proposeViewController()->view());
  EXPECT_EQ(CGRectGetMaxY(composer), CGRectGetMinY(UIKeyboard::shared()->frame())) << "the composer rides";
  const CGRect list = KeyboardScrollInsets::onScreen(table());
  // The table's visible bottom, less its keyboard inset, meets the composer's top, so no floor
  // lies under the composer.
  EXPECT_EQ(CGRectGetMaxY(list) - table().keyboardBottomInset(), CGRectGetMinY(composer));

  const auto scrollToEnd = [&] {
    table().layoutIfNeeded();
    // The furthest offset counts both the content inset and the keyboard inset, clamped at 0 for
    // short content.
    const CGFloat end = table().contentSize().height + table().contentInset().bottom +
                        table().keyboardBottomInset() - table().bounds().size.height;
    table().setContentOffset(CGPointMake(0, std::max<CGFloat>(end, 0)));
    table().layoutIfNeeded();
  };
  // Each pull past the end, on the floors above the composer, brings ten more.
  for (std::size_t loaded : {20u, 25u}) {
    SCOPED_TRACE(loaded);
    scrollToEnd();
    // The drag starts 10 points above the composer so that it lands on the table and not on the
    // composer.
    UIEventSimulator::drag(window, CGPointMake(160, CGRectGetMinY(composer) - 10), CGPointMake(160, 80), 0.6);
    for (int i = 0; i < 10 && screen->comments().size() < loaded; ++i) {
      RunLoop::main().advance(0.1);
      testing::settleNetwork();
    }
    ASSERT_EQ(screen->comments().size(), loaded);
    RunLoop::main().advance(CommunityDetailViewController::kLoadMoreDelay);
    settle();
    EXPECT_TRUE(UIKeyboard::shared()->isVisible());
  }
  scrollToEnd();
  const auto last = NSIndexPath::indexPathForRow(rows() - 1, 0);
  ASSERT_EQ(screen->commentsToShow().back()->floorNumber(), kFloors);
  const CGRect row = table().convertRectToView(table().rectForRowAtIndexPath(last), nullptr);
  // The last floor's row must end at or above the composer and start below the top of the list, so
  // it can be seen.
  EXPECT_LE(CGRectGetMaxY(row), CGRectGetMinY(composer));
  EXPECT_GT(CGRectGetMaxY(row), CGRectGetMinY(list)) << "the last floor is in sight";
  // The keyboard is dismissed here so it does not stay up into TearDown.
  ASSERT_TRUE(text->resignFirstResponder());
}

TEST_F(ThreadScreen, CodeMinusFiveAlertsThenCloses) {
  // The alert title is "d" followed by the failing code, as the other failure tests show; the
  // screen stays until the alert is answered, then pops to root.
  thread.code = -5;
  open();
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{"d-5"});
  EXPECT_FALSE(screen->buttonRetry->isHidden());
  EXPECT_EQ(navigation->topViewController(), screen);
  ASSERT_TRUE(answerAlert(0));
  settle();
  EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(ThreadScreen, AScreenThatGoesStopsOnlyItsOwnRequests) {
  auto first = open();
  // Both screens have loaded their first page by now, so two requests are recorded, and after each
  // loads more there are four.
  auto second = open();
  ASSERT_NE(first, second);
  // Both ask for later floors; the reply is held back while the first goes.
  server.route("GET", kThreadPath, [this](const RecordedRequest& r) {
    Reply reply = answerThread(r);
    // The 0.3 s delay keeps both replies in flight while the first screen is removed.
    reply.delaySeconds = 0.3;
    return reply;
  });
  first->requestDataLoadmore();
  second->requestDataLoadmore();
  // Both requests reach the server before the first screen goes: its own is
  // then one under way, not one that never left.
  ASSERT_TRUE(waitFor([&] { return asked().size() == 4; }));
  // Removing the first screen from the stack and dropping the local and fixture references leaves
  // nothing of this test holding it; `screen` points at the second screen, which `second` and the
  // stack still hold.
  navigation->setViewControllers({root, second}, false);
  std::weak_ptr<CommunityDetailViewController> gone = first;
  first.reset();
  screen.reset();
  settle();
  EXPECT_TRUE(gone.expired()) << "nothing keeps a screen that left";
  EXPECT_EQ(second->comments().size(), 20u) << "the other screen's page still arrives";
  // Four requests means neither screen sent its load-more again.
  EXPECT_EQ(asked().size(), 4u);
}

TEST_F(ThreadScreen, FailuresOfCodeMinusTwoAreRecorded) {
  // The thread load fails with -2 and is retried successfully; then a reply send fails with -2.
  // Each failure adds one of the two event ids counted at the end.
  thread.code = -2;
  open();
  thread.code = 0;
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonRetry));
  settle();
  logInAs();
  server.route("POST", "/mobile/sendComment.json", Reply::json(envelope(-2)));
  UIEventSimulator::typeText(screen->proposeViewController()->proposeTextView(), "好");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->proposeViewController()->proposeButton()));
  settle();
  ASSERT_TRUE(answerAlert(0));
  const auto ids = eventIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "9020"), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "9022"), 1);
}

TEST_F(ThreadScreen, AFailedFirstLoadShowsTheEmptyRowAndRetryLoadsAgain) {
  // Even after a failed first load, the first load counts as finished: the retry button shows, the
  // more button hides, and row 1 is the empty cell.
  thread.code = 3;
  open();
  EXPECT_TRUE(screen->firstLoadFinished());
  EXPECT_FALSE(screen->buttonRetry->isHidden());
  EXPECT_TRUE(screen->buttomMore->isHidden());
  auto empty = cellAt<CommunityNoCommentCell>(1);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->contentLabel->text(), "小伙伴正在围观的路上，吼吼~");
  thread.code = 0;
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonRetry));
  settle();
  EXPECT_EQ(shownFloors(), range(1, 10));
  // The refresh footer manager is created only once a load succeeds.
  EXPECT_TRUE(screen->refreshManager()) << "the footer comes with the first success";
}

TEST_F(ThreadScreen, TheAuthorOnlyViewPagesItsOwnListAndFailsBackToAll) {
  open();
  openMore();
  // The first sheet entry toggles the author-only view, and its label changes with the state.
  EXPECT_EQ(sheet(0)->arguments().front(), "只看楼主");
  tapSheet(0, 1);
  EXPECT_EQ(asked().back(), "1/10/author");
  EXPECT_TRUE(screen->isFilter());
  // The filtered page has only the starter's four floors and starts at floor 1, so there is no
  // load-earlier row.
  EXPECT_EQ(shownFloors(), (std::vector<long long>{3, 9, 15, 21}));
  EXPECT_FALSE(screen->hasLoadLeadingRow());
  openMore();
  EXPECT_EQ(sheet(0)->arguments().front(), "查看全部评论");
  tapSheet(0, 1);
  EXPECT_FALSE(screen->isFilter());
  EXPECT_EQ(shownFloors(), range(1, 10));
  // On again: the list is kept, nothing asked.
  const auto before = asked().size();
  openMore();
  tapSheet(0, 1);
  EXPECT_EQ(asked().size(), before);
  EXPECT_EQ(shownFloors(), (std::vector<long long>{3, 9, 15, 21}));
}

TEST_F(ThreadScreen, AFailingFirstAuthorOnlyLoadTurnsTheViewOffAgain) {
  open();
  // Only the filtered request fails, so the plain floors remain and the view turns itself off
  // after alerting the code.
  thread.filterCode = 6;
  openMore();
  tapSheet(0, 1);
  EXPECT_FALSE(screen->isFilter());
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{"d6"});
  ASSERT_TRUE(answerAlert(0));
  EXPECT_EQ(shownFloors(), range(1, 10));
}

TEST_F(ThreadScreen, JumpingToAShownFloorScrollsAndToAnotherLoadsTwentyFromIt) {
  open();
  screen->jumpToFloor(3);
  settle();
  EXPECT_EQ(asked().size(), 1u) << "floor 3 is shown";
  // Floor 3 is row 3: the post is row 0 and floor 1 is row 1, with no load-earlier row.
  EXPECT_NEAR(table().contentOffset().y, table().rectForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)).origin.y,
              1);

  openMore();
  // Sheet entry 3 opens the jump bar, which takes the composer's place until the jump is made.
  tapSheet(0, 3);
  auto bar = screen->jumpFloorInputView();
  ASSERT_FALSE(bar->isHidden());
  EXPECT_TRUE(screen->proposeViewController()->view()->isHidden());
  UIEventSimulator::pasteText(bar->textFieldJumpFloorNum, "18");
  ASSERT_TRUE(UIEventSimulator::tapView(bar->buttonJump));
  settle();
  EXPECT_FALSE(screen->proposeViewController()->view()->isHidden());
  // A jump asks twenty floors from the target: 18/20 returns 18 to 25. The leading offset 18
  // brings back the load-earlier row, and the trailing offset is one past 25.
  EXPECT_EQ(asked().back(), "18/20");
  EXPECT_EQ(shownFloors(), range(18, 25));
  EXPECT_TRUE(screen->hasLoadLeadingRow());
  EXPECT_EQ(screen->leadingOffset(), 18);
  EXPECT_EQ(screen->trailingoffset(), 26);
}

TEST_F(ThreadScreen, AJumpToADeletedFloorOrAnEmptyPageChangesNothing) {
  struct Row {
    const char* name;
    std::set<long long> gone;
    bool emptyPage;
  };
  // Two cases: floor 15 gone, so the page starts at 16, and an empty page with a success code;
  // both count as the floor being deleted.
  const Row rows[] = {{"the page starts later", {15}, false}, {"the page is empty", {}, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Gone floors are cleared before open() so the first page is always 1 to 10, and the case's
    // floors apply only to the jump.
    thread.gone.clear();
    open();
    thread.gone = row.gone;
    thread.emptyJump = row.emptyPage;
    screen->jumpToFloor(15);
    settle();
    EXPECT_EQ(asked().back(), "15/20");
    EXPECT_EQ(shownToastTexts().back(), "该楼层被管理员删除");
    // After a failed jump, both the list and its offsets keep their first-page values: 1 to 10,
    // leading 1, trailing 11.
    EXPECT_EQ(shownFloors(), range(1, 10));
    EXPECT_EQ(screen->trailingoffset(), 11);
    EXPECT_EQ(screen->leadingOffset(), 1);
    // Three seconds let the toast go, so the next case's back() reads its own toast.
    settle(3);
  }
}

TEST_F(ThreadScreen, AJumpFromTheAuthorOnlyViewSwitchesToAllFloors) {
  open();
  openMore();
  tapSheet(0, 1);
  ASSERT_TRUE(screen->isFilter());
  // Jumping while filtered turns the view off, toasts the switch and shows the unfiltered floors
  // from 20.
  screen->jumpToFloor(20);
  settle();
  EXPECT_FALSE(screen->isFilter());
  EXPECT_EQ(shownToastTexts().front(), "已切换到查看全部评论");
  EXPECT_EQ(shownFloors(), range(20, 25));
}

// Adds the reply routes and a helper that replies to one row through the composer.
class ThreadReply : public ThreadScreen {
 protected:
  void routeReply(long long code) {
    // The upload returns a picture URL that the send is expected to carry as imgUrl.
    server.route("POST", "/upload/pic_upload.json",
                 Reply::json({{"resultCode", {{"code", 0}, {"detail", "upload"}}},
                              {"value", {{"picUrl", "http://img.example/r.jpg"}}}}));
    server.route("POST", "/mobile/sendComment.json", Reply::json(envelope(code, 3012)));
  }
  // The reply is aimed by tapping the cell's text, then typed; an optional 8-by-8 picture is set
  // directly on the composer before sending.
  void replyToRow(std::int64_t row, const std::string& text, bool withPicture) {
    auto cell = cellAt<CommunityCommentCell>(row);
    ASSERT_TRUE(cell);
    // On the text: the head and name open the author instead.
    ASSERT_TRUE(UIEventSimulator::tapView(std::static_pointer_cast<UIView>(cell->labelContent)));
    settle();
    UIEventSimulator::typeText(screen->proposeViewController()->proposeTextView(), text);
    if (withPicture) {
      auto photo = std::make_shared<PhotoSource>();
      photo->setImage(UIImage::imageWithCGImage(CGImage::create(8, 8, Bytes(256, 180))));
      screen->proposeViewController()->setProposeImage(photo);
    }
    ASSERT_TRUE(UIEventSimulator::tapView(screen->proposeViewController()->proposeButton()));
    settle();
  }
  // Where the first request to `path` stands among all the server saw.
  std::size_t positionOf(const std::string& path) const {
    const auto all = server.requests();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].path == path) return i;
    }
    return all.size();
  }
};

TEST_F(ThreadReply, AReplyToFloorTwelveIsUploadedThenSentWithItsIdAndTheNextPageLoaded) {
  logInAs();
  routeReply(0);
  open(7);
  const auto countBefore = screen->article()->commentCount();
  // The post, the load-earlier row, then floors from 7: floor 12 is row 7.
  replyToRow(7, "看懂了", true);
  EXPECT_EQ(screen->article()->commentCount(), countBefore + 1) << "the thread counts the new floor";
  const auto sent = server.requestsTo("/mobile/sendComment.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_LT(positionOf("/upload/pic_upload.json"), positionOf("/mobile/sendComment.json"));
  EXPECT_EQ(sent[0].formField("cmmId"), std::to_string(idOf(12)));
  EXPECT_EQ(sent[0].formField("content"), "看懂了");
  EXPECT_EQ(sent[0].formField("imgUrl"), "http://img.example/r.jpg");
  EXPECT_EQ(shownToastTexts().front(), "回复成功！");
  // The last shown floor is 16, so the reload after the reply asks from 17.
  EXPECT_EQ(asked().back(), "17/10") << "the new floor comes with the next page";
  // A successful send clears both the floor being replied to and the text.
  EXPECT_EQ(screen->proposeViewController()->commentWillReply(), nullptr);
  EXPECT_EQ(screen->proposeViewController()->proposeText(), std::nullopt);
  const auto ids = eventIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "3602"), 1);
}

TEST_F(ThreadReply, AFailedReplyKeepsTheTextAndALoggedOutOneOpensTheLogin) {
  logInAs();
  routeReply(8);
  open();
  const auto countBefore = screen->article()->commentCount();
  // With no load-earlier row, row 2 is floor 2, so the kept text carries the reply prefix for
  // floor 2.
  replyToRow(2, "没发出去", false);
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{"d8"});
  EXPECT_EQ(screen->article()->commentCount(), countBefore);
  ASSERT_TRUE(answerAlert(0));
  EXPECT_EQ(screen->proposeViewController()->proposeText(), std::optional<std::string>("回复2楼：没发出去"));
  // A failed send does not reload the thread: only the first page was asked.
  EXPECT_EQ(asked().size(), 1u);

  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  // Records are cleared so the send check below sees only what the logged-out tap sends.
  server.clearRecords();
  ASSERT_TRUE(UIEventSimulator::tapView(screen->proposeViewController()->proposeButton()));
  settle();
  // The login may be presented by either the navigation controller or the screen, so both are
  // checked.
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginNavigationController>(navigation->presentedViewController()) ||
              std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController()));
  EXPECT_TRUE(server.requestsTo("/mobile/sendComment.json").empty());
  // The login is dismissed so that TearDown finds no presented screen.
  navigation->dismissViewControllerAnimated(false);
  settle();
}

TEST_F(ThreadScreen, AConfirmedDeletionPostsTheOpenersTopicAndCloses) {
  // Logged in as the starter, the more sheet offers deletion first; answering alert button 1
  // confirms.
  logInAs(kStarter);
  server.route("GET", "/mobile/deleteTopic.json", Reply::json(envelope(0)));
  std::shared_ptr<CommunityArticle> posted;
  auto token = NotificationCenter::defaultCenter()->addObserver(
      "DidDeleteCommunityArticle", nullptr,
      [&](const Notification& n) { posted = n.userInfoObject<CommunityArticle>("DeletedCommunityArticle"); });
  open();
  openMore();
  EXPECT_EQ(sheet(0)->arguments().front(), "删除");
  tapSheet(0, 1);
  ASSERT_TRUE(answerAlert(1));
  settle();
  EXPECT_EQ(server.requestsTo("/mobile/deleteTopic.json").size(), 1u);
  // The notification carries the opener's own article object, not a copy the screen made.
  EXPECT_EQ(posted, opener);
  EXPECT_EQ(navigation->topViewController(), root);
  // The observer's block captures the local `posted`, so it is removed before that goes out of
  // scope.
  NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ThreadScreen, SharingFollowsTheBoard) {
  struct Row {
    const char* name;
    std::int64_t board;
    bool friendTab;
    std::vector<std::string> events;
    std::int32_t source;
  };
  // Per board and tab: the share event ids starting with "360" that toSharing adds, and the source
  // type the screen reports; board 7 adds none.
  const Row rows[] = {
      {"board 3", 3, false, {"3605"}, 13},
      {"board 7", 7, false, {}, 10},
      {"from the friends' tab", 1, true, {"3607"}, 11},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    open(0, row.board);
    // Events from earlier cases stay recorded, so only ids added after this count are checked.
    const std::size_t before = eventIds().size();
    screen->article()->setBlockID(row.board);
    screen->setIsFriend(row.friendTab);
    screen->toShare();
    settle();
    std::vector<std::string> shares;
    const auto ids = eventIds();
    for (std::size_t i = before; i < ids.size(); ++i) {
      if (ids[i].rfind("360", 0) == 0) shares.push_back(ids[i]);
    }
    EXPECT_EQ(shares, row.events);
    EXPECT_EQ(screen->getSourceType(), row.source);
    // A share panel may be presented; it is dismissed so the next case opens on a bare stack.
    if (auto panel = navigation->presentedViewController()) navigation->dismissViewControllerAnimated(false);
    settle();
  }
}

TEST_F(ThreadScreen, ShareTextsAndLinks) {
  open(0, 3);
  auto article = screen->article();
  article->setBlockID(3);
  article->setShareURL("http://kelvo.example/t/9");
  article->setContent(std::string("五个字内容"));
  // As the asserted URLs read: s is the source type 13 for board 3, then the channel argument,
  // then the board, and k is the topic; "?" starts the query unless the URL has one already, as
  // the later "?id=9" URL shows.
  EXPECT_EQ(screen->getShareUrl(1), "http://kelvo.example/t/9?s=13_1_3&k=9");
  // The content is followed by "..." and then a fixed tag and the link; with no content, only the
  // tag and link remain.
  EXPECT_EQ(screen->getWeiboShareText(1), "五个字内容...#Kelvo作业 Tindlo# http://kelvo.example/t/9?s=13_1_3&k=9");
  EXPECT_EQ(screen->getWeChatShareText(), "忍不住分享一个Tindlo的帖子:五个字内容");
  article->setShareURL("http://kelvo.example/t?id=9");
  EXPECT_EQ(screen->getShareUrl(4), "http://kelvo.example/t?id=9&s=13_4_3&k=9");
  auto timeline = screen->shareObject(4);
  // Channel 4 uses the share text as its title, channel 0 has a fixed title, and channel 5's text
  // is the WeChat text, a space and that channel's link.
  EXPECT_EQ(timeline->shareTitle, timeline->shareText);
  EXPECT_EQ(timeline->shareUrl, "http://kelvo.example/t?id=9&s=13_4_3&k=9");
  EXPECT_EQ(screen->shareObject(0)->shareTitle, "Kelvo作业");
  EXPECT_EQ(screen->shareObject(5)->shareText, screen->getWeChatShareText() + " " + screen->getShareUrl(5));
  article->setContent(std::nullopt);
  EXPECT_EQ(screen->getWeChatShareText(), "忍不住分享一个Tindlo的帖子");
  EXPECT_EQ(screen->getWeiboShareText(2), "#Kelvo作业 Tindlo# http://kelvo.example/t?id=9&s=13_2_3&k=9");
}

TEST_F(ThreadScreen, UsersOpenByKind) {
  open();
  struct Row {
    const char* name;
    std::string userId;
    bool teacher;
    std::int64_t type;
    const char* opened;  // "" for nothing
  };
  // Logged in as 20817, so the first row is the current user and opens nothing.
  logInAs("20817");
  const Row rows[] = {
      {"oneself", "20817", false, 0, ""},
      {"a teacher", "55", true, 0, "TeacherInfoViewController"},
      {"another kind of user", "56", false, 2, ""},
      {"a pupil", "57", false, 0, "OtherUserViewController"},
  };
  // Teachers (isMtUser) open TeacherInfoViewController, a type 2 user opens nothing, and others
  // open OtherUserViewController; each opened screen is popped before the next row.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto user = std::make_shared<User>();
    user->userId = row.userId;
    user->isMtUser = row.teacher;
    user->type = row.type;
    screen->showOtherUserInfo(user);
    settle();
    auto top = navigation->topViewController();
    if (std::string(row.opened).empty()) {
      EXPECT_EQ(top, screen);
    } else {
      EXPECT_TRUE(ScreenTable::isKindOf(*top, row.opened));
      navigation->popViewControllerAnimated(false);
      settle();
    }
  }
}

TEST_F(ThreadScreen, AQuotationOpensTheCardFetchingOnlyAFloorNotHeld) {
  // The comment-info route answers with floor 2, the only floor this test needs to fetch.
  server.route("GET", "/mobile/getCommentInfo.json",
               Reply::json(envelope(0, {{"comment", floorRecord(idOf(2), kTopic, 2)}})));
  // Opened at 14: rows 2 onward are floors 14 to 23, so floor 2 is not held and floor 15 is.
  open(14);
  // Floor 14 (row 2) quotes floor 2, which is not loaded.
  auto cell = cellAt<CommunityCommentCell>(2);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(UIEventSimulator::tapView(cell->buttonFloor));
  settle();
  const auto fetched = server.requestsTo("/mobile/getCommentInfo.json");
  ASSERT_EQ(fetched.size(), 1u);
  // The card is fetched by the quoted comment's id, 1002, carried on the quoting floor's record.
  EXPECT_EQ(fetched[0].queryParam("cmmId"), std::to_string(idOf(2)));
  EXPECT_EQ(screen->commentPreviewView->superview(), screen->view());
  EXPECT_EQ(screen->commentPreviewView->labelTitle->text(), "2楼的回复");
  screen->commentPreviewView->dismiss();

  // Floor 16 (row 4) quotes floor 15, which is shown: no request.
  cell = cellAt<CommunityCommentCell>(4);
  ASSERT_TRUE(UIEventSimulator::tapView(cell->buttonFloor));
  settle();
  EXPECT_EQ(server.requestsTo("/mobile/getCommentInfo.json").size(), 1u);
  EXPECT_EQ(screen->commentPreviewView->labelTitle->text(), "15楼的回复");
  const auto ids = eventIds();
  // Each tap on a quote records one event, whether or not a fetch was needed.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "3601"), 2);
}

}  // namespace
}  // namespace kelvo
