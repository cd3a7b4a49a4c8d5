// The my-community screen against the loopback server: each page asks for
// its threads only when first shown, the underline follows the pager in
// full, the thread row names the user "我", falls back to the thread's own
// board name and to the posting time, answers a long press with nothing
// but its more button with the delete menu over the holding screen, and a
// thread deleted on its thread screen leaves the offset while one deleted
// through the menu lowers it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "analytics/KXUMSAgent.h"
#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "kit/control/KXTableView.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "service/CommunityOverLoopback.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/Reply.h"
#include "support/SettleNetwork.h"
#include "user/community/UserArticleCell.h"
#include "user/community/UserCommunityContentViewController.h"
#include "user/community/UserCommunityViewController.h"
#include "user/lists/UserListRows.h"
#include "user/screen/UserScreensRegistration.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::topicRecord;

using Articles = CommunityBlockViewController::Articles;

// Routes the loopback server answers for the first page, the one whose isMine is true, and for the
// second page. The tests count requests to each path to tell which page has loaded and how often.
constexpr const char* kMinePath = "/mobile/myTopics.json";
constexpr const char* kRepliedPath = "/mobile/myCommentedTopics.json";

class UserCommunityScreen : public testing::CommunityOverLoopback {
 protected:
  // Registers the screen factories and logs in before anything is pushed, then makes the
  // navigation controller the window's root. Advancing the run loop half a second lets the root
  // finish appearing before a test calls show().
  UserCommunityScreen() {
    registerShellBase();
    registerCommunityScreens();
    registerUserScreens();
    logInAs();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    RunLoop::main().advance(0.5);
  }
  // Advances five seconds so pending animations, timers and replies can finish, then expects
  // settleNetwork to report that the network has gone quiet. Resetting the event simulator stops
  // touch state from one test leaking into the next.
  ~UserCommunityScreen() override {
    RunLoop::main().advance(5);
    EXPECT_TRUE(testing::settleNetwork());
    UIEventSimulator::resetForTesting();
  }

  // Wraps the records in an array under "topics" inside an envelope with code 0. An empty list
  // still yields an empty array, which the empty-page test relies on.
  static Value topics(std::initializer_list<Value> records) {
    Value list = Value::array();
    for (const auto& r : records) list.push_back(r);
    return envelope(0, {{"topics", list}});
  }

