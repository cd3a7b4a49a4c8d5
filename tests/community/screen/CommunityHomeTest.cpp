// The community home with its page container and grade filter against the
// loopback server, by taps, notifications and the manual clock, with the
// built-in boards (3, 1, 4, 2 in page order) unless a test serves its own:
// pages load only when current, the saved board opens and is saved again,
// the strip and the swipes, the filter's outcomes, and what the lists'
// touches open.
#include "community/screen/CommunityViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/banner/BaseBanner.h"
#include "account/banner/CommunityBlockTypeManager.h"
#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityBlockViewController.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/screen/CommunityPostViewController.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "community/screen/FriendCommunityViewController.h"
#include "community/screen/PageContainerViewController.h"
#include "community/view/CommunityFilterButton.h"
#include "community/view/CommunityFilterView.h"
#include "discussion/screen/TeacherInfoViewController.h"
#include "kit/KitRegistration.h"
#include "kit/control/KXScrollView.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "qa/subject/SubjectManager.h"
#include "service/CommunityOverLoopback.h"
#include "settings/screen/SettingsScreensRegistration.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/Reply.h"
#include "support/SettleNetwork.h"
#include "user/other/OtherUserViewController.h"

namespace kelvo {
namespace {
namespace community_home_test {

using testing::Reply;
using testing::topicRecord;

// Tests push the community home onto the fixture's navigation stack in a visible window, with the
// server's routes set up before any screen is built. Each test opens the home through the screen
// table and then acts on it by simulated taps, posted notifications or direct calls on the page
// container's scroll views. `settle` drains network work around each clock advance, so replies and
// fades land before the checks run. The saved board id lives in the shared SubjectManager: a test
// sets it before `open` and reads it back only after `leaveAndComeBack`. Board loads are counted
// by the `blockId` query of each topics request.
constexpr const char* kBoardPath = "/mobile/browseTopics.json";
// The block-list path; the fixture answers it with code 500 so the built-in boards are used, and
// one test replaces the route with its own list.
constexpr const char* kBlocksPath = "/mobile/forumBlockDefine.json";

// Where an activity banner leads, as the daily screens register it.
class ActivityStandIn : public BaseViewController {
 public:
  explicit ActivityStandIn(std::string url) : url(std::move(url)) {}
  std::string url;
};

class CommunityHome : public testing::CommunityOverLoopback {
 protected:
  CommunityHome() {
    // The replies first: reading the saved board (initData below) makes the
    // board list, which asks the server at once.
    server.route("GET", kBlocksPath, Reply::json(envelope(500)));
    // The topics reply does not depend on `blockId`, so every board page gets records 1 to 3 and
    // only the request log tells the boards apart.
    Value topics = Value::array();
    for (long long id = 1; id <= 3; ++id) topics.push_back(topicRecord(id));
    server.route("GET", kBoardPath, Reply::json(envelope(0, {{"topics", topics}})));
    registerShellBase();
    registerKit();
    registerCommunityScreens();
    registerSettingsScreens();
    OtherUserViewController::registerClass();
    TeacherInfoViewController::registerClass();
    // Registered under the activity screen's name, with its two-argument initializer. The title is
    // dropped and only the url is kept, so the banner test can compare it with the banner's
    // `activityUrl`.
    ScreenTable::define<ActivityStandIn, BaseViewController>("ActivityViewController")
        .initializer("initWithActivityUrl:title:",
                     [](std::string url, std::string) { return std::make_shared<ActivityStandIn>(std::move(url)); });
    SubjectManager::sharedManager()->initData();
    window->setRootViewController(navigation);
    navigation->navigationBar()->setHidden(true);
    window->makeKeyAndVisible();
  }
  // Five seconds on the clock let pending timers and fades finish before the network is drained
  // one last time. The event simulator's shared state is then reset so the next test starts fresh.
  void TearDown() override {
    settle(5);
    testing::settleNetwork();
    UIEventSimulator::resetForTesting();
  }
  // The network is drained both before and after the clock moves, so a reply that lands during the
  // advance, and any request it starts, both finish before the caller checks anything. The default
  // 0.6 s covers the unanimated pushes and the page changes used here.
  static void settle(double seconds = 0.6) {
    testing::settleNetwork();
    RunLoop::main().advance(seconds);
    testing::settleNetwork();
  }

