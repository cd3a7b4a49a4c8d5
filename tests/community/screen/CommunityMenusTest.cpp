// The thread's menus by taps on their sheets and alerts against the
// loopback server: the entries of one's own and another's thread, the
// reason sheet after the first has closed, reports with their cause, and
// deletion with its confirmation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "community/screen/CommunityDetailCommentMenuHandler.h"
#include "community/screen/CommunityDetailMoreMenuHandler.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "service/CommunityOverLoopback.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/Reply.h"

namespace kelvo {
namespace {

using testing::answerAlert;
using testing::openAlertTitles;
using testing::Reply;
using testing::shownToastTexts;

// Tests build the thread's menu handlers over the root view of a visible window, show them, and
// find the resulting action sheets among the root's subviews by tag: tag 0 is the first menu and
// tag 1 the reason sheet. Buttons are tapped through the screen probe, matched by their tag, and
// the clock then moves half a second while the sheet slides. The `Screen` double records each
// delegate callback as a string and answers the author-only question from its `filtering` flag.
// Report and delete calls reach the loopback server, and toasts and alerts are read through the
// capture helpers.
constexpr const char* kReportPath = "/mobile/jubaoForum.json";
constexpr const char* kDeletePath = "/mobile/deleteTopic.json";

// Implements both delegate interfaces so the list and detail menus can share one recorder. Each
// callback appends one word to `calls`, and the tests compare those words in order.
class Screen : public CommunityListMoreMenuHandlerDelegate, public CommunityDetailMoreMenuHandlerDelegate {
 public:
  void communityListMoreMenuHandlerDidDeleteCommunityArticle(CommunityListMoreMenuHandler&,
                                                             const std::shared_ptr<CommunityArticle>& a) override {
    calls.push_back("deleted " + std::to_string(a->articleID()));
  }
  void communityListMoreMenuHandlerDidFinish(CommunityListMoreMenuHandler&) override { calls.push_back("finished"); }
  void communityDetailMoreMenuHandlerNeedShare(CommunityDetailMoreMenuHandler&) override { calls.push_back("share"); }
  void communityDetailMoreMenuHandlerDidSelectFilter(CommunityDetailMoreMenuHandler&) override {
    calls.push_back("filter");
  }
  void communityDetailMoreMenuHandlerDidSelectJumpFloor(CommunityDetailMoreMenuHandler&) override {
    calls.push_back("jump");
  }
  // Decides the author-only entry: off gives "只看楼主" on one's own thread, on gives "查看全部评论" as the
  // first entry on another's.
  bool communityDetailMoreMenuHandlerShouldFilter(CommunityDetailMoreMenuHandler&) override { return filtering; }
  std::vector<std::string> calls;
  bool filtering = false;
};

class CommunityMenus : public testing::CommunityOverLoopback {
 protected:
  // The window gets half a second to settle before login. After `logInAs`, threads whose author is
  // `kMyUserId` count as one's own.
  CommunityMenus() {
    registerShellBase();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    RunLoop::main().advance(0.5);
    logInAs();
  }
  // Toasts fade out on the manual clock.
  void TearDown() override { RunLoop::main().advance(5); }
  // Runs after `TearDown` has let the toasts fade, so the simulator reset comes last.
  ~CommunityMenus() override { UIEventSimulator::resetForTesting(); }

