// A board page against the loopback server: nothing asked before the page
// is current, pages of ten merged by id while the offset grows by the page,
// the study board's grade, the filter only while idle, the banner row
// shifting the topics, both deletions and a failed first load retried.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "account/banner/BannerCenter.h"
#include "account/banner/BaseBanner.h"
#include "analytics/store/UMSDataService.h"
#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityBlockViewController.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "community/screen/FriendCommunityViewController.h"
#include "community/view/CommunityListCell.h"
#include "foundation/util/CommonUtil.h"
#include "kit/control/KXTableView.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "qa/subject/SubjectManager.h"
#include "service/CommunityOverLoopback.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/login/LoginNavigationController.h"
#include "platform/uikit/UINavigationController.h"
#include "support/Reply.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::RecordedRequest;
using testing::Reply;
using testing::topicRecord;

// The board listing endpoint; each test here routes it and counts the requests sent to this path.
constexpr const char* kBoardPath = "/mobile/browseTopics.json";

// A reply the server holds until the test releases it (at most ten
// seconds, so that a test failing before the release still ends).
class ReplyHold {
 public:
  // Blocks the server's reply thread until release() is called or ten seconds pass. The predicate
  // returns at once if the release came before the wait began, and it ignores spurious wakeups. A
  // timeout returns silently, so the reply then goes out anyway.
  void wait() {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, std::chrono::seconds(10), [this] { return isReleased_; });
  }
  void release() {
    {
      // The flag is set under the lock so that a waiter checking the predicate cannot miss it.
      // Notification follows once the lock is dropped, so the woken thread does not block again on
      // the mutex.
      std::lock_guard lock(mutex_);
      isReleased_ = true;
    }
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool isReleased_ = false;
};

// Reduces a screen's articles to their ids in list order, so a merge result compares as one
// vector, such as 1 to 13 after the second page.
std::vector<std::int64_t> idsOf(const CommunityBlockViewController::Articles& list) {
  std::vector<std::int64_t> ids;
  for (const auto& a : list) ids.push_back(a->articleID());
  return ids;
}

// Each test gets a fresh window whose root is home, with container as home's child and container's
// view inside home's view. Every board screen opened goes into container, so showing or hiding
// home reaches the screens as well.
class CommunityBlockList : public testing::CommunityOverLoopback {
 protected:
  CommunityBlockList() {
    // Registration comes before any screen is created in the tests.
    registerShellBase();
    registerCommunityScreens();
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    home->addChildViewController(container);
    home->view()->addSubview(container->view());
  }
  ~CommunityBlockList() override {
    // Five seconds on the main loop let pending timers and delayed work run first. settleNetwork
    // must then find nothing in flight, so a test that leaves a request open fails here. The
    // banner reader is cleared so that the next test sees no banner.
    RunLoop::main().advance(5);
    EXPECT_TRUE(testing::settleNetwork());
    BannerCenter::setBannerConfigReaderForTesting(nullptr);
    UIEventSimulator::resetForTesting();
  }

  // Builds a success envelope (code 0) holding topics first to first+count-1. For example, page(1,
  // 10) gives ids 1 to 10 and page(21, 10) gives 21 to 30.
  static Value page(long long first, long long count) {
    Value topics = Value::array();
    for (long long id = first; id < first + count; ++id) topics.push_back(topicRecord(id));
    return envelope(0, {{"topics", topics}});
  }

  // Builds a success envelope with exactly the given ids. This allows a page that overlaps an
  // earlier one, such as 9 to 13, or an empty page.
  static Value pageOf(std::initializer_list<long long> ids) {
    Value topics = Value::array();
    for (long long id : ids) topics.push_back(topicRecord(id));
    return envelope(0, {{"topics", topics}});
  }