  // Pushes without animation and settles, so the current page's topics request is already logged
  // when the test first calls `boardsRequested`.
  std::shared_ptr<CommunityViewController> open() {
    auto screen = std::dynamic_pointer_cast<CommunityViewController>(ScreenTable::create(CommunityViewController::kName));
    EXPECT_TRUE(screen);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }
  // Another screen over the home and back: the home disappears once.
  void leaveAndComeBack() {
    navigation->pushViewController(std::make_shared<BaseViewController>(), false);
    settle();
    navigation->popViewControllerAnimated(false);
    settle();
  }
  // One entry per topics request, in the order sent. A request without `blockId` shows as "?"
  // instead of being dropped, so a missing parameter still fails the comparison.
  std::vector<std::string> boardsRequested() const {
    std::vector<std::string> boards;
    for (const auto& r : server.requestsTo(kBoardPath)) boards.push_back(r.queryParam("blockId").value_or("?"));
    return boards;
  }
  // Scans only the home view's direct subviews and keeps the last match, or null when none is
  // shown. The filter test counts the matches separately to catch a second copy.
  std::shared_ptr<CommunityFilterView> shownFilter(const std::shared_ptr<CommunityViewController>& home) const {
    std::shared_ptr<CommunityFilterView> found;
    for (const auto& v : home->view()->subviews()) {
      if (auto filter = std::dynamic_pointer_cast<CommunityFilterView>(v)) found = filter;
    }
    return found;
  }
  // The object travels as std::any, so observers must any_cast to the exact type posted, such as
  // `std::int64_t` or a shared pointer. The user info is attached only when one is given.
  static void post(const char* name, std::any object, std::optional<Value> info = std::nullopt) {
    Notification note;
    note.name = name;
    note.object = std::move(object);
    if (info) note.userInfoPtr = std::make_shared<const Value>(*info);
    NotificationCenter::defaultCenter()->post(note);
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<UINavigationController> navigation = UINavigationController::create(root);
};

TEST_F(CommunityHome, PagesLoadWhenCurrentAndTheBoardShownIsSaved) {
  // Board 3 comes first in page order, so the home opens on page 0.
  SubjectManager::sharedManager()->setCommunityBlockId(3);
  auto home = open();
  auto container = home->pageContainerViewController();
  ASSERT_TRUE(container);
  EXPECT_EQ(home->pageIndex(), 0);
  EXPECT_FALSE(home->alphaView->isHidden());
  // Only the current page asked for its topics.
  EXPECT_EQ(boardsRequested(), std::vector<std::string>{"3"});
  // All five pages already exist even though only one was asked for its topics: pages are built up
  // front but load only when current.
  for (std::int64_t page = 0; page < 5; ++page) ASSERT_TRUE(container->pageAt(page)) << page;
  EXPECT_TRUE(std::dynamic_pointer_cast<FriendCommunityViewController>(container->pageAt(4)));
  EXPECT_EQ(container->buttonOfPage(2)->titleForState(UIControlStateNormal), std::optional<std::string>("休闲互动"));

  ASSERT_TRUE(UIEventSimulator::tapView(container->buttonOfPage(2)));
  settle();
  EXPECT_EQ(home->pageIndex(), 2);
  EXPECT_TRUE(home->alphaView->isHidden());
  // Page 2 holds board 4, so the tap adds "4" after the first page's "3".
  EXPECT_EQ(boardsRequested(), (std::vector<std::string>{"3", "4"}));
  // The same tab again loads nothing more.
  ASSERT_TRUE(UIEventSimulator::tapView(container->buttonOfPage(2)));
  settle();
  EXPECT_EQ(boardsRequested().size(), 2u);
  leaveAndComeBack();
  // The third board's id, not the page number.
  EXPECT_EQ(SubjectManager::sharedManager()->getCommunityBlockId(), 4);

  // The friends tab saves 255, and 255 opens it again.
  ASSERT_TRUE(UIEventSimulator::tapView(container->buttonOfPage(4)));
  settle();
  leaveAndComeBack();
  EXPECT_EQ(SubjectManager::sharedManager()->getCommunityBlockId(), 255);
  // Back to the root and a fresh home, so the saved 255 alone has to pick the friends tab on both
  // the home and its container.
  navigation->popToRootViewControllerAnimated(false);
  settle();
  auto again = open();
  EXPECT_EQ(again->pageIndex(), 4);
  EXPECT_EQ(again->pageContainerViewController()->pageIndex(), 4);
}

TEST_F(CommunityHome, TheStripAndTheSwipes) {
  struct StripCase {
    double firstButtonWidth;
    double stripWidth;
  };
  // A wider first button widens the strip: 60 gives 320 and 80 gives 400, so each 20 points on the
  // first button adds 80.
  for (const StripCase& c : std::vector<StripCase>{{60, 320}, {80, 400}}) {
    SCOPED_TRACE(c.firstButtonWidth);
    // A bare container outside the home, built from the manager's current boards and starting at
    // page 0.
    auto container = std::make_shared<PageContainerViewController>(
        PageContainerViewController::kName, 0, CommunityBlockTypeManager::getInstance()->getCommunityBlocks());
    container->loadViewIfNeeded();
    CGRect frame = container->buttonOfPage(0)->frame();
    frame.size.width = c.firstButtonWidth;
    container->buttonOfPage(0)->setFrame(frame);
    // The strip's content size is worked out again when the view appears, after the first button's
    // frame has been changed.
    container->viewWillAppear(false);
    EXPECT_DOUBLE_EQ(container->topScrollView->contentSize().width, c.stripWidth);
    settle();
  }

  SubjectManager::sharedManager()->setCommunityBlockId(3);
  auto home = open();
  auto container = home->pageContainerViewController();
  auto& pages = *container->scrollView;
  const double w = pages.bounds().size.width;
  // Five pages side by side, each as wide as the scroll view.
  EXPECT_DOUBLE_EQ(pages.contentSize().width, 5 * w);
  struct SwipeCase {
    double share;
    std::int64_t page;
  };
  // An offset snaps to the nearest whole page: 0.6 w gives page 1, 0.4 w stays on 0, 3.6 w reaches
  // the friends tab at 4 and 2.4 w settles on 2. The home follows each change.
  for (const SwipeCase& c : std::vector<SwipeCase>{{0.6, 1}, {0.4, 0}, {3.6, 4}, {2.4, 2}}) {
    SCOPED_TRACE(c.share);
    pages.setContentOffset(CGPointMake(c.share * w, 0));
    // Setting the offset does not end a deceleration, so the delegate call is made by hand to
    // trigger the page change.
    container->scrollViewDidEndDecelerating(pages);
    EXPECT_EQ(container->pageIndex(), c.page);
    EXPECT_EQ(home->pageIndex(), c.page);
    settle();
  }
}

TEST_F(CommunityHome, AShortBoardListGetsPagesOnlyForItsBoards) {
  // Two boards, ids 2 and 7, served with code 0 in place of the fixture's failing reply.
  server.route("GET", kBlocksPath,
               Reply::json(envelope(0, {{"blocks", {{{"id", 2}, {"name", "学习交流"}}, {{"id", 7}, {"name", "闲聊"}}}}})));
  auto manager = CommunityBlockTypeManager::getInstance();
  settle();
  // A list held from before is asked for again after a memory warning.
  if (manager->getCommunityBlocks().size() != 2) {
    NotificationCenter::defaultCenter()->post(UIApplicationDidReceiveMemoryWarningNotification);
  }
  // `waitFor` polls until the manager holds exactly the two served boards.
  ASSERT_TRUE(waitFor([&] { return manager->getCommunityBlocks().size() == 2; }));
  SubjectManager::sharedManager()->setCommunityBlockId(255);
  auto home = open();
  auto container = home->pageContainerViewController();
  // 255 names no board: the page after the boards is the friends tab.
  EXPECT_EQ(home->pageIndex(), 4);
  EXPECT_EQ(container->pageIndex(), 4);
  EXPECT_TRUE(container->pageAt(0) && container->pageAt(1) && container->pageAt(4));
  // Only the served boards get pages: slots 2 and 3 stay empty and their buttons hidden. The
  // friends tab keeps index 4 but sits in the third slot, at x = 2 w within a content width of 3
  // w.
  EXPECT_FALSE(container->pageAt(2) || container->pageAt(3));
  EXPECT_TRUE(container->buttonOfPage(2)->isHidden() && container->buttonOfPage(3)->isHidden());
  const double w = container->scrollView->bounds().size.width;
  EXPECT_DOUBLE_EQ(container->scrollView->contentSize().width, 3 * w);
  EXPECT_DOUBLE_EQ(container->pageAt(4)->view()->frame().origin.x, 2 * w);
  // A swipe back to the second board, then leaving, saves its id.
  container->scrollView->setContentOffset(CGPointMake(w, 0));
  container->scrollViewDidEndDecelerating(*container->scrollView);
  settle();
  EXPECT_EQ(home->pageIndex(), 1);
  leaveAndComeBack();
  // Page 1 is the second served board, so its id 7 is saved, not the page number.
  EXPECT_EQ(SubjectManager::sharedManager()->getCommunityBlockId(), 7);
}

TEST_F(CommunityHome, TheFilterOpensOnceAndReportsItsOutcome) {
  std::vector<std::string> heard;
  auto center = NotificationCenter::defaultCenter();
  // Records the grade index carried as the notification's object, or "grade ?" when the object is
  // not an `std::int64_t`.
  auto grade = center->addObserver(CommunityBlockViewController::kSelectGrade, nullptr, [&](const Notification& n) {
    const auto* index = std::any_cast<std::int64_t>(&n.object);
    heard.push_back(index ? "grade " + std::to_string(*index) : "grade ?");
  });
  auto cancel = center->addObserver(CommunityBlockViewController::kSelectCancel, nullptr,
                                    [&](const Notification&) { heard.push_back("cancel"); });
  // The saved grade index decides which filter button starts selected.
  SubjectManager::sharedManager()->setCommunitySelectedIndex(2);
  auto home = open();
  // Posted twice before any settle: the home must still show a single filter.
  post(CommunityBlockViewController::kShowFilter, {});
  post(CommunityBlockViewController::kShowFilter, {});
  settle(0.3);
  EXPECT_TRUE(home->isFilterShowing());
  int filters = 0;
  for (const auto& v : home->view()->subviews()) filters += std::dynamic_pointer_cast<CommunityFilterView>(v) ? 1 : 0;
  EXPECT_EQ(filters, 1);
  auto filter = shownFilter(home);
  ASSERT_TRUE(filter);
  const auto& names = SubjectManager::sharedManager()->getGradeNames();
  ASSERT_EQ(filter->buttonArray().size(), names.size());
  EXPECT_TRUE(filter->buttonArray()[2]->isSelected());
  EXPECT_EQ(CommunityFilterView::buttonFrame(4), CGRectMake(40, 99, 60, 30));
  EXPECT_DOUBLE_EQ(filter->alphaView->alpha(), 0.7);

  // The grade already chosen still closes, saves and reports.
  ASSERT_TRUE(UIEventSimulator::tapView(filter->buttonArray()[2]));
  settle(0.3);
  EXPECT_EQ(heard, std::vector<std::string>{"grade 2"});
  EXPECT_FALSE(home->isFilterShowing());
  EXPECT_FALSE(shownFilter(home));

  post(CommunityBlockViewController::kShowFilter, {});
  settle(0.3);
  filter = shownFilter(home);
  ASSERT_TRUE(filter);
  // A different grade is saved at once as the selected index.
  ASSERT_TRUE(UIEventSimulator::tapView(filter->buttonArray()[1]));
  settle(0.3);
  EXPECT_EQ(SubjectManager::sharedManager()->getCommunitySelectedIndex(), 1);
  post(CommunityBlockViewController::kShowFilter, {});
  settle(0.3);
  // Confirm reports the saved grade, 1 here, as if it had been chosen again.
  ASSERT_TRUE(UIEventSimulator::tapView(shownFilter(home)->buttonEnsure));
  settle(0.3);
  post(CommunityBlockViewController::kShowFilter, {});
  settle(0.3);
  ASSERT_TRUE(UIEventSimulator::tapView(shownFilter(home)->buttonCancel));
  settle(0.3);
  // Each way of closing the filter reports once, in the order used: a grade tap, a second grade
  // tap, confirm, then cancel.
  EXPECT_EQ(heard, (std::vector<std::string>{"grade 2", "grade 1", "grade 1", "cancel"}));
  // Both observers capture the local `heard` by reference, so they are removed before it goes out
  // of scope.
  center->removeObserver(grade);
  center->removeObserver(cancel);
}

TEST_F(CommunityHome, WhatTheListsTouchesOpen) {
  auto me = logInAs();
  auto home = open();
  auto article = std::make_shared<CommunityArticle>();
  article->setArticleID(42);
  // The user info's `isFriend` of 1 is passed on to the thread screen.
  post(CommunityBlockViewController::kArticleSelected, article, Value{{"isFriend", 1}});
  settle();
  auto thread = std::dynamic_pointer_cast<CommunityDetailViewController>(navigation->topViewController());
  ASSERT_TRUE(thread);
  EXPECT_EQ(thread->article(), article);
  EXPECT_TRUE(thread->isFriend());
  navigation->popViewControllerAnimated(false);
  settle();

  struct HeadCase {
    const char* name;
    std::string userId;
    bool teacher;
    std::int64_t type;
    const char* opens;
  };
  // Oneself opens nothing, a teacher opens the teacher page even with type 1, a non-teacher of
  // type 2 opens nothing, and a type-0 pupil opens the other-user page.
  const std::vector<HeadCase> heads = {
      {"oneself", kMyUserId, false, 0, nullptr},
      {"a teacher of another type", "55", true, 1, "TeacherInfoViewController"},
      {"another type", "56", false, 2, nullptr},
      {"a pupil", "57", false, 0, "OtherUserViewController"},
  };
  for (const HeadCase& c : heads) {
    SCOPED_TRACE(c.name);
    auto user = std::make_shared<User>();
    user->userId = c.userId;
    user->isMtUser = c.teacher;
    user->type = c.type;
    auto topic = std::make_shared<CommunityArticle>();
    topic->setUser(user);
    post(CommunityBlockViewController::kTouchHead, topic);
    settle();
    auto top = navigation->topViewController();
    // A case that opens nothing must leave the home on top, so nothing is popped.
    if (!c.opens) {
      EXPECT_EQ(top, home);
      continue;
    }
    EXPECT_TRUE(ScreenTable::isKindOf(*top, c.opens));
    navigation->popViewControllerAnimated(false);
    settle();
  }

  struct BannerCase {
    std::int64_t destination;
    bool opensActivity;
  };
  for (const BannerCase& c : std::vector<BannerCase>{{2, false}, {1, true}}) {
    SCOPED_TRACE(c.destination);
    auto banner = std::make_shared<BaseBanner>();
    banner->bannerId = 3;
    banner->destination = c.destination;
    banner->activityUrl = "http://127.0.0.1/act/3";
    post(CommunityViewController::kBannerSelected, banner);
    settle();
    auto activity = std::dynamic_pointer_cast<ActivityStandIn>(navigation->topViewController());
    EXPECT_EQ(activity != nullptr, c.opensActivity);
    if (activity) {
      EXPECT_EQ(activity->url, banner->activityUrl);
    }
  }
  navigation->popToViewController(home, false);
  settle();

  // The post button opens the composer, signed in or not.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  ASSERT_TRUE(UIEventSimulator::tapView(home->buttonPost));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<CommunityPostViewController>(navigation->topViewController()));
}

}  // namespace community_home_test
}  // namespace
}  // namespace kelvo
