// An article's comments by real events: pages from the fixture server,
// typing into the composer, taps on rows.
#include "daily/screen/DailyCommentViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "daily/model/DailyComment.h"
#include "daily/service/DailyService.h"
#include "daily/view/DailyCommentCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "user/other/OtherUserViewController.h"
#include "user/screen/UserScreensRegistration.h"
#include "daily/screen/DailyScreenFixture.h"

namespace kelvo {
namespace {

using testing::Reply;

// The three service paths the fixture server answers: the comment list, posting a comment, and
// praising one.
constexpr const char* kComments = "/mobile/getDpPingLun.json";
constexpr const char* kPost = "/mobile/addDpPingLun.json";
constexpr const char* kPraise = "/mobile/doZan2DpPingLun.json";

class DailyComments : public testing::DailyScreenFixture {
 protected:
  // A comment record of article 77 whose content is built from its id, so rows can be told apart
  // by id; userId sets the author, which is compared with the signed-in user, and praises sets
  // zanNum.
  static Value comment(int id, const std::string& userId = "30001", int praises = 0) {
    return {{"articleId", 77}, {"id", id}, {"content", "评论" + std::to_string(id)}, {"userName", "小红"},
            {"userId", userId}, {"submitTimeString", "1分钟前"}, {"zanNum", praises}};
  }
  // Wraps the comments in a success envelope under dailyPaperPingLuns, the list the screen reads.
  static Reply page(std::vector<Value> comments) {
    Value list = Value::array();
    for (auto& c : comments) list.push_back(std::move(c));
    return Reply::json(envelope(0, {{"dailyPaperPingLuns", list}}));
  }
  // Builds count comments with consecutive ids from first: ids(1, 11) gives ids 1 through 11.
  static Reply ids(int first, int count) {
    std::vector<Value> list;
    for (int id = first; id < first + count; ++id) list.push_back(comment(id));
    return page(std::move(list));
  }
  // Opened as a page opens it: by name, with the article id as argument.
  // Makes the screen and loads its view, which asks for the first page;
  // `push` then shows it.
  void make() {
    screen = std::dynamic_pointer_cast<DailyCommentViewController>(ScreenTable::create("DailyCommentViewController"));
    ASSERT_TRUE(screen);
    screen->setInputArguments(Value{{"key_daily_id", 77}});
    screen->view();
  }
  void open() {
    make();
    push(screen);
  }
  // The first-load view hides once the first page has been handled.
  bool firstPageShown() { return waitFor([&] { return screen->viewFirstLoad->isHidden(); }); }
  std::vector<std::int64_t> shownIds() const {
    std::vector<std::int64_t> shown;
    for (const auto& c : screen->dailyComments()) shown.push_back(c->commentID);
    return shown;
  }
  // Asks the screen's data source for the cell, as the table would, so the cell comes back bound
  // to that comment.
  std::shared_ptr<DailyCommentCell> row(std::int64_t index) {
    return std::dynamic_pointer_cast<DailyCommentCell>(
        screen->tableViewCellForRowAtIndexPath(*screen->tableView, NSIndexPath::indexPathForRow(index, 0)));
  }
  // Matches only an analytics event that carries the id both as its event id and as its label.
  static bool logged(const std::string& eventId) {
    for (const auto& event : KXUMSAgent::getInstance()->events()) {
      if (event.eventId == eventId && event.label == eventId) return true;
    }
    return false;
  }
  // Tapping the composer switches it from placeholder to typing mode, which its tag marks; the
  // posting and editing tests depend on this before they type.
  void startTyping() {
    ASSERT_TRUE(UIEventSimulator::tapView(screen->textView));
    ASSERT_EQ(screen->textView->tag(), DailyCommentViewController::kTypingTag);
  }

