// Another user's profile against the loopback server: the header (name
// rule, badges, counts), follow and unfollow heard by every open header,
// the login gate, the three lists' paging with duplicates dropped, their
// empty and failed looks, rows opening their screens, the floating strip,
// and pull-to-refresh (header at once, the list half a second later; a
// failed refresh leaves the follow button usable).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "UserScreensOverLoopback.h"
#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "foundation/legacy/Page.h"
#include "kit/control/KXTableView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "service/CommunityOverLoopback.h"
#include "support/Reply.h"
#include "user/other/LoadOtherUserTableViewProxy.h"
#include "user/other/OtherUserDetailViewController.h"
#include "user/other/OtherUserSwitchViewController.h"
#include "user/other/OtherUserViewController.h"
#include "user/other/ShowOtherUserTableViewAdapter.h"
#include "user/relation/MyRelationViewController.h"
#include "user/view/KXRefreshLoadingView.h"
#include "user/view/UpdatingView.h"

namespace kelvo {
namespace {
namespace other_user_screen_test {

using testing::openAlertTitles;
using testing::Reply;

// The header's detail comes from oneinfo, the three tabs each page from their own path, and
// following and unfollowing each have a path of their own. kOtherId is the profile under test, and
// kUserId from the fixture is the logged-in user.
constexpr const char* kOneInfoPath = "/mobile/oneinfo.json";
constexpr const char* kQuestionsPath = "/mobile/onesWenTi.json";
constexpr const char* kAnswersPath = "/mobile/onesDaAn.json";
constexpr const char* kPostsPath = "/mobile/u/onesForumCenter.json";
constexpr const char* kFollowPath = "/mobile/followingUser.json";
constexpr const char* kUnfollowPath = "/mobile/unFollowingUser.json";
constexpr const char* kOtherId = "30000";

class OtherUserScreen : public testing::UserScreensOverLoopback {
 protected:
  // Registering the community screens lets a selected post row push its thread screen, which the
  // tab test checks.
  OtherUserScreen() { registerCommunityScreens(); }