  // Pushes the screen without animation. The half-second advance lets it load its view and appear,
  // which starts the first page's request, so a test can wait on that page right after this
  // returns.
  std::shared_ptr<UserCommunityViewController> show() {
    auto screen = std::make_shared<UserCommunityViewController>();
    navigation->pushViewController(screen, false);
    RunLoop::main().advance(0.5);
    return screen;
  }
  // Waits until the page's controller state returns to kIdle, then runs one more short tick so
  // work queued by the reply, such as the table reload, has run. It returns whether idle was
  // reached so that callers can ASSERT on it.
  bool settle(const std::shared_ptr<UserCommunityContentViewController>& page) {
    const bool idle = waitFor([&] { return page->controllerState() == CommunityBlockViewController::kIdle; });
    RunLoop::main().advance(0.01);
    return idle;
  }
  // Forces a layout first so the table has created cells for the loaded rows. The cast gives null
  // when the row is absent or is not a UserArticleCell, and callers assert against that.
  std::shared_ptr<UserArticleCell> row(const std::shared_ptr<UserCommunityContentViewController>& page, int index) {
    page->contentTableView->layoutIfNeeded();
    return std::dynamic_pointer_cast<UserArticleCell>(
        page->contentTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
  }
  // Taps the sheet's button `index` (0 cancels) and lets it slide away.
  static void tapSheetButton(const std::shared_ptr<KXActionSheet>& sheet, std::int64_t index) {
    // Buttons are matched by their tag, not by their position among the subviews. A failed ASSERT
    // here returns only from this helper, and gtest still records the failure.
    for (const auto& sub : sheet->contentView()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(sub);
      if (button && button->tag() == index) {
        ASSERT_TRUE(UIEventSimulator::tapView(button));
      }
    }
    // The half-second advance lets the sheet finish sliding away and leave the view tree, so a
    // following openSheet call finds nothing.
    RunLoop::main().advance(0.5);
  }
  // The sheet shown over the holding screen.
  static std::shared_ptr<KXActionSheet> openSheet(const std::shared_ptr<UserCommunityViewController>& screen) {
    // Searches only the direct subviews of the holding screen's view, not those of its pages. That
    // is how the tests show that the menu sits over the holding screen. Returns the first sheet
    // found, or null.
    for (const auto& view : screen->view()->subviews()) {
      if (auto sheet = std::dynamic_pointer_cast<KXActionSheet>(view)) return sheet;
    }
    return nullptr;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create(UIScreen::mainScreen()->bounds());
  // A plain root controller sits under the pushed screen, so the screen is the second controller
  // on the stack and a pop from a thread screen lands back on it.
  std::shared_ptr<BaseNavigationViewController> navigation =
      BaseNavigationViewController::create(std::make_shared<BaseViewController>());
};

TEST_F(UserCommunityScreen, EachPageAsksForItsThreadsOnlyWhenFirstShown) {
  server.route("GET", kMinePath, Reply::json(topics({topicRecord(1, kMyUserId), topicRecord(2, kMyUserId)})));
  server.route("GET", kRepliedPath, Reply::json(topics({topicRecord(7)})));
  auto screen = show();
  // The screen is expected to own exactly two pages: index 0 lists the user's own threads and
  // index 1 lists the replied ones.
  ASSERT_EQ(screen->viewControllers().size(), 2u);
  auto mine = screen->viewControllers()[0];
  auto replied = screen->viewControllers()[1];
  EXPECT_TRUE(mine->isMine());
  EXPECT_FALSE(replied->isMine());
  ASSERT_TRUE(settle(mine));
  EXPECT_EQ(mine->articles().size(), 2u);
  const auto asked = server.requestsTo(kMinePath);
  ASSERT_EQ(asked.size(), 1u);
  // The first request of a page starts at offset 0 and asks for 10 threads.
  EXPECT_EQ(asked[0].queryParam("offset"), "0");
  EXPECT_EQ(asked[0].queryParam("limit"), "10");
  EXPECT_TRUE(server.requestsTo(kRepliedPath).empty());
  EXPECT_FALSE(screen->alphaView->isHidden());
  // The reply held 2 threads against a limit of 10, and the page then reports that all of its data
  // has loaded.
  EXPECT_TRUE(mine->isDataAllLoaded());

  // The page is current at once; it loads when the underline has moved.
  const CGFloat half = screen->view()->frame().size.width / 2;
  // Tag 101 is the switch to page 1. currentIndex changes at once, but no request has been sent
  // yet.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->view()->viewWithTag(101)));
  EXPECT_EQ(screen->currentIndex(), 1);
  EXPECT_TRUE(server.requestsTo(kRepliedPath).empty());
  // After the advance the underline has finished moving, and only then does page 1 send its first
  // request.
  RunLoop::main().advance(0.5);
  ASSERT_TRUE(settle(replied));
  EXPECT_EQ(server.requestsTo(kRepliedPath).size(), 1u);
  EXPECT_EQ(screen->viewGreenBar->frame().origin.x, half);
  EXPECT_TRUE(screen->alphaView->isHidden());

  // Later switches ask nothing.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->view()->viewWithTag(100)));
  RunLoop::main().advance(0.5);
  ASSERT_TRUE(UIEventSimulator::tapView(screen->view()->viewWithTag(101)));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(server.requestsTo(kMinePath).size(), 1u);
  EXPECT_EQ(server.requestsTo(kRepliedPath).size(), 1u);

  // A swipe moves the underline by the unrounded ratio (an eighth of the
  // content, not 0.13 of it), and settles on the page under the middle.
  screen->scrollView->setContentOffset(CGPointMake(screen->scrollView->contentSize().width / 8, 0), false);
  // The scroll delegate methods are called by hand, so the test decides which of them runs after
  // each offset change.
  screen->scrollViewDidScroll(*screen->scrollView);
  EXPECT_EQ(screen->viewGreenBar->frame().origin.x, screen->view()->frame().size.width / 8);
  // An offset 10 points past half the view's width settles on page 1. Further down, an offset 10
  // points short of it settles back on page 0.
  screen->scrollView->setContentOffset(CGPointMake(half + 10, 0), false);
  screen->scrollViewDidEndDecelerating(*screen->scrollView);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(screen->currentIndex(), 1);
  screen->scrollView->setContentOffset(CGPointMake(half - 10, 0), false);
  screen->scrollViewDidEndDecelerating(*screen->scrollView);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(screen->currentIndex(), 0);
}

TEST_F(UserCommunityScreen, TheRowShowsMeTheBoardAndTheTimeItCanFind) {
  struct Case {
    const char* name;
    const char* authorId;
    std::int64_t blockId;
    std::optional<std::string> lastCommentTime;
    const char* author;
    const char* board;
    const char* date;
  };
  // Board ids 2 and 3 resolve to names from the board list, while 97 falls back to the thread's
  // own block name. An empty comment time and a missing one both fall back to the submit time
  // "3天前".
  const Case cases[] = {
      {"own thread of a listed board", kMyUserId, 2, "刚刚", "我", "学习交流", "刚刚"},
      {"someone's thread of a board no longer listed", "301", 97, "刚刚", "小红", "自己的版块", "刚刚"},
      {"no comment time", kMyUserId, 3, std::string(), "我", "萌图吧", "3天前"},
      {"never commented", "301", 3, std::nullopt, "小红", "萌图吧", "3天前"},
  };
  // loadRow looks the cell up by UserArticleCell::kName, which needs the user screens registered
  // first.
  registerUserScreens();
  // One row is reused for every case, so each setCellContent call must overwrite everything the
  // previous case set.
  auto row = user_list_rows::loadRow<UserArticleCell>(UserArticleCell::kName, nullptr);
  ASSERT_TRUE(row);
  // Indexed by whether the shown name is "我": slot 1 holds the badge x after "我" and slot 0 the
  // badge x after the username. Later cases overwrite earlier ones.
  CGFloat badgeX[2] = {0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto author = std::make_shared<User>();
    author->userId = c.authorId;
    author->setUsername("小红");
    // Every case sets masterType 2, and the badge is expected to be visible in every case.
    author->masterType = 2;
    auto thread = std::make_shared<CommunityArticle>();
    thread->setArticleID(5);
    thread->setUser(author);
    thread->setContent(std::string("求推荐一本数学练习册，最好有详细的解题过程"));
    thread->setSubmitTimeStr("3天前");
    thread->setLastCommentTimeStr(c.lastCommentTime);
    thread->setBlockID(c.blockId);
    thread->setBlockName("自己的版块");
    thread->setType(2);
    row->setCellContent(thread);
    EXPECT_EQ(row->labelUserName->text(), c.author);
    EXPECT_EQ(row->labelGrade->text(), c.board);
    EXPECT_FALSE(row->labelGrade->isHidden());
    EXPECT_FALSE(row->imageViewGrade->isHidden());
    // The base's top mark stays hidden whatever the thread's type.
    EXPECT_TRUE(row->labelTop->isHidden());
    EXPECT_EQ(row->labelDate->text(), c.date);
    // The badge follows the name shown: closer after "我".
    EXPECT_FALSE(row->imageViewMaster->isHidden());
    badgeX[std::string(c.author) == "我"] = row->imageViewMaster->frame().origin.x;
    // The laid-out row height must equal the static height computed from the same thread, so the
    // table's row heights match what the cell draws.
    EXPECT_EQ(row->frame().size.height, UserArticleCell::getCellContentHeight(*thread));
  }
  // The badge after "我" must sit further left than the badge after "小红".
  EXPECT_LT(badgeX[1], badgeX[0]);
}

TEST_F(UserCommunityScreen, ALongPressDoesNothingAndTheMoreButtonOpensTheMenu) {
  server.route("GET", kMinePath, Reply::json(topics({topicRecord(1, kMyUserId), topicRecord(2, kMyUserId)})));
  server.route("GET", kRepliedPath, Reply::json(topics({topicRecord(7), topicRecord(8)})));
  auto screen = show();
  auto mine = screen->viewControllers()[0];
  ASSERT_TRUE(settle(mine));
  // Row 1 is the second of the user's own threads. Its articles()[1] is checked against the menu
  // handler below.
  auto own = row(mine, 1);
  ASSERT_TRUE(own);
  EXPECT_FALSE(own->buttonMore->isHidden());
  // No long-press recognizer on the content view may be enabled. A disabled one, or a recognizer
  // of another kind, passes.
  for (const auto& recognizer : own->contentView()->gestureRecognizers()) {
    EXPECT_FALSE(recognizer->isEnabled() && dynamic_cast<UILongPressGestureRecognizer*>(recognizer.get()));
  }
  // The simulator presses at window coordinates, so the row's bounds are converted to the window
  // before its middle is taken.
  const CGRect frame = own->convertRectToView(own->bounds(), window);
  UIEventSimulator::longPress(window, CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
  RunLoop::main().advance(0.5);
  // After the press there is neither a menu handler nor a sheet on the holding screen.
  EXPECT_FALSE(mine->moreMenuHandler());
  EXPECT_FALSE(openSheet(screen));

  ASSERT_TRUE(UIEventSimulator::tapView(own->buttonMore));
  RunLoop::main().advance(0.5);
  ASSERT_TRUE(mine->moreMenuHandler());
  // The handler holds the very article shown in that row; the shared pointers compare by identity.
  EXPECT_EQ(mine->moreMenuHandler()->article(), mine->articles()[1]);
  auto sheet = openSheet(screen);
  ASSERT_TRUE(sheet);
  // The own-thread menu offers a single action, "删除".
  EXPECT_EQ(sheet->arguments(), std::vector<std::string>{"删除"});
  // Button 0 cancels, and after it the sheet is gone from the holding screen.
  tapSheetButton(sheet, 0);
  EXPECT_FALSE(openSheet(screen));

  // Replies cannot be deleted: no more button, and a press reported all
  // the same only toasts.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->view()->viewWithTag(101)));
  RunLoop::main().advance(0.5);
  auto replied = screen->viewControllers()[1];
  ASSERT_TRUE(settle(replied));
  auto other = row(replied, 0);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->buttonMore->isHidden());
  // The reply row has no visible more button, so the delegate call is made directly to see how the
  // page treats a press on a row it cannot delete.
  replied->communityListCellDidLongPress(*other);
  RunLoop::main().advance(0.1);
  EXPECT_FALSE(replied->moreMenuHandler());
  // Exactly one toast has been shown in this test, so nothing earlier on the own page showed one.
  EXPECT_EQ(testing::shownToastTexts(), std::vector<std::string>{UserCommunityContentViewController::kNoReplyDeleteToast});
}

TEST_F(UserCommunityScreen, ARowOpensItsThreadAndAnEmptyPageShowsItsTip) {
  server.route("GET", kMinePath, Reply::json(topics({topicRecord(1, kMyUserId), topicRecord(2, kMyUserId)})));
  // An empty topics array makes the second page load with no rows.
  server.route("GET", kRepliedPath, Reply::json(topics({})));
  auto screen = show();
  auto mine = screen->viewControllers()[0];
  ASSERT_TRUE(settle(mine));
  // The tip view stays hidden while the page has rows.
  EXPECT_TRUE(mine->viewTips->isHidden());
  auto second = row(mine, 1);
  ASSERT_TRUE(second);
  // Tapping the row's head view pushes the thread screen onto the same navigation controller,
  // holding the identical article.
  ASSERT_TRUE(UIEventSimulator::tapView(second->headView));
  RunLoop::main().advance(0.5);
  auto thread = std::dynamic_pointer_cast<CommunityDetailViewController>(navigation->topViewController());
  ASSERT_TRUE(thread);
  EXPECT_EQ(thread->article(), mine->articles()[1]);
  ASSERT_FALSE(KXUMSAgent::getInstance()->events().empty());
  // The last analytics event recorded is the own-page row event.
  EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, UserCommunityContentViewController::kMineRowEvent);
  // Pops back to the holding screen before switching pages.
  navigation->popViewControllerAnimated(false);
  RunLoop::main().advance(0.5);

  ASSERT_TRUE(UIEventSimulator::tapView(screen->view()->viewWithTag(101)));
  RunLoop::main().advance(0.5);
  auto replied = screen->viewControllers()[1];
  ASSERT_TRUE(settle(replied));
  EXPECT_FALSE(replied->viewTips->isHidden());
  EXPECT_EQ(replied->labelTips->text(), UserCommunityContentViewController::kRepliedTip);

  // Threads deleted elsewhere leave the list; the last one shows the tip.
  for (const auto& deleted : Articles(mine->articles())) {
    Notification note;
    note.name = CommunityDetailViewController::kDeletedNotification;
    note.userInfoObjects[CommunityDetailViewController::kDeletedArticleKey] = deleted;
    NotificationCenter::defaultCenter()->post(note);
  }
  // With the last thread gone, the own page shows its tip with the own-page text.
  EXPECT_TRUE(mine->articles().empty());
  EXPECT_FALSE(mine->viewTips->isHidden());
  EXPECT_EQ(mine->labelTips->text(), UserCommunityContentViewController::kMineTip);
}

TEST_F(UserCommunityScreen, ADeleteOnTheThreadScreenKeepsTheOffsetAndOneThroughTheMenuLowersIt) {
  // Three threads, so the offset after the first load is 3.
  server.route("GET", kMinePath,
               Reply::json(topics({topicRecord(1, kMyUserId), topicRecord(2, kMyUserId), topicRecord(3, kMyUserId)})));
  // Delete is routed for both GET and POST, so the test holds whichever method the request uses.
  server.route("GET", "/mobile/deleteTopic.json", Reply::json(envelope(0)));
  server.route("POST", "/mobile/deleteTopic.json", Reply::json(envelope(0)));
  auto screen = show();
  auto mine = screen->viewControllers()[0];
  ASSERT_TRUE(settle(mine));
  ASSERT_EQ(mine->offset(), 3);

  // The thread screen says this very topic went; an equal copy is not it.
  auto copy = std::make_shared<CommunityArticle>(*mine->articles()[1]);
  for (const auto& deleted : {copy, mine->articles()[0]}) {
    Notification note;
    note.name = CommunityDetailViewController::kDeletedNotification;
    note.userInfoObjects[CommunityDetailViewController::kDeletedArticleKey] = deleted;
    NotificationCenter::defaultCenter()->post(note);
  }
  ASSERT_EQ(mine->articles().size(), 2u);
  EXPECT_EQ(mine->articles()[0]->articleID(), 2);
  // A removal through the thread screen's notification leaves the offset at 3.
  EXPECT_EQ(mine->offset(), 3);

  // Row 0 now shows the thread with ID 2.
  auto own = row(mine, 0);
  ASSERT_TRUE(own);
  ASSERT_TRUE(UIEventSimulator::tapView(own->buttonMore));
  RunLoop::main().advance(0.5);
  auto sheet = openSheet(screen);
  ASSERT_TRUE(sheet) << "the menu shows over the holding screen";
  // Tag 1 is the first action, "删除", since tag 0 cancels.
  tapSheetButton(sheet, 1);
  // The deletion goes on only after the alert that follows is answered with its button 1.
  ASSERT_TRUE(testing::answerAlert(1));
  // Removal waits for the delete reply, so the test polls until one thread is left.
  ASSERT_TRUE(waitFor([&] { return mine->articles().size() == 1; }));
  EXPECT_EQ(mine->articles()[0]->articleID(), 3);
  // A delete through the menu lowers the offset by one, from 3 to 2.
  EXPECT_EQ(mine->offset(), 2);
}

}  // namespace
}  // namespace kelvo