  std::shared_ptr<DailyCommentViewController> screen;
};

TEST_F(DailyComments, AFullPageShowsTenAndTheNextAsksFromTheTenth) {
  // The first reply holds 11 comments for a request with limit 11, and only 10 are shown. The
  // pull-up then asks from offset 10, and its 7 comments (ids 11 to 17) bring both the count and
  // the offset to 17.
  server.route("GET", kComments, std::vector<Reply>{ids(1, 11), ids(11, 7)});
  make();
  // The edit bar takes no touches until a first page has loaded.
  EXPECT_FALSE(screen->viewEditbar->isUserInteractionEnabled());
  push(screen);
  ASSERT_TRUE(firstPageShown());
  EXPECT_TRUE(screen->viewEditbar->isUserInteractionEnabled());
  EXPECT_EQ(screen->dailyComments().size(), 10u);
  EXPECT_EQ(screen->offsetCount(), 10);
  const auto first = server.requestsTo(kComments)[0];
  EXPECT_EQ(first.queryParam("articleId"), "77");
  EXPECT_EQ(first.queryParam("limit"), "11");
  // Lets the list finish laying out before the pull-up that asks for the next page.
  settle();
  pullUp(screen->tableView);
  ASSERT_TRUE(waitFor([&] { return screen->offsetCount() == 17; }));
  EXPECT_EQ(server.requestsTo(kComments)[1].queryParam("offset"), "10");
  EXPECT_EQ(screen->dailyComments().size(), 17u);
}

TEST_F(DailyComments, AShiftedPageAddsOnlyTheCommentsNotShownYet) {
  // The first page shows ids 1 to 10. The second reply, ids 9 to 13, repeats 9 and 10, so only 11,
  // 12 and 13 are added, giving 13 rows in order.
  server.route("GET", kComments, std::vector<Reply>{ids(1, 11), ids(9, 5)});
  open();
  ASSERT_TRUE(firstPageShown());
  settle();
  pullUp(screen->tableView);
  // Waits for the second request to be handled before the rows are counted.
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kComments).size() == 2 && !screen->isLoadingMore(); }));
  ASSERT_TRUE(waitFor([&] { return screen->dailyComments().size() == 13; }));
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(DailyComments, NoCommentsShowTheEmptyViewAndAFailedFirstPageTheReloadButton) {
  // envelope(3001) fails the first request, so only the reload button shows, with the list hidden
  // and the bar off. The reload gets an empty page, which shows the no-comment view and turns the
  // bar on.
  server.route("GET", kComments, std::vector<Reply>{Reply::json(envelope(3001)), page({})});
  open();
  ASSERT_TRUE(waitFor([&] { return !screen->buttonReload->isHidden(); }));
  EXPECT_TRUE(screen->tableView->isHidden());
  EXPECT_FALSE(screen->viewEditbar->isUserInteractionEnabled());
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonReload));
  ASSERT_TRUE(waitFor([&] { return !screen->viewNoComment->isHidden(); }));
  EXPECT_TRUE(screen->tableView->isHidden());
  EXPECT_TRUE(screen->viewEditbar->isUserInteractionEnabled());
}