  // Builds a successful oneinfo body with fixed counts, so the header tests can expect adopt "12",
  // agree "34" and friends "12". talletId is a Value so a case can pass a number, the name itself,
  // or an empty string.
  static Value detail(const std::string& userId, const std::string& name, Value talletId, int starType,
                      bool following = false) {
    return envelope(0, {{"uId", userId},
                        {"uName", name},
                        {"talletId", talletId},
                        {"starType", starType},
                        {"adoptedDaAnNum", 12},
                        {"zanNum", 34},
                        {"followingCount", 5},
                        {"followedCount", 7},
                        {"following", following}});
  }
  // Ids run from first to first + count - 1 and are sent as strings. For example, questions(8, 10)
  // gives 8..17, and a count of 0 gives an empty page that still succeeds.
  static Value questions(int first, int count) {
    Value list = Value::array();
    for (int id = first; id < first + count; ++id) {
      list.push_back({{"id", std::to_string(id)}, {"type", 1}, {"content", "第" + std::to_string(id) + "题"},
                      {"submitTimeString", "10分钟前"}, {"grade", 4}, {"course", 2}});
    }
    return envelope(0, {{"wenTis", list}});
  }
  // Each id becomes one topic record under "topics", in the order given.
  static Value posts(std::initializer_list<long long> ids) {
    Value list = Value::array();
    for (auto id : ids) list.push_back(testing::topicRecord(id));
    return envelope(0, {{"topics", list}});
  }
  static std::shared_ptr<User> userWithId(const std::string& id, const std::string& name = "学霸小王") {
    auto user = std::make_shared<User>();
    user->userId = id;
    user->setUsername(name);
    return user;
  }
  // Routes every list empty and the detail of `kOtherId`, unless a test
  // routed them already.
  void routeQuietly() {
    // The questions path is left unrouted here, so every test routes it itself with the page sizes
    // it needs.
    server.route("GET", kOneInfoPath, Reply::json(detail(kOtherId, "学霸小王", 90030000123LL, 3)));
    server.route("GET", kAnswersPath, Reply::json(envelope(0, {{"daAns", Value::array()}})));
    server.route("GET", kPostsPath, Reply::json(envelope(0, {{"topics", Value::array()}})));
  }
  // Pushes the profile and lets its header's detail come (the detail goes
  // through the response cache's worker before it is sent).
  std::shared_ptr<OtherUserViewController> open(const std::shared_ptr<User>& user) {
    // Counting earlier oneinfo requests before the push lets the wait see this screen's own
    // request, even when another profile is already open.
    const std::size_t asked = server.requestsTo(kOneInfoPath).size();
    auto screen = show(std::make_shared<OtherUserViewController>(user));
    // The wait only proves the request went out; settle then lets the reply arrive and the header
    // fill in.
    EXPECT_TRUE(waitFor([&] { return server.requestsTo(kOneInfoPath).size() > asked; }));
    settle();
    return screen;
  }
  // The main loop advances on both sides of draining the network, so work queued before the
  // replies and work queued by them both get to run.
  void settle() {
    RunLoop::main().advance(0.5);
    EXPECT_TRUE(testing::settleNetwork());
    RunLoop::main().advance(0.5);
  }
  static std::shared_ptr<ShowOtherUserTableViewAdapter> shown(const std::shared_ptr<OtherUserViewController>& s) {
    // Yields the adapter the table is currently showing, or null if the data source is of another
    // type.
    return std::dynamic_pointer_cast<ShowOtherUserTableViewAdapter>(s->tableView->dataSource());
  }
  // Lets go of the table at `offsetY`, as the end of a drag.
  static void releaseAt(const std::shared_ptr<OtherUserViewController>& screen, CGFloat offsetY) {
    // The offset is moved first so the adapter's release handler reads the pulled position from
    // the table.
    screen->tableView->setContentOffset(CGPointMake(0, offsetY), false);
    CGPoint target = CGPointMake(0, offsetY);
    // Zero velocity with a target equal to the offset makes this a release at rest at that point.
    shown(screen)->scrollViewWillEndDragging(*screen->tableView, CGPointMake(0, 0), target);
  }
};

TEST_F(OtherUserScreen, TheHeaderShowsTheNameRuleTheBadgeAndTheCounts) {
  struct Case {
    const char* name;
    Value talletId;
    int starType;
    const char* shown;
    const char* badge;  // null: hidden
  };
  // A numeric account number unlike the name is shown in parentheses after it, and an account
  // number equal to the name adds nothing. Case one checks that starType 1 picks the master_1
  // badge and case two that 4 picks master_3, and the third case hides the badge.
  const Case cases[] = {
      {"account number differs", 90030000123LL, 1, "学霸小王(90030000123)", "image_master_1_mini.png"},
      {"account number is the name", "学霸小王", 4, "学霸小王", "image_master_3_mini.png"},
      {"no account number, no badge", "", 0, "学霸小王", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("GET", kOneInfoPath, Reply::json(detail(kOtherId, "学霸小王", c.talletId, c.starType)));
    routeQuietly();
    // Routed again after routeQuietly, which also routes oneinfo, so the case's own detail is the
    // one served.
    server.route("GET", kOneInfoPath, Reply::json(detail(kOtherId, "学霸小王", c.talletId, c.starType)));
    server.route("GET", kQuestionsPath, Reply::json(questions(1, 0)));
    auto screen = open(userWithId(kOtherId));
    auto header = screen->detailController;
    EXPECT_EQ(header->usernameLabel->text(), c.shown);
    EXPECT_EQ(header->masterImageView->isHidden(), c.badge == nullptr);
    if (c.badge) {
      EXPECT_EQ(header->masterImageView->image(), UIImage::imageNamed(c.badge));
    }
    EXPECT_EQ(header->adoptCountLabel->text(), "12");
    EXPECT_EQ(header->agreeCountLabel->text(), "34");
    EXPECT_EQ(header->niceFriendsNum->text(), "12");
    // On another user's profile the follow button is visible and usable; on one's own it is
    // hidden, as the next test checks.
    EXPECT_FALSE(header->followButton->isHidden());
    EXPECT_TRUE(header->followButton->isEnabled());
    EXPECT_EQ(screen->labelHeadTitle->text(), "学霸小王");
    EXPECT_EQ(server.requestsTo(kOneInfoPath).back().queryParam("userIdString"), kOtherId);
    // The profile is popped and the loop advanced, so each case pushes and loads a fresh screen.
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(0.5);
  }
}

TEST_F(OtherUserScreen, FollowingOnOneHeaderMovesEveryOpenHeader) {
  routeQuietly();
  server.route("GET", kQuestionsPath, Reply::json(questions(1, 0)));
  // The reply is chosen by the userIdString the request carries, so the own profile and the other
  // profile get different details from one route.
  server.route("GET", kOneInfoPath, [](const testing::RecordedRequest& request) {
    return request.queryParam("userIdString") == kOtherId ? Reply::json(detail(kOtherId, "学霸小王", "", 0))
                                                          : Reply::json(detail(kUserId, "我自己", "", 0));
  });
  server.route("GET", kFollowPath, Reply::json(envelope(0)));
  server.route("GET", kUnfollowPath, Reply::json(envelope(0)));
  // My own profile first, then another's reached from it.
  auto mine = open(userWithId(kUserId, "我自己"));
  EXPECT_TRUE(mine->detailController->followButton->isHidden());
  auto other = open(userWithId(kOtherId));
  auto header = other->detailController;
  ASSERT_TRUE(UIScreenProbe::tapView(header->followButton));
  settle();
  // One tap sends exactly one follow request. The friend count rises from 12 to 13 on both
  // headers, and the button takes the followed image but stays enabled so it can be tapped to
  // unfollow.
  EXPECT_EQ(server.requestsTo(kFollowPath).size(), 1u);
  EXPECT_EQ(header->niceFriendsNum->text(), "13");
  EXPECT_EQ(mine->detailController->niceFriendsNum->text(), "13");
  EXPECT_TRUE(header->otherUser()->relation->isFollowing);
  EXPECT_EQ(header->followButton->backgroundImageForState(UIControlStateNormal),
            UIImage::imageNamed("button_other_user_follow_disable.png"));
  EXPECT_TRUE(header->followButton->isEnabled());

  // Unfollowing asks first; "是的" sends it.
  ASSERT_TRUE(UIScreenProbe::tapView(header->followButton));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{"真的要取消关注学霸小王吗？"});
  // Index 1 is the confirming button; only after it does the unfollow request go out and both
  // counts return to 12.
  ASSERT_TRUE(testing::answerAlert(1));
  settle();
  EXPECT_EQ(server.requestsTo(kUnfollowPath).size(), 1u);
  EXPECT_EQ(header->niceFriendsNum->text(), "12");
  EXPECT_EQ(mine->detailController->niceFriendsNum->text(), "12");
  EXPECT_FALSE(header->otherUser()->relation->isFollowing);
}

TEST_F(OtherUserScreen, ALoggedOutFollowMeetsTheLoginGateAndSendsNothing) {
  routeQuietly();
  server.route("GET", kQuestionsPath, Reply::json(questions(1, 0)));
  // With no user logged in, the follow tap is stopped before any request.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  auto screen = open(userWithId(kOtherId));
  ASSERT_TRUE(UIScreenProbe::tapView(screen->detailController->followButton));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(openAlertTitles(), std::vector<std::string>{"你还没有登录，请先登录哦~"});
  // Index 0 dismisses the gate, after which the follow path must still have no requests.
  ASSERT_TRUE(testing::answerAlert(0));
  settle();
  EXPECT_TRUE(server.requestsTo(kFollowPath).empty());
}

// The offset moves by 10 per page even when duplicates are dropped: page 2 keeps only 11..17, 17
// held in all, yet the next request asks offset 20. A full page of 10 keeps paging open, and the 7
// on page 3 closes it, giving 24 held.
TEST_F(OtherUserScreen, TheQuestionsListPagesByTheRepliesLengthAndDropsWhatItHolds) {
  routeQuietly();
  // Page 1: questions 1..10; page 2: 8..17 (three already held); page 3: 7.
  server.route("GET", kQuestionsPath, std::vector<Reply>{Reply::json(questions(1, 10)), Reply::json(questions(8, 10)),
                                                         Reply::json(questions(18, 7))});
  auto screen = open(userWithId(kOtherId));
  auto loader = screen->loadQuestionsProxy;
  auto adapter = loader->adapter();
  EXPECT_EQ(loader->data().size(), 10u);
  EXPECT_EQ(loader->currentPage()->offset, 10u);
  EXPECT_FALSE(adapter->noMoreData);
  // There are two more rows than questions, because rows 0 and 1 are not list items, as the tab
  // test shows.
  EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 12);