  // Article 77 with only an author id set; that id alone decides whether the menus treat it as
  // one's own thread.
  static std::shared_ptr<CommunityArticle> thread(const std::string& authorId) {
    auto a = std::make_shared<CommunityArticle>();
    a->setArticleID(77);
    auto author = std::make_shared<User>();
    author->userId = authorId;
    a->setUser(author);
    return a;
  }
  // The delegate is set before `show`, and half a second lets the sheet slide in before its titles
  // are read.
  std::shared_ptr<CommunityDetailMoreMenuHandler> openMore(const std::string& authorId) {
    auto menu = CommunityDetailMoreMenuHandler::handlerWithArticle(thread(authorId), root->view());
    menu->setDelegate(screen);
    menu->show();
    RunLoop::main().advance(0.5);
    return menu;
  }
  // Returns null when no sheet with that tag is attached, so tests can check both that a sheet
  // opened and that one has gone.
  std::shared_ptr<KXActionSheet> sheet(std::int64_t tag) const {
    for (const auto& view : root->view()->subviews()) {
      auto found = std::dynamic_pointer_cast<KXActionSheet>(view);
      if (found && found->tag() == tag) return found;
    }
    return nullptr;
  }
  // An absent sheet yields an empty list, so comparing titles fails cleanly instead of
  // dereferencing null.
  std::vector<std::string> titles(std::int64_t tag) const {
    auto shown = sheet(tag);
    return shown ? shown->arguments() : std::vector<std::string>{};
  }
  // Taps button `index` of the sheet of `tag`; the caller lets it slide.
  void press(std::int64_t tag, std::int64_t index) {
    auto shown = sheet(tag);
    // An ASSERT inside this void helper returns from the helper only, so the calling test keeps
    // running after the failure is recorded.
    ASSERT_NE(shown, nullptr) << "sheet " << tag;
    for (const auto& view : shown->contentView()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(view);
      if (button && button->tag() == index) {
        ASSERT_TRUE(UIScreenProbe::tapView(button));
        return;
      }
    }
    FAIL() << "no button " << index;
  }
  void tap(std::int64_t tag, std::int64_t index) {
    press(tag, index);
    RunLoop::main().advance(0.5);
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

TEST_F(CommunityMenus, OwnAndOtherThreadsListTheirEntriesAndRouteThem) {
  struct Row {
    const char* name;
    const char* author;
    bool filtering;
    std::vector<std::string> titles;
    std::vector<const char*> byIndex;  // what index 1, 2, ... tells the screen
  };
  const Row rows[] = {
      {"own thread", kMyUserId, false, {"删除", "分享", "只看楼主", "跳转楼层", "举报帖子"}, {"", "share", "filter", "jump"}},
      {"someone else's, author-only on", "301", true, {"查看全部评论", "分享", "跳转楼层", "举报帖子"}, {"filter", "share", "jump"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    screen->filtering = row.filtering;
    // Entry i + 1 of the sheet should produce `byIndex[i]`. An empty string marks the deletion
    // entry, which is skipped here.
    for (std::size_t i = 0; i < row.byIndex.size(); ++i) {
      if (std::string(row.byIndex[i]).empty()) continue;  // the deletion: its own test
      // A new menu for each entry, since each tap closes the sheet.
      auto menu = openMore(row.author);
      EXPECT_EQ(titles(0), row.titles);
      screen->calls.clear();
      tap(0, static_cast<std::int64_t>(i + 1));
      ASSERT_FALSE(screen->calls.empty());
      EXPECT_EQ(screen->calls.front(), row.byIndex[i]);
      // None of these entries opens the reason sheet.
      EXPECT_EQ(sheet(1), nullptr);
    }
  }
  // Sharing, filtering and jumping are handled by the screen alone, so none of them reaches the
  // server.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CommunityMenus, TheReasonSheetOpensAfterTheFirstClosedAndTheChosenReasonIsSent) {
  server.route("POST", kReportPath, Reply::json(envelope(0)));
  auto menu = openMore("301");
  // Entry 4 on another's thread is "举报帖子". `press` does not move the clock, so the first sheet is
  // still on screen.
  press(0, 4);
  // The first sheet is sliding away: no second one yet.
  EXPECT_EQ(sheet(1), nullptr);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(sheet(0), nullptr);
  const std::vector<std::string> reasons = titles(1);
  ASSERT_GE(reasons.size(), 2u);
  EXPECT_EQ(reasons, menu->reportReasons());
  // The second reason is chosen, so its text must be sent as `cause`.
  tap(1, 2);
  ASSERT_TRUE(waitFor([&] { return !shownToastTexts().empty(); }));
  auto sent = server.requestsTo(kReportPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("cause"), reasons[1]);
  EXPECT_EQ(sent[0].formField("topicId"), "77");
  EXPECT_EQ(shownToastTexts().back(), "我们已经收到你的举报，谢谢！");
}

TEST_F(CommunityMenus, AFloorReportNamesTheFloorAndAFailureShowsTheDetail) {
  // The report reply fails with code 7, and the toast then carries the reply's detail text.
  server.route("POST", kReportPath, Reply::json(envelope(7)));
  auto menu = CommunityDetailCommentMenuHandler::handlerWithArticle(thread("301"), root->view());
  auto floor = std::make_shared<CommunityComment>();
  floor->setCommentID(5512);
  menu->showWithComment(floor);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(titles(0), std::vector<std::string>{"举报"});
  tap(0, 1);
  ASSERT_NE(sheet(1), nullptr);
  // The first reason, with the floor's `commentId` in place of a topic id.
  tap(1, 1);
  ASSERT_TRUE(waitFor([&] { return !shownToastTexts().empty(); }));
  auto sent = server.requestsTo(kReportPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("commentId"), "5512");
  EXPECT_EQ(sent[0].formField("cause"), menu->reportReasons().at(0));
  EXPECT_EQ(shownToastTexts().back(), "d7");
}

TEST_F(CommunityMenus, ADeletionIsConfirmedThenTellsTheTopicBeforeFinishing) {
  struct Row {
    const char* name;
    std::int64_t confirm;
    long long code;
    std::vector<std::string> calls;
    std::size_t requests;
  };
  // `confirm` is the alert button index: 1 confirms and 0 cancels. The confirmed row posts and
  // reports the deletion. A cancel sends nothing. A refusal by the server sends the request but
  // still only finishes.
  const Row rows[] = {
      {"confirmed", 1, 0, {"deleted 77", "finished"}, 1},
      {"cancelled at the confirmation", 0, 0, {"finished"}, 0},
      {"refused by the server", 1, 3, {"finished"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The request log and the delete route are reset for each row, so the counts and reply codes
    // apply to that row alone.
    server.clearRecords();
    server.route("GET", kDeletePath, Reply::json(envelope(row.code)));
    auto menu = openMore(kMyUserId);
    screen->calls.clear();
    tap(0, 1);
    EXPECT_EQ(openAlertTitles(), std::vector<std::string>{"确定要删除这个帖子吗？"});
    ASSERT_TRUE(answerAlert(row.confirm));
    RunLoop::main().advance(0.5);
    // The screen may let its menu go while the deletion runs.
    menu.reset();
    // The callbacks come after the server replies, so `waitFor` polls for them instead of relying
    // on a fixed advance.
    ASSERT_TRUE(waitFor([&] { return !screen->calls.empty(); }));
    EXPECT_EQ(screen->calls, row.calls);
    EXPECT_EQ(server.requestsTo(kDeletePath).size(), row.requests);
    // A refused deletion leaves an alert with the reply's detail, which must be dismissed before
    // the next row opens its menu.
    if (row.code != 0) {
      EXPECT_EQ(openAlertTitles(), std::vector<std::string>{"d3"});
      ASSERT_TRUE(answerAlert(0));
      RunLoop::main().advance(0.5);
    }
  }
}

TEST_F(CommunityMenus, AListMenuOfSomeoneElsesTopicShowsNothing) {
  auto menu = CommunityListMoreMenuHandler::handlerWithArticle(thread("301"), root->view());
  menu->show();
  RunLoop::main().advance(0.5);
  // The list menu on someone else's topic puts up no sheet at all.
  EXPECT_EQ(sheet(0), nullptr);
}

}  // namespace
}  // namespace kelvo