TEST_F(DailyComments, TheComposerRefusesTheThreeHundredAndFirstCharacter) {
  server.route("GET", kComments, page({}));
  open();
  ASSERT_TRUE(firstPageShown());
  startTyping();
  struct Row {
    const char* name;
    std::string before;
    std::string typed;
    bool accepted;
  };
  const std::string full(300, 'a');
  // Each row inserts text at the end, with the position measured in UTF-16 units. 299 plus 1 makes
  // 300 and fits, while 300 plus 1 does not. With the inner line break uncounted, 150 plus 149
  // plus 1 is 300. 300 plus a final line break is 301, and 290 plus 11 pasted is 301.
  const Row rows[] = {
      {"the 300th character", std::string(299, 'a'), "a", true},
      {"the 301st character", full, "b", false},
      {"line breaks inside are not counted", std::string(150, 'a') + "\n" + std::string(149, 'a'), "a", true},
      // A final line break counts as one.
      {"a final line break", full, "\n", false},
      {"pasted text passing the limit is refused whole", std::string(290, 'a'), std::string(11, 'c'), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    screen->textView->setText(row.before);
    // Alerts are counted before the call, so each row checks that a refusal adds an alert and an
    // acceptance adds none.
    const std::size_t alertsBefore = shownAnywhere("输入的文字太长了，不要超过300字哦！");
    const bool accepted = screen->textViewShouldChangeText(
        *screen->textView, NSMakeRange(Text::utf16Length(row.before), 0), row.typed);
    EXPECT_EQ(accepted, row.accepted);
    EXPECT_EQ(shownAnywhere("输入的文字太长了，不要超过300字哦！") > alertsBefore, !row.accepted);
  }
  screen->textView->setText(full);
  // Typing through the simulated keyboard at 300 characters must leave the text unchanged,
  // whatever the simulator reports.
  EXPECT_FALSE(UIEventSimulator::typeText(screen->textView, "z") && screen->textView->text() != full);
  EXPECT_EQ(screen->textView->text(), full);
}

TEST_F(DailyComments, BlanksAreRefusedWithoutARequest) {
  server.route("GET", kComments, page({}));
  open();
  ASSERT_TRUE(firstPageShown());
  startTyping();
  // Spaces and a line break alone still enable the send button; the blank check happens only on
  // sending.
  ASSERT_TRUE(UIEventSimulator::typeText(screen->textView, "  \n "));
  ASSERT_TRUE(screen->buttonSend->isEnabled());
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSend));
  EXPECT_GT(shownAnywhere("请不要只输入空格哦~"), 0u);
  settle();
  EXPECT_TRUE(server.requestsTo(kPost).empty());
}

TEST_F(DailyComments, APostedCommentGoesOnTopAndRaisesTheArticlesCount) {
  // Signed in first, so the post is sent instead of opening the login flow.
  logIn();
  server.route("GET", kComments, page({comment(1)}));
  server.route("POST", kPost, Reply::json(envelope(0, {{"Id", 500}})));
  std::vector<Value> raised;
  const auto token = NotificationCenter::defaultCenter()->addObserver(
      DailyCommentNumberIncreasedNotification, nullptr, [&](const Notification& n) { raised.push_back(n.userInfo()); });
  open();
  ASSERT_TRUE(firstPageShown());
  startTyping();
  // The trailing space is kept: the form field carries the text exactly as typed.
  ASSERT_TRUE(UIEventSimulator::typeText(screen->textView, "写得好 "));
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSend));
  ASSERT_TRUE(waitFor([&] { return !raised.empty(); }));
  // The observer is removed once it has fired, before the lambda's captured vector could go out of
  // scope.
  NotificationCenter::defaultCenter()->removeObserver(token);
  EXPECT_EQ(server.requestsTo(kPost)[0].formField("content"), "写得好 ");
  EXPECT_TRUE(logged("3205"));
  // The new comment takes id 500 from the reply's Id and goes above comment 1.
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{500, 1}));
  EXPECT_EQ(screen->dailyComments()[0]->timeString, "刚刚");
  // The notification gives listeners the article id 77 and an increase of 1.
  EXPECT_EQ(raised[0], (Value{{"DailyCommentDailyIDUserInfoKey", 77}, {"DailyCommentIncreaseNumberUserInfoKey", 1}}));
  // After posting, the composer returns to placeholder mode with its prompt.
  EXPECT_EQ(screen->textView->tag(), DailyCommentViewController::kPlaceholderTag);
  EXPECT_EQ(screen->textView->text(), "你也说两句吧");
  // One's own fresh comment cannot be praised.
  auto own = row(0);
  // The own-comment check runs before any request, so the alert shows and the praise path is never
  // reached.
  ASSERT_TRUE(UIEventSimulator::tapView(own->buttonPraise));
  EXPECT_GT(shownAnywhere("不能给自己点赞哦~"), 0u);
  settle();
  EXPECT_TRUE(server.requestsTo(kPraise).empty());
  logOut();
}