  loader->loadMoreOtherUserTrends();
  settle();
  // Seven new ones; the full page keeps paging open.
  EXPECT_EQ(loader->data().size(), 17u);
  EXPECT_EQ(loader->currentPage()->offset, 20u);
  EXPECT_FALSE(adapter->noMoreData);

  loader->loadMoreOtherUserTrends();
  settle();
  EXPECT_EQ(loader->data().size(), 24u);
  EXPECT_TRUE(adapter->noMoreData);
  const auto sent = server.requestsTo(kQuestionsPath);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].queryParam("offset"), "10");
  EXPECT_EQ(sent[2].queryParam("offset"), "20");
}

TEST_F(OtherUserScreen, EmptyAndFailedFirstPagesShowTheirOwnLooks) {
  routeQuietly();
  // Code 7 fails the first page, leaving no data, the error flag set, and the retry footer in
  // place of the empty text.
  server.route("GET", kQuestionsPath, Reply::json(envelope(7, Value::object())));
  auto screen = open(userWithId(kOtherId));
  auto adapter = screen->showQuestionsAdapter;
  // Failed: the retry footer, no empty text, not complete.
  EXPECT_TRUE(adapter->error);
  EXPECT_FALSE(adapter->noMoreData);
  EXPECT_TRUE(screen->loadQuestionsProxy->data().empty());
  EXPECT_EQ(screen->tableView->tableFooterView(), adapter->loadMoreDataView);
  EXPECT_EQ(adapter->loadMoreDataButton->titleForState(UIControlStateNormal), "点击重试");
  EXPECT_TRUE(screen->showMessageLabel->isHidden());

  // The retry asks again from the start.
  server.route("GET", kQuestionsPath, Reply::json(questions(1, 3)));
  // Laid out first so the footer button has its frame before the tap.
  screen->tableView->layoutIfNeeded();
  ASSERT_TRUE(UIScreenProbe::tapView(adapter->loadMoreDataButton));
  settle();
  // The retry asks from offset 0. Three items are fewer than a full page, so paging closes and the
  // footer goes away.
  EXPECT_EQ(server.requestsTo(kQuestionsPath).back().queryParam("offset"), "0");
  EXPECT_EQ(screen->loadQuestionsProxy->data().size(), 3u);
  EXPECT_FALSE(adapter->error);
  EXPECT_TRUE(adapter->noMoreData);
  EXPECT_EQ(screen->tableView->tableFooterView(), nullptr);

  // The posts tab answers nothing: its empty text and picture, no footer.
  ASSERT_TRUE(UIScreenProbe::tapView(screen->switchController->cellCommunitiesButton));
  settle();
  EXPECT_TRUE(screen->showCommunitiesAdapter->noMoreData);
  EXPECT_FALSE(screen->showMessageLabel->isHidden());
  EXPECT_EQ(screen->showMessageLabel->text(), "TA还没有发过帖哦~");
  EXPECT_FALSE(screen->showEmptyTipImage->isHidden());
  EXPECT_EQ(screen->tableView->tableFooterView(), nullptr);
}