  // Creates the board screen with an empty first argument and the given board id, and attaches it
  // under container. This alone asks the server nothing.
  std::shared_ptr<CommunityBlockViewController> open(std::int64_t board) {
    auto screen = std::make_shared<CommunityBlockViewController>("", board);
    screen->setContainerController(container);
    container->addChildViewController(screen);
    container->view()->addSubview(screen->view());
    return screen;
  }
  // Runs until the page is idle again with its success work done.
  bool settle(const std::shared_ptr<CommunityBlockViewController>& screen) {
    // The wait holds for any state at or below kIdle. The extra 0.01 s runs main-loop work queued
    // by a successful reply before the caller checks the list. The wait's result is returned so
    // callers can ASSERT on it.
    const bool idle = waitFor([&] { return screen->controllerState() <= CommunityBlockViewController::kIdle; });
    RunLoop::main().advance(0.01);
    return idle;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseViewController> container = std::make_shared<BaseViewController>();
};

TEST_F(CommunityBlockList, PagesOfTenMergeByIdWhileTheOffsetGrowsByThePage) {
  // The second reply overlaps the first at 9 and 10, so only 11 to 13 are new; the third reply is
  // empty.
  server.route("GET", kBoardPath,
               std::vector<Reply>{Reply::json(page(1, 10)), Reply::json(pageOf({9, 10, 11, 12, 13})),
                                  Reply::json(pageOf({}))});
  auto screen = open(3);
  RunLoop::main().advance(0.5);
  // Half a second with the screen open but not yet loaded sends no request.
  EXPECT_TRUE(server.requestsTo(kBoardPath).empty());

  screen->loadFirstPageData();
  EXPECT_TRUE(screen->firstLoadView()->isLoading());
  ASSERT_TRUE(settle(screen));
  EXPECT_EQ(screen->articles().size(), 10u);
  EXPECT_EQ(screen->offset(), 10);
  EXPECT_FALSE(screen->isDataAllLoaded());
  EXPECT_EQ(screen->contentTableView->numberOfRowsInSection(0), 10);
  ASSERT_TRUE(screen->refreshManager());
  const auto first = server.requestsTo(kBoardPath);
  ASSERT_EQ(first.size(), 1u);
  // A board other than the study board sends no gradeId; the first page asks offset 0 with a limit
  // of 10.
  EXPECT_EQ(first[0].queryParam("blockId"), "3");
  EXPECT_EQ(first[0].queryParam("offset"), "0");
  EXPECT_EQ(first[0].queryParam("limit"), "10");
  EXPECT_EQ(first[0].queryParam("gradeId"), std::nullopt);

  // Reported current again: nothing more is asked.
  screen->loadFirstPageData();
  RunLoop::main().advance(0.5);
  // The screen had already loaded, so the second load call adds no request.
  EXPECT_EQ(server.requestsTo(kBoardPath).size(), 1u);

  screen->requestMoreArticles();
  ASSERT_TRUE(settle(screen));
  EXPECT_EQ(idsOf(screen->articles()), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  // The offset grows by the five records the page carried, not by the three new ones: 10 + 5 = 15,
  // while the list holds 13. A page shorter than ten marks the board as fully loaded.
  EXPECT_EQ(screen->offset(), 15);
  EXPECT_TRUE(screen->isDataAllLoaded());
  EXPECT_EQ(server.requestsTo(kBoardPath).back().queryParam("offset"), "10");

  screen->requestMoreArticles();
  ASSERT_TRUE(settle(screen));
  // After the empty reply, the list stays at 13 and the offset stays at 15.
  EXPECT_EQ(screen->articles().size(), 13u);
  EXPECT_EQ(screen->offset(), 15);
  EXPECT_TRUE(screen->isDataAllLoaded());
}

TEST_F(CommunityBlockList, TheStudyBoardAsksTheSavedGradeAndFiltersOnlyWhenIdle) {
  // On the study board this saved index is sent as gradeId=3. The test puts it back to 0 at its
  // end.
  SubjectManager::sharedManager()->setCommunitySelectedIndex(3);
  // The refresh's reply (the second) waits until the test lets it go, so
  // that the page is still refreshing when the filter is tapped, however
  // slowly the machine runs.
  auto refreshAnswered = std::make_shared<ReplyHold>();
  server.route("GET", kBoardPath,
               [refreshAnswered, served = std::make_shared<std::atomic<int>>(0)](const RecordedRequest&) {
                 // The counter is atomic because replies are built on the server's side. Reply 0
                 // is the first load, reply 1 is the refresh held by refreshAnswered, and later
                 // replies answer the grade change.
                 const int n = (*served)++;
                 if (n == 1) refreshAnswered->wait();
                 return Reply::json(n < 2 ? page(1, 10) : page(21, 10));
               });
  int shown = 0;
  auto token = NotificationCenter::defaultCenter()->addObserver(CommunityBlockViewController::kShowFilter, nullptr,
                                                                [&](const Notification&) { ++shown; });
  auto screen = open(2);
  // Board 2 is the board whose filter button is shown.
  EXPECT_FALSE(screen->buttonFilter->isHidden());
  screen->loadFirstPageData();
  ASSERT_TRUE(settle(screen));
  EXPECT_EQ(server.requestsTo(kBoardPath).at(0).queryParam("gradeId"), "3");

  // The header opens, then its refresh starts.
  screen->refreshManager()->beginRefresh();
  RunLoop::main().advance(0.5);
  // The refresh's reply is still held, so the screen stays in kRefreshing while the filter is
  // tapped.
  ASSERT_EQ(screen->controllerState(), CommunityBlockViewController::kRefreshing);
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonFilter));
  // A tap during a refresh posts no kShowFilter and leaves interaction on.
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
  refreshAnswered->release();
  ASSERT_TRUE(settle(screen));
  // The header closes before the list can refresh again.
  RunLoop::main().advance(0.5);

  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonFilter));
  // Once idle, the tap posts kShowFilter once and turns user interaction off until a grade is
  // chosen.
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
  Notification grade;
  grade.name = CommunityBlockViewController::kSelectGrade;
  // Grade 5 is sent as an int64 object. Posting it turns interaction back on and starts a refresh
  // from offset 0, which is answered with topics 21 to 30.
  grade.object = std::int64_t{5};
  NotificationCenter::defaultCenter()->post(grade);
  EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
  RunLoop::main().advance(0.5);
  ASSERT_EQ(screen->controllerState(), CommunityBlockViewController::kRefreshing);
  ASSERT_TRUE(settle(screen));
  EXPECT_EQ(server.requestsTo(kBoardPath).back().queryParam("gradeId"), "5");
  EXPECT_EQ(server.requestsTo(kBoardPath).back().queryParam("offset"), "0");
  EXPECT_EQ(screen->articles().front()->articleID(), 21);
  // The observer's block captures the local count by reference, so it is removed before the test
  // returns.
  NotificationCenter::defaultCenter()->removeObserver(token);
  SubjectManager::sharedManager()->setCommunitySelectedIndex(0);
}