// Opened by a page link whoever reads, the screen asks a reader signed out
// to sign in before a post or a praise, and sends nothing meanwhile.
TEST_F(DailyComments, SignedOutPostsAndPraisesOpenTheLoginFlow) {
  // Comment 1 has 3 praises, so an unchanged count and praisable state after the login flow show
  // nothing was applied locally.
  server.route("GET", kComments, page({comment(1, "30001", 3)}));
  open();
  ASSERT_TRUE(firstPageShown());
  startTyping();
  ASSERT_TRUE(UIEventSimulator::typeText(screen->textView, "写得好"));
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSend));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController()));
  // Dismissed without signing in; the typed text survives for a later post.
  screen->dismissViewControllerAnimated(false);
  settle();
  EXPECT_EQ(screen->textView->text(), "写得好");

  auto cell = row(0);
  screen->dailyCommentCellDidTapPraiseButton(*cell);
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController()));
  screen->dismissViewControllerAnimated(false);
  settle();
  EXPECT_EQ(cell->dailyComment->praiseNum, 3);
  EXPECT_TRUE(cell->dailyComment->praiseEnabled);
  EXPECT_TRUE(server.requestsTo(kPost).empty());
  EXPECT_TRUE(server.requestsTo(kPraise).empty());
}

TEST_F(DailyComments, PraiseCountsShowUpToNineHundredNinetyNineUntilPraised) {
  logIn();
  // A count of 1200 shows as 999 before praise; once praised, the real count plus one, 1201,
  // shows.
  server.route("GET", kComments, page({comment(1, "30001", 1200), comment(2, "30002", 3)}));
  server.route("GET", kPraise, Reply::json(envelope(0)));
  open();
  ASSERT_TRUE(firstPageShown());
  auto cell = row(0);
  EXPECT_EQ(cell->buttonPraise->titleForState(UIControlStateNormal), "999");
  // The title changes at the tap, before the request goes out.
  screen->dailyCommentCellDidTapPraiseButton(*cell);
  EXPECT_EQ(cell->buttonPraise->titleForState(UIControlStateNormal), "1201");
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kPraise).size() == 1; }));
  EXPECT_EQ(server.requestsTo(kPraise)[0].queryParam("dpPingLunId"), "1");
  EXPECT_TRUE(logged("3206"));
  // Praised already: a second tap sends nothing.
  screen->dailyCommentCellDidTapPraiseButton(*cell);
  settle();
  EXPECT_EQ(server.requestsTo(kPraise).size(), 1u);
  EXPECT_EQ(cell->dailyComment->praiseNum, 1201);
}

TEST_F(DailyComments, AFailedPraiseIsTakenBackAndSaysWhy) {
  struct Case {
    const char* name;
    Reply reply;
    std::string said;
  };
  // A refusal carries a nonzero code with the server's reason in resultCode.detail. The second
  // case sends a success body with HTTP status 500, which must be treated as a network failure.
  Value refused = envelope(-5);
  refused["result"]["resultCode"]["detail"] = "点赞失败";
  const std::vector<Case> cases = {
      {"refused", Reply::json(refused), "点赞失败"},
      // An error page that claims success is no praise either.
      {"error status", Reply::json(envelope(0), 500), ServiceResultObject::kNetworkFailureDetail},
  };
  logIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("GET", kComments, page({comment(1, "30001", 3)}));
    // Both methods are routed, so each case holds whichever method the praise request uses.
    server.route("GET", kPraise, c.reply);
    server.route("POST", kPraise, c.reply);
    // Each case builds and opens a new screen, so praise state from the previous case does not
    // carry over.
    open();
    ASSERT_TRUE(firstPageShown());
    const std::size_t sent = server.requestsTo(kPraise).size();
    screen->dailyCommentCellDidTapPraiseButton(*row(0));
    EXPECT_EQ(row(0)->buttonPraise->titleForState(UIControlStateNormal), "4") << "shown at the tap";
    ASSERT_TRUE(waitFor([&] { return toastsSaying(c.said) > 0; }));
    const auto& praised = screen->dailyComments().front();
    // After the failure the count is back to 3 and the comment can be praised again.
    EXPECT_EQ(praised->praiseNum, 3);
    EXPECT_TRUE(praised->praiseEnabled);
    EXPECT_EQ(row(0)->buttonPraise->titleForState(UIControlStateNormal), "3");
    // Not counted, so it may be praised again.
    screen->dailyCommentCellDidTapPraiseButton(*row(0));
    // sent + 2 counts the failed praise and the retry, both of which reached the server.
    EXPECT_TRUE(waitFor([&] { return server.requestsTo(kPraise).size() == sent + 2; }));
    settle();
  }
}