TEST_F(OtherUserScreen, TabsDisableTheirButtonsInBothStripsAndRowsOpenTheirScreens) {
  routeQuietly();
  server.route("GET", kQuestionsPath, Reply::json(questions(1, 0)));
  server.route("GET", kPostsPath, Reply::json(posts({801, 802})));
  auto screen = open(userWithId(kOtherId));
  auto strip = screen->switchController;
  // The selected tab's button is disabled in both the in-table strip and the floating copy.
  EXPECT_FALSE(strip->cellQuestionsButton->isEnabled());
  EXPECT_FALSE(strip->topQuestionsButton->isEnabled());
  // The floating copy, once the header is out of sight.
  screen->tableView->setContentOffset(CGPointMake(0, screen->detailController->getCellHeight()), false);
  ASSERT_FALSE(screen->topSwitchBackground->isHidden());
  ASSERT_TRUE(UIScreenProbe::tapView(strip->topCommunitiesButton));
  settle();
  EXPECT_FALSE(strip->cellCommunitiesButton->isEnabled());
  EXPECT_FALSE(strip->topCommunitiesButton->isEnabled());
  EXPECT_TRUE(strip->cellQuestionsButton->isEnabled());
  EXPECT_TRUE(strip->topQuestionsButton->isEnabled());
  EXPECT_EQ(shown(screen), screen->showCommunitiesAdapter);
  // The two posts are rows 2 and 3 after the two leading rows, so row 3 is the second post, 802.
  EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 4);

  // Rows 0 and 1 open nothing; a post opens its thread.
  for (int row : {0, 1}) {
    // Selecting either leading row must leave this screen on top.
    screen->showCommunitiesAdapter->tableViewDidSelectRowAtIndexPath(*screen->tableView,
                                                                     NSIndexPath::indexPathForRow(row, 0));
  }
  RunLoop::main().advance(0.5);
  EXPECT_EQ(navigation->topViewController(), screen);
  screen->showCommunitiesAdapter->tableViewDidSelectRowAtIndexPath(*screen->tableView,
                                                                   NSIndexPath::indexPathForRow(3, 0));
  RunLoop::main().advance(0.5);
  auto thread = std::dynamic_pointer_cast<CommunityDetailViewController>(navigation->topViewController());
  ASSERT_TRUE(thread);
  EXPECT_EQ(thread->article()->articleID(), 802);
}