// The study board's filter button lies over no row, at the top of the list
// or scrolled into it; the other boards show no button.
TEST_F(CommunityBlockList, TheFilterButtonLiesOverNoRow) {
  server.route("GET", kBoardPath, Reply::json(page(1, 10)));
  // Both boards open in the same container and get the same ten-topic reply.
  for (const std::int64_t board : {std::int64_t{2}, std::int64_t{3}}) {
    SCOPED_TRACE("board " + std::to_string(board));
    auto screen = open(board);
    screen->loadFirstPageData();
    ASSERT_TRUE(settle(screen));
    auto& table = *screen->contentTableView;
    if (board != CommunityBlockViewController::kStudyBlock) {
      EXPECT_FALSE(UIScreenProbe::isVisible(screen->buttonFilter));
      continue;
    }
    ASSERT_TRUE(UIScreenProbe::isVisible(screen->buttonFilter));
    // The table's bounds in window coordinates; each row is clipped to this area so that the part
    // of a cell scrolled out of the list does not count.
    const CGRect list = table.convertRectToView(table.bounds(), nullptr);
    // The button is checked with the list at its top, part way down and further down.
    for (const CGFloat offset : {CGFloat{0}, CGFloat{150}, CGFloat{400}}) {
      table.setContentOffset(CGPointMake(0, offset));
      table.layoutIfNeeded();
      const CGRect button = screen->buttonFilter->convertRectToView(screen->buttonFilter->bounds(), nullptr);
      const auto rows = table.visibleCells();
      ASSERT_FALSE(rows.empty());
      for (const auto& row : rows) {
        const CGRect shown = CGRectIntersection(row->convertRectToView(row->bounds(), nullptr), list);
        EXPECT_FALSE(CGRectIntersectsRect(shown, button)) << "at offset " << offset;
      }
    }
  }
}

