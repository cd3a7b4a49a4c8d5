// The relation screen and its two pages against the loopback server: which
// page opens first and what the title and tabs read, the nearest page after
// a swipe, pages made once; twenty users a page, the tips, the unfollow
// button's rules, one's own head, a user unfollowed on his profile leaving
// the list on return, and a load-more reply that a refresh overtook.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "UserScreensOverLoopback.h"
#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "kit/control/KXTableView.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UILabel.h"
#include "support/Reply.h"
#include "user/other/OtherUserViewController.h"
#include "user/relation/MyRelationCell.h"
#include "user/relation/MyRelationViewController.h"
#include "user/relation/UserRelationContentViewController.h"

namespace kelvo {
namespace {

using testing::Reply;

constexpr const char* kFollowingPath = "/mobile/selectFollowing.json";
constexpr const char* kFansPath = "/mobile/selectFollowed.json";

// The page with its pulls at hand.
class PulledPage : public UserRelationContentViewController {
 public:
  using UserRelationContentViewController::requestMoreData;
  using UserRelationContentViewController::requestNormalPageData;
};

class RelationScreen : public testing::UserScreensOverLoopback {
 protected:
  static Value users(int first, int count) {
    Value list = Value::array();
    for (int id = first; id < first + count; ++id) {
      list.push_back({{"userId", std::to_string(id)}, {"name", "用户" + std::to_string(id)}, {"title", "学霸"}, {"lv", 3}});
    }
    return envelope(0, {{"userRelationShips", list}});
  }
  std::shared_ptr<MyRelationViewController> open(std::int32_t type, std::shared_ptr<User> owner = nullptr,
                                                 bool followElements = true) {
    auto screen = std::make_shared<MyRelationViewController>();
    screen->setType(type);
    if (owner) screen->setRelationOwner(owner);
    screen->setIsShowFollowElement(followElements);
    show(screen);
    settle();
    return screen;
  }
  void settle() {
    RunLoop::main().advance(0.5);
    EXPECT_TRUE(testing::settleNetwork());
    RunLoop::main().advance(0.5);
  }
  static std::shared_ptr<MyRelationCell> row(const std::shared_ptr<UserRelationContentViewController>& page, int index) {
    page->contentTableView->layoutIfNeeded();
    return std::dynamic_pointer_cast<MyRelationCell>(
        page->contentTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
  }
  static std::shared_ptr<User> other() {
    auto user = std::make_shared<User>();
    user->userId = "30000";
    user->setUsername("学霸小王");
    return user;
  }
};

TEST_F(RelationScreen, OpenedOnTheFollowersPageItReadsAsTheOwnerSays) {
  struct Case {
    const char* name;
    bool another;
    const char* title;
    bool addFriendHidden;
  };
  const Case cases[] = {
      {"my own followers", false, "关注我的", false},
      {"another user's followers", true, "关注他的", true},
  };
  server.route("GET", kFansPath, Reply::json(users(1, 2)));
  server.route("GET", kFollowingPath, Reply::json(users(50, 2)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = open(1, c.another ? other() : nullptr, !c.another);
    EXPECT_EQ(screen->currentIndex(), 1);
    EXPECT_EQ(screen->titleLabel->text(), c.title);
    EXPECT_EQ(screen->buttonSwitchRight->titleForState(UIControlStateNormal), c.title);
    EXPECT_EQ(screen->buttonAddFriend->isHidden(), c.addFriendHidden);
    EXPECT_EQ(screen->viewGreenBar->frame().origin.x, screen->viewGreenBar->frame().size.width);
    // Only the page shown asks.
    EXPECT_EQ(screen->viewControllers()[1]->datas().size(), 2u);
    EXPECT_TRUE(screen->viewControllers()[0]->datas().empty());
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(0.5);
    server.clearRecords();
  }
}

TEST_F(RelationScreen, ASwipeSettlesOnTheNearestPageAndPagesAreMadeOnce) {
  server.route("GET", kFansPath, Reply::json(users(1, 2)));
  server.route("GET", kFollowingPath, Reply::json(users(50, 2)));
  auto screen = open(2);
  EXPECT_EQ(screen->titleLabel->text(), "学霸好友");
  const auto pages = screen->viewControllers();
  const CGFloat width = screen->scrollView->frame().size.width;
  screen->scrollView->setContentOffset(CGPointMake(width / 2, 0), false);
  screen->scrollViewDidEndDecelerating(*screen->scrollView);
  settle();
  EXPECT_EQ(screen->currentIndex(), 1);
  EXPECT_EQ(screen->currentRelationType(), 1);
  EXPECT_EQ(screen->titleLabel->text(), "关注我的");
  screen->scrollView->setContentOffset(CGPointMake(width / 2 - 1, 0), false);
  screen->scrollViewDidEndDecelerating(*screen->scrollView);
  settle();
  EXPECT_EQ(screen->currentIndex(), 0);

  // Back from a pushed screen: the same pages, no new first page.
  navigation->pushViewController(std::make_shared<BaseViewController>(), false);
  RunLoop::main().advance(0.5);
  navigation->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(screen->viewControllers(), pages);
  EXPECT_EQ(server.requestsTo(kFollowingPath).size(), 1u);
  EXPECT_EQ(server.requestsTo(kFansPath).size(), 1u);
}

TEST_F(RelationScreen, TwentyUsersKeepPagingOpenAndAnEmptyPageShowsTheTip) {
  struct Case {
    const char* name;
    int count;
    bool allLoaded;
    bool tip;
  };
  const Case cases[] = {
      {"a full page", 20, false, false},
      {"a short page", 19, true, false},
      {"nobody", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("GET", kFollowingPath, Reply::json(users(1, c.count)));
    auto screen = open(2);
    auto page = screen->viewControllers()[0];
    EXPECT_EQ(page->datas().size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(page->dataOffset(), c.count);
    EXPECT_EQ(page->isAllLoaded(), c.allLoaded);
    EXPECT_TRUE(page->refreshManager());
    EXPECT_EQ(page->viewTips->isHidden(), !c.tip);
    if (c.tip) {
      EXPECT_EQ(page->labelTips->text(), "关注你感兴趣的人，可以快速查看他最近的动态哦。");
    }
    const auto sent = server.requestsTo(kFollowingPath);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().queryParam("limit"), "20");
    EXPECT_EQ(sent.back().queryParam("offset"), "0");
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(0.5);
  }
}

TEST_F(RelationScreen, TheUnfollowButtonShowsOnlyOnAFollowingListWithFollowElements) {
  server.route("GET", kFollowingPath, Reply::json(users(1, 2)));
  server.route("GET", kFansPath, Reply::json(users(1, 2)));
  auto mine = open(2);
  EXPECT_FALSE(row(mine->viewControllers()[0], 0)->buttonCancel->isHidden());
  mine->didPageChange(1);
  settle();
  EXPECT_TRUE(row(mine->viewControllers()[1], 0)->buttonCancel->isHidden());
  navigation->popViewControllerAnimated(false);
  RunLoop::main().advance(0.5);
  auto others = open(2, other(), false);
  EXPECT_TRUE(row(others->viewControllers()[0], 0)->buttonCancel->isHidden());
}

TEST_F(RelationScreen, UnfollowingFromTheRowAsksThenDropsItAndTheOffset) {
  server.route("GET", kFollowingPath, Reply::json(users(1, 3)));
  server.route("GET", "/mobile/unFollowingUser.json", Reply::json(envelope(0)));
  auto screen = open(2);
  auto page = screen->viewControllers()[0];
  ASSERT_TRUE(UIScreenProbe::tapView(row(page, 1)->buttonCancel));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(testing::openAlertTitles(), std::vector<std::string>{"真的要取消关注用户2吗？"});
  ASSERT_TRUE(testing::answerAlert(1));
  settle();
  EXPECT_EQ(server.requestsTo("/mobile/unFollowingUser.json").back().queryParam("userIdString"), "2");
  ASSERT_EQ(page->datas().size(), 2u);
  EXPECT_EQ(page->datas()[1]->userId, "3");
  EXPECT_EQ(page->dataOffset(), 2);
}

TEST_F(RelationScreen, OwnHeadDoesNothingWhileTheRowOpensTheProfile) {
  server.route("GET", kFansPath,
               Reply::json(envelope(0, {{"userRelationShips", {{{"userId", kUserId}, {"name", "我"}, {"lv", 1}}}}})));
  auto screen = open(1, other(), false);
  auto page = screen->viewControllers()[1];
  page->myRelationCellapHead(*row(page, 0));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(page->selectUser(), nullptr);
  page->tableViewDidSelectRowAtIndexPath(*page->contentTableView, NSIndexPath::indexPathForRow(0, 0));
  RunLoop::main().advance(0.5);
  auto profile = std::dynamic_pointer_cast<OtherUserViewController>(navigation->topViewController());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->otherUser()->userId, kUserId);
  navigation->popViewControllerAnimated(false);
  RunLoop::main().advance(0.5);
}

TEST_F(RelationScreen, AUserUnfollowedOnHisProfileLeavesTheListOnReturn) {
  server.route("GET", kFollowingPath, Reply::json(users(1, 3)));
  auto screen = open(2);
  auto page = screen->viewControllers()[0];
  struct Case {
    const char* name;
    bool stillFollowing;
    std::size_t left;
  };
  const Case cases[] = {{"still followed", true, 3}, {"unfollowed", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto user = page->datas()[0];
    // What the profile leaves on the user once he is shown and (un)followed.
    page->tableViewDidSelectRowAtIndexPath(*page->contentTableView, NSIndexPath::indexPathForRow(0, 0));
    user->relation = std::make_shared<UserRelation>();
    user->relation->isFollowing = c.stillFollowing;
    RunLoop::main().advance(0.5);
    navigation->popToViewController(screen, false);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(page->datas().size(), c.left);
    EXPECT_EQ(page->dataOffset(), static_cast<std::int64_t>(c.left));
    EXPECT_EQ(page->selectUser(), nullptr);
  }
  settle();
}

TEST_F(RelationScreen, ALoadMoreReplyOvertakenByARefreshIsDropped) {
  server.route("GET", kFollowingPath, [](const testing::RecordedRequest& request) {
    if (request.queryParam("offset") == "20") {
      Reply late = Reply::json(users(100, 5));
      late.delaySeconds = 1;
      return late;
    }
    return Reply::json(users(1, 20));
  });
  auto page = std::make_shared<PulledPage>();
  show(page);
  page->startLoad();
  settle();
  ASSERT_EQ(page->datas().size(), 20u);
  page->requestMoreData();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFollowingPath).size() == 2; }));
  page->requestNormalPageData();
  // The refresh answers first; the late page arrives after it.
  settle();
  ASSERT_EQ(server.requestsTo(kFollowingPath).size(), 3u);
  EXPECT_EQ(page->datas().size(), 20u);
  EXPECT_EQ(page->dataOffset(), 20);
}

}  // namespace
}  // namespace kelvo