TEST_F(OtherUserScreen, TheFloatingStripShowsOnceTheHeaderHasScrolledAway) {
  routeQuietly();
  server.route("GET", kQuestionsPath, Reply::json(questions(1, 10)));
  auto screen = open(userWithId(kOtherId));
  // The strip appears only when the offset is strictly greater than the header height minus 64.
  // For example, with a height of 300 it is hidden at 236 and shown at 237.
  const CGFloat threshold = screen->detailController->getCellHeight() - 64;
  EXPECT_TRUE(screen->topSwitchBackground->isHidden());
  screen->tableView->setContentOffset(CGPointMake(0, threshold + 1), false);
  EXPECT_FALSE(screen->topSwitchBackground->isHidden());
  screen->tableView->setContentOffset(CGPointMake(0, threshold), false);
  EXPECT_TRUE(screen->topSwitchBackground->isHidden());
}

TEST_F(OtherUserScreen, APullPastTheThresholdReloadsTheHeaderAtOnceAndTheListLater) {
  routeQuietly();
  server.route("GET", kQuestionsPath, Reply::json(questions(1, 10)));
  auto screen = open(userWithId(kOtherId));
  // Releases are measured against the refresh view's first-phase offset, pulled upward as negative
  // offsets.
  const CGFloat phaseOne = screen->refreshUpdateView->phaseOneOffsetY();

  // Not far enough: nothing.
  releaseAt(screen, -(phaseOne - 1));
  settle();
  EXPECT_EQ(server.requestsTo(kOneInfoPath).size(), 1u);

  // A failing header reload: the button comes back usable.
  server.route("GET", kOneInfoPath, Reply::json(envelope(9, Value::object())));
  releaseAt(screen, -(phaseOne + 1));
  // The refresh view is updating as soon as the release lands, before any reply.
  EXPECT_TRUE(screen->updateView->is_updating());
  EXPECT_EQ(server.requestsTo(kQuestionsPath).size(), 1u);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kOneInfoPath).size() == 2; }));
  // At 0.4 s after the header request the list still has not been asked again; after 0.6 s it has,
  // from offset 0.
  RunLoop::main().advance(0.4);
  EXPECT_EQ(server.requestsTo(kQuestionsPath).size(), 1u);
  RunLoop::main().advance(0.2);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kQuestionsPath).size() == 2; }));
  EXPECT_EQ(server.requestsTo(kQuestionsPath).back().queryParam("offset"), "0");
  settle();
  // Once both replies land the refresh ends, and despite the failed header the follow button is
  // visible and enabled.
  EXPECT_FALSE(screen->updateView->is_updating());
  EXPECT_FALSE(screen->detailController->followButton->isHidden());
  EXPECT_TRUE(screen->detailController->followButton->isEnabled());
  // The unselected lists reload from 0 when next chosen.
  ASSERT_TRUE(UIScreenProbe::tapView(screen->switchController->cellAnswersButton));
  settle();
  EXPECT_EQ(server.requestsTo(kAnswersPath).back().queryParam("offset"), "0");
}

TEST_F(OtherUserScreen, TheFriendCountOpensThatUsersRelationsWithoutFollowElements) {
  routeQuietly();
  server.route("GET", kQuestionsPath, Reply::json(questions(1, 0)));
  server.route("GET", "/mobile/selectFollowing.json", Reply::json(envelope(0, {{"userRelationShips", Value::array()}})));
  auto screen = open(userWithId(kOtherId));
  // Tapping the friend count pushes the relation screen for this user, with the add-friend button
  // hidden and owner type 2.
  ASSERT_TRUE(UIScreenProbe::tapView(screen->detailController->buttonFriendNum));
  RunLoop::main().advance(0.5);
  auto relations = std::dynamic_pointer_cast<MyRelationViewController>(navigation->topViewController());
  ASSERT_TRUE(relations);
  EXPECT_TRUE(relations->buttonAddFriend->isHidden());
  EXPECT_EQ(relations->relationOwnerType(), 2);
  settle();
  // The relation list is requested with the other user's id, not the logged-in user's.
  EXPECT_EQ(server.requestsTo("/mobile/selectFollowing.json").back().queryParam("userIdString"), kOtherId);
}

}  // namespace other_user_screen_test
}  // namespace
}  // namespace kelvo