TEST_F(CommunityBlockList, WithABannerTheHeadInRowOneOpensTopicZerosAuthor) {
  // The injected reader yields one banner at location 4, valid from a minute ago until a day
  // ahead, 90 points high. Board 4 below shows it as an extra row.
  BannerCenter::setBannerConfigReaderForTesting([] {
    auto banner = std::make_shared<BaseBanner>();
    banner->locationId = 4;
    banner->startTime = CommonUtil::getCurrentServerTime() - 60;
    banner->endTime = CommonUtil::getCurrentServerTime() + 86400;
    banner->bannerHeight = 90;
    return std::optional<BannerCenter::Banners>(BannerCenter::Banners{banner});
  });
  server.route("GET", kBoardPath, Reply::json(page(1, 3)));
  std::vector<std::shared_ptr<CommunityArticle>> heads;
  auto token = NotificationCenter::defaultCenter()->addObserver(
      CommunityBlockViewController::kTouchHead, nullptr,
      [&](const Notification& n) { heads.push_back(std::any_cast<std::shared_ptr<CommunityArticle>>(n.object)); });
  auto screen = open(4);
  screen->loadFirstPageData();
  ASSERT_TRUE(settle(screen));
  // Three topics plus the banner row make 4 rows. The banner takes row 0, so topic 0 is in row 1.
  ASSERT_EQ(screen->contentTableView->numberOfRowsInSection(0), 4);
  screen->contentTableView->layoutIfNeeded();
  auto row = std::dynamic_pointer_cast<CommunityListCell>(
      screen->contentTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
  ASSERT_TRUE(row);
  ASSERT_TRUE(UIEventSimulator::tapView(row->buttonUserHead));
  ASSERT_EQ(heads.size(), 1u);
  // The notification carries the very article object shown, not a copy with the same id.
  EXPECT_EQ(heads[0], screen->articles()[0]);
  NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(CommunityBlockList, DeletionsByTheMenuAndByTheThreadKeepTheirOffsets) {
  server.route("GET", kBoardPath, Reply::json(page(1, 10)));
  auto screen = open(1);
  screen->loadFirstPageData();
  ASSERT_TRUE(settle(screen));
  ASSERT_EQ(screen->offset(), 10);

  // The thread screen names the very object; an equal id elsewhere is not it.
  auto stranger = std::make_shared<CommunityArticle>();
  // The stranger has an equal id but is a different object. Only the second post, which names the
  // screen's own article, removes id 3.
  stranger->setArticleID(3);
  for (const auto& deleted : {stranger, screen->articles()[2]}) {
    Notification note;
    note.name = CommunityDetailViewController::kDeletedNotification;
    note.userInfoObjects[CommunityDetailViewController::kDeletedArticleKey] = deleted;
    NotificationCenter::defaultCenter()->post(note);
  }
  EXPECT_EQ(idsOf(screen->articles()), (std::vector<std::int64_t>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
  // A deletion reported by the thread screen leaves the offset at 10.
  EXPECT_EQ(screen->offset(), 10);

  auto menu = CommunityListMoreMenuHandler::handlerWithArticle(screen->articles()[0], home->view());
  // A deletion from the menu lowers the offset by one, 10 to 9, and the table drops to 8 rows with
  // the list.
  screen->communityListMoreMenuHandlerDidDeleteCommunityArticle(*menu, screen->articles()[0]);
  EXPECT_EQ(screen->articles().size(), 8u);
  EXPECT_EQ(screen->offset(), 9);
  EXPECT_EQ(screen->contentTableView->numberOfRowsInSection(0), 8);
}

// A thread screen fills the very topic a row shows (a reply there counts one
// more): back on the board, the row shows what its topic now says.
TEST_F(CommunityBlockList, ARowShowsItsTopicAsTheThreadLeftItWhenTheBoardShowsAgain) {
  server.route("GET", kBoardPath, Reply::json(page(1, 3)));
  auto screen = open(1);
  screen->loadFirstPageData();
  ASSERT_TRUE(settle(screen));
  // Lays the table out and reads row 0's comment label. It yields "?" when there is no cell or
  // label, so a missing row fails the comparison instead of crashing.
  const auto countShown = [&] {
    screen->contentTableView->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<CommunityListCell>(
        screen->contentTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    return cell && cell->labelCommentNumber ? cell->labelCommentNumber->text() : std::string("?");
  };
  // The first topic record's comment count is 4.
  ASSERT_EQ(countShown(), CommunityListCell::commentCountText(4));

  // The thread covers the board, and a reply there counts its new floor.
  home->beginAppearanceTransition(false, false);
  home->endAppearanceTransition();
  screen->articles()[0]->setCommentCount(5);
  home->beginAppearanceTransition(true, false);
  home->endAppearanceTransition();
  EXPECT_EQ(countShown(), CommunityListCell::commentCountText(5));
  EXPECT_EQ(server.requestsTo(kBoardPath).size(), 1u) << "the rows are drawn again, nothing is asked";
}

TEST_F(CommunityBlockList, AFailedFirstLoadShowsTheDetailAndRetries) {
  // The first reply fails with code 5; the retry gets four topics.
  server.route("GET", kBoardPath, std::vector<Reply>{Reply::json(envelope(5)), Reply::json(page(1, 4))});
  auto screen = open(3);
  screen->loadFirstPageData();
  ASSERT_TRUE(waitFor([&] { return !screen->firstLoadView()->isLoading(); }));
  EXPECT_EQ(screen->controllerState(), CommunityBlockViewController::kNotLoaded);
  // The error label carries the failed reply's code.
  EXPECT_EQ(screen->firstLoadView()->labelError()->text(), "d5");
  // There is no refresh manager until a first load has succeeded.
  EXPECT_FALSE(screen->refreshManager());
  ASSERT_TRUE(UIEventSimulator::tapView(screen->firstLoadView()));
  ASSERT_TRUE(settle(screen));
  EXPECT_EQ(screen->articles().size(), 4u);
  // Tapping the placeholder retries. Four topics, fewer than ten, mark the board as fully loaded.
  EXPECT_TRUE(screen->isDataAllLoaded());
}

TEST_F(CommunityBlockList, TheFriendsTabAsksNothingLoggedOutAndLoadsAfterALogin) {
  // Home goes inside a navigation controller so that the login screen has something to be
  // presented from.
  auto navigation = UINavigationController::create(home);
  window->setRootViewController(navigation);
  RunLoop::main().advance(0.5);
  // The first reply has code 1 and no topics; the retry gets topics 31 and 32.
  server.route("GET", "/mobile/forumdt.json",
               std::vector<Reply>{Reply::json(envelope(1, {{"topics", Value::array()}})),
                                  Reply::json(pageOf({31, 32}))});
  auto friends = std::make_shared<FriendCommunityViewController>();
  friends->setContainerController(container);
  container->addChildViewController(friends);
  container->view()->addSubview(friends->view());
  friends->loadFirstPageData();
  RunLoop::main().advance(0.5);
  // While logged out, nothing is asked: the login view shows, the table stays hidden and the tab
  // still counts as before its first load.
  EXPECT_TRUE(server.requestsTo("/mobile/forumdt.json").empty());
  EXPECT_FALSE(friends->viewLogin->isHidden());
  EXPECT_TRUE(friends->contentTableView->isHidden());
  EXPECT_TRUE(friends->isFirstLoad());

  // Tapping the login view's second subview presents a LoginNavigationController over the
  // navigation controller.
  ASSERT_TRUE(UIEventSimulator::tapView(friends->viewLogin->subviews().at(1)));
  RunLoop::main().advance(0.5);
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(navigation->presentedViewController());
  ASSERT_TRUE(login);
  logInAs();
  // The will-dismiss callback, called after logging in, is what starts the tab's load.
  friends->loginNavigationControllerWillDismiss(*login);
  navigation->dismissViewControllerAnimated(false, nullptr);
  // Code 1 is no success on this tab: the placeholder offers a retry.
  ASSERT_TRUE(waitFor([&] { return !friends->firstLoadView()->isLoading(); }));
  EXPECT_EQ(friends->controllerState(), CommunityBlockViewController::kNotLoaded);
  ASSERT_TRUE(UIEventSimulator::tapView(friends->firstLoadView()));
  ASSERT_TRUE(settle(friends));
  EXPECT_EQ(idsOf(friends->articles()), (std::vector<std::int64_t>{31, 32}));
  EXPECT_FALSE(friends->contentTableView->isHidden());
  EXPECT_TRUE(friends->viewLogin->isHidden());
  EXPECT_TRUE(friends->viewNoArticles->isHidden());
  // The retry asks from offset 0.
  EXPECT_EQ(server.requestsTo("/mobile/forumdt.json").back().queryParam("offset"), "0");

  std::vector<std::int64_t> isFriend;
  auto token = NotificationCenter::defaultCenter()->addObserver(
      CommunityBlockViewController::kArticleSelected, nullptr,
      [&](const Notification& n) { isFriend.push_back(n.userInfo().at(CommunityBlockViewController::kIsFriendKey).get<std::int64_t>()); });
  friends->contentTableView->layoutIfNeeded();
  // Row 1: the first lies under the navigation bar here.
  auto row = friends->contentTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  ASSERT_TRUE(row);
  ASSERT_TRUE(UIEventSimulator::tapView(row));
  EXPECT_EQ(isFriend, std::vector<std::int64_t>{1});
  NotificationCenter::defaultCenter()->removeObserver(token);
  // The row's event is stored now, not at the end of the turn.
  UMSDataService::flushForTesting();
}

}  // namespace
}  // namespace kelvo