TEST_F(DailyComments, AnAuthorTapOpensAnotherUsersPageButNotOnesOwn) {
  registerUserScreens();
  logIn();
  // Comment 2's author is the signed-in user, so tapping row 1 stays here while row 0 opens the
  // other user's page.
  server.route("GET", kComments, page({comment(1, "30001"), comment(2, kUserId)}));
  open();
  ASSERT_TRUE(firstPageShown());
  screen->dailyCommentCellDidTapUser(*row(1));
  settle();
  EXPECT_EQ(navigation->topViewController(), screen);
  screen->dailyCommentCellDidTapUser(*row(0));
  settle();
  auto profile = std::dynamic_pointer_cast<OtherUserViewController>(navigation->topViewController());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->otherUser(), screen->dailyComments()[0]->user);
  logOut();
}

TEST_F(DailyComments, AnEmptyEditBringsThePlaceholderBack) {
  server.route("GET", kComments, page({}));
  open();
  ASSERT_TRUE(firstPageShown());
  startTyping();
  // Entering typing mode clears the placeholder text.
  settle();
  EXPECT_EQ(screen->textView->text(), "");
  // The bar rides on the keyboard, which a tap on the list may put away.
  EXPECT_EQ(screen->constraintBottomSpace->constant(), UIKeyboard::shared()->height());
  EXPECT_TRUE(screen->keyboardGesture()->isEnabled());
  ASSERT_TRUE(UIEventSimulator::typeText(screen->textView, "x"));
  EXPECT_TRUE(screen->buttonSend->isEnabled());
  ASSERT_TRUE(UIEventSimulator::pressDelete(screen->textView));
  // Deleting back to empty text disables send.
  EXPECT_FALSE(screen->buttonSend->isEnabled());
  // Ending the edit with empty text drops the bar back to the bottom, turns off the list tap,
  // restores the placeholder and leaves send off.
  screen->textView->resignFirstResponder();
  settle();
  EXPECT_EQ(screen->constraintBottomSpace->constant(), 0);
  EXPECT_FALSE(screen->keyboardGesture()->isEnabled());
  EXPECT_EQ(screen->textView->tag(), DailyCommentViewController::kPlaceholderTag);
  EXPECT_EQ(screen->textView->text(), "你也说两句吧");
  EXPECT_FALSE(screen->buttonSend->isEnabled());
}

TEST_F(DailyComments, RowHeightIsTheWrappedTextPlusTheFrame) {
  // A row is 93 points of frame plus the wrapped text, so a one-line comment is 93 + 18 = 111.
  DailyComment shortOne;
  shortOne.setContent("短");
  DailyComment longOne;
  longOne.setContent(std::string(120, 'w'));
  // One line of the 15-point font is 18 points high.
  EXPECT_EQ(DailyCommentCell::calHeightWithDailyComment(shortOne), 93 + 18);
  // Wrapped by characters within 290 points: a run without spaces breaks too.
  const CGFloat wrapped = DailyCommentCell::calHeightWithDailyComment(longOne) - 93;
  // What remains after the frame must be a whole number of 18-point lines, and more than one.
  EXPECT_GT(wrapped, 18);
  EXPECT_EQ(static_cast<int>(wrapped) % 18, 0);
}

}  // namespace
}  // namespace kelvo
