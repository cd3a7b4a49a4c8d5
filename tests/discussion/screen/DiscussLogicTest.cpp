// The discussion's logic against the loopback fixture server, through the
// screen that owns it: which rows show after each page, the header buttons
// by role, and what adopting, thanking and a deleted question leave.
#include "discussion/screen/DiscussVcProxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "discussion/screen/DisTableViewAdapter.h"
#include "discussion/screen/DiscussPromptCell.h"
#include "discussion/screen/VipRefreshView.h"
#include "kit/control/KXSimpleTextSpaceView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/text/KXRemixView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXLoadingViewManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "DiscussionTestSupport.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::shownToastTexts;
using Rows = std::vector<std::string>;

// Drives the discussion logic through DiscussViewController and its proxy against the loopback
// fixture server. Each test routes the detail, page or action replies, opens the screen, and reads
// the rows as strings. Entry numbers stand for entries, and "*" stands for the special row at the
// end. "Q", "S" and "A" head the list only once no earlier page can remain. dataOffset is read as
// the count of entries held, and pullEarlier triggers the earlier-page load as the adapter's own
// refresh callback would, then settles. Tests that loop over viewers pop back to the root and
// settle before the next open.
class DiscussLogic : public testing::DiscussionOverLoopback {
 protected:
  // The load-earlier pull, as the adapter makes it.
  void pullEarlier(DiscussViewController& screen) {
    auto adapter = screen.adapter();
    ASSERT_NE(adapter->vipRefreshView(), nullptr);
    adapter->vipRefreshViewDidBeginRefresh(*adapter->vipRefreshView());
    settle();
  }
};

TEST_F(DiscussLogic, FullFirstPageHidesTheQuestionUntilAShortEarlierPage) {
  // The first page holds ten entries, 21 to 30, as the rows below show; being a full page of ten,
  // it leaves earlier entries possible, so the question rows stay out.
  server.route("GET", kDetail, Reply::json(detail(entries(30, 21))));
  server.route("POST", kPage, Reply::json(page(entries(20, 12))));
  auto screen = open();
  EXPECT_EQ(rowsOf(*screen), (Rows{"21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "*"}));
  EXPECT_FALSE(screen->adapter()->isAllLoaded());
  // Ten entries are held after the first page.
  EXPECT_EQ(screen->proxy()->dataOffset(), 10);

  pullEarlier(*screen);
  const auto asked = server.requestsTo(kPage);
  ASSERT_EQ(asked.size(), 1u);
  // The request asks from offset 10, the count already held, for up to 10 more, one page.
  EXPECT_EQ(asked[0].formField("offset"), "10");
  EXPECT_EQ(asked[0].formField("limit"), "10");
  // The earlier page brings nine entries, 12 to 20; fewer than ten means nothing earlier remains,
  // so the question, supplement and answer rows now head the list.
  EXPECT_EQ(rowsOf(*screen), (Rows{"Q", "S", "A", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22",
                                   "23", "24", "25", "26", "27", "28", "29", "30", "*"}));
  EXPECT_TRUE(screen->adapter()->isAllLoaded());
  // 10 from the first page plus 9 from the earlier one gives 19.
  EXPECT_EQ(screen->proxy()->dataOffset(), 19);
  EXPECT_TRUE(screen->adapter()->vipRefreshView()->isHidden()) << "nothing more to pull";
}

TEST_F(DiscussLogic, TwoQuickReleasesLoadOneEarlierPageAndHeadTheListOnce) {
  server.route("GET", kDetail, Reply::json(detail(entries(30, 21))));
  server.route("POST", kPage, Reply::json(page(entries(20, 12))));
  auto screen = open();
  auto adapter = screen->adapter();
  auto table = adapter->tableView();
  ASSERT_NE(table, nullptr);
  // Pulled past the threshold and let go twice, the second time while the
  // list is still opening for the first.
  for (int release = 0; release < 2; ++release) {
    // A content offset of -60 is treated as a pull far enough to trigger the load on release.
    table->setContentOffset(CGPointMake(0, -60));
    adapter->scrollViewDidEndDragging(*table, false);
    // The short advance puts the second release inside the opening animation started by the first.
    RunLoop::main().advance(0.05);
  }
  // The list has opened: the load starts, and its reply is merged.
  RunLoop::main().advance(VipRefreshView::kAnimationSeconds);
  settle();
  // Two releases still produce a single page request.
  EXPECT_EQ(server.requestsTo(kPage).size(), 1u);
  const Rows rows = rowsOf(*screen);
  for (const char* top : {"Q", "S", "A"}) {
    SCOPED_TRACE(top);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), top), 1);
  }
  EXPECT_EQ(rows.front(), "Q");
  // 3 head rows, 19 entries and 1 special row: the reply was merged once, with no duplicated rows.
  EXPECT_EQ(rows.size(), 3u + 19u + 1u);
  EXPECT_EQ(screen->proxy()->dataOffset(), 19);
}

TEST_F(DiscussLogic, EmptyFirstPageShowsTheQuestionSupplementsAnswerAndSpecialRow) {
  // An empty first page is short, so the list is complete at once and the head rows show without
  // any pull.
  server.route("GET", kDetail, Reply::json(detail(Value::array())));
  auto screen = open();
  EXPECT_EQ(rowsOf(*screen), (Rows{"Q", "S", "A", "*"}));
  EXPECT_TRUE(screen->adapter()->isAllLoaded());
}

// The asker's supplement, as another user's words, may be copied by the
// answerer as the question may; a third party copies only the question.
TEST_F(DiscussLogic, TheAnswererMayCopyTheSupplementAThirdPartyMayNot) {
  auto third = std::make_shared<User>();
  third->userId = "778";
  struct Case {
    const char* viewer;
    std::shared_ptr<User> answerer;
    bool copies;
  };
  // The shared answer object is reused; each case sets its answerer before opening. The detail is
  // built with kOtherUserId as the second argument, so the viewer me is not the asker in either
  // case.
  for (const auto& c : std::vector<Case>{{"the answerer", me, true}, {"a third party", third, false}}) {
    SCOPED_TRACE(c.viewer);
    answer->answerer = c.answerer;
    server.route("GET", kDetail, Reply::json(detail(entries(3, 1), kOtherUserId)));
    auto screen = open();
    ASSERT_EQ(rowsOf(*screen), (Rows{"Q", "S", "A", "1", "2", "3", "*"}));
    const auto copies = [&](const std::string& text) {
      const auto views = UIScreenProbe::findViewsWithText(text);
      // findViewsWithText may return nothing, so the cast is guarded and the EXPECT reports the
      // missing text instead of dereferencing null.
      auto remix = views.empty() ? nullptr : std::dynamic_pointer_cast<KXRemixView>(views.front());
      EXPECT_TRUE(remix) << text;
      return remix && remix->copyEnabled();
    };
    EXPECT_EQ(copies("补充一下"), c.copies);
    EXPECT_TRUE(copies("题目"));
    // Popping back to the root lets the next case open a fresh screen.
    nav->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
  }
}

TEST_F(DiscussLogic, OverlappingEarlierPageAddsOnlyNewEntries) {
  server.route("GET", kDetail, Reply::json(detail(entries(30, 21))));
  // Two entries were posted meanwhile: the page starts two entries too late.
  Value overlap = entries(22, 13);
  server.route("POST", kPage, Reply::json(page(overlap)));
  auto screen = open();
  pullEarlier(*screen);
  const Rows rows = rowsOf(*screen);
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows.front(), "13");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "21"), 1);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "22"), 1);
  // Only the eight new entries, 13 to 20, are added to the ten already held.
  EXPECT_EQ(screen->proxy()->dataOffset(), 10 + 8);
  EXPECT_FALSE(screen->adapter()->isAllLoaded()) << "a full page: more may come";
}

TEST_F(DiscussLogic, HeaderButtonsFollowTheViewersRole) {
  auto stranger = std::make_shared<User>();
  stranger->userId = "777";
  struct Row {
    const char* name;
    std::shared_ptr<User> viewer;
    std::int64_t adoptNum;
    bool magic;
    bool adopt;
    const char* title;
  };
  // The asker sees the adopt button only while adoptNum is 0. The magic button is hidden for the
  // asker. The title differs only for the answerer.
  const std::vector<Row> rows = {
      {"the asker, nothing adopted", me, 0, false, true, "王小明...的回答"},
      {"the asker, another answer adopted", me, 1, false, false, "王小明...的回答"},
      {"a third party", stranger, 0, true, false, "王小明...的回答"},
      {"logged out", nullptr, 0, true, false, "王小明...的回答"},
      {"the answerer", other, 0, true, false, "我的回答"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The viewer is swapped for each row and set back to me after the loop, since the other tests
    // expect that user.
    UserCenter::myUserCenter()->setMyUserForTesting(row.viewer);
    // kUserId is passed as the asker, so me is the asker and the rows vary only the viewer and
    // adoptNum.
    server.route("GET", kDetail, Reply::json(detail(Value::array(), kUserId, row.adoptNum)));
    auto screen = open();
    EXPECT_EQ(!screen->buttonMagic->isHidden(), row.magic);
    EXPECT_EQ(!screen->buttonDoAdopt->isHidden(), row.adopt);
    EXPECT_EQ(screen->titleLabel->text(), row.title);
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
  UserCenter::myUserCenter()->setMyUserForTesting(me);
}

TEST_F(DiscussLogic, AdoptingWithoutPointsUpdatesQuietly) {
  server.route("GET", kDetail, Reply::json(detail(Value::array())));
  // Routing both GET and POST keeps the test independent of the method the request uses.
  server.route("GET", "/mobile/adoptBestAnswer.json",
               Reply::json(envelope(0, {{"returnPibBetNum", 0}, {"awardJiFen", 0}})));
  server.route("POST", "/mobile/adoptBestAnswer.json",
               Reply::json(envelope(0, {{"returnPibBetNum", 0}, {"awardJiFen", 0}})));
  int adopted = 0;
  auto token = NotificationCenter::defaultCenter()->addObserver(DiscussVcProxy::kAdoptedNotification, nullptr,
                                                                [&](const Notification&) { ++adopted; });
  auto screen = open();
  ASSERT_FALSE(screen->buttonDoAdopt->isHidden());
  // Calling the proxy directly skips the confirmation alert that the adopt button shows.
  screen->proxy()->adoptAnswer();
  settle();
  EXPECT_EQ(adopted, 1);
  EXPECT_TRUE(answer->isAdopted);
  EXPECT_TRUE(screen->buttonDoAdopt->isHidden()) << "the buttons follow the adoption";
  // With awardJiFen at 0, no toast may contain that award wording.
  for (const auto& toast : shownToastTexts()) EXPECT_EQ(toast.find("经验值"), std::string::npos) << toast;
  // The observer is removed so its lambda, which captures the local counter, cannot run after the
  // test ends.
  NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(DiscussLogic, ThankingWhenTheNewestEntryShowsAddsNoRow) {
  // Five entries, 1 to 5, with me as the asker and one answer already adopted.
  server.route("GET", kDetail, Reply::json(detail(entries(5, 1), kUserId, 1)));
  server.route("POST", "/mobile/appreciateda.json", Reply::json(envelope(0)));
  server.route("GET", "/mobile/appreciateda.json", Reply::json(envelope(0)));
  // The page reply holds only entry 5, which is already the newest row shown.
  server.route("POST", kPage, Reply::json(page(entries(5, 5))));
  auto screen = open();
  const Rows before = rowsOf(*screen);
  // The thank action goes through the adapter-delegate callback, as the table would send it.
  screen->proxy()->disTableViewAdapterDelegateDidAppreciateAnswer(*screen->adapter());
  settle();
  EXPECT_EQ(server.requestsTo(kPage).size(), 1u) << "the newest entry was fetched";
  EXPECT_EQ(rowsOf(*screen), before);
  // The duplicate entry is not counted, so the offset stays at 5.
  EXPECT_EQ(screen->proxy()->dataOffset(), 5);
}

// Each action shows the waiting view titled with what it waits for, until
// its reply.
TEST_F(DiscussLogic, EachActionWaitsUnderItsOwnTitle) {
  struct Row {
    const char* title;
    const char* path;
    std::function<void(DiscussViewController&)> act;
  };
  const std::vector<Row> rows = {
      {"采纳答案中...", "/mobile/adoptBestAnswer.json", [](DiscussViewController& s) { s.proxy()->adoptAnswer(); }},
      {"感谢学霸中...", "/mobile/appreciateda.json",
       [](DiscussViewController& s) { s.proxy()->disTableViewAdapterDelegateDidAppreciateAnswer(*s.adapter()); }},
      {"收藏题目中", "/mobile/markWenTi.json", [](DiscussViewController& s) { s.proxy()->handleCollectQuestion(); }},
      // The same action on a question already collected takes it back.
      {"取消收藏中", "/mobile/delMarkWenTi.json",
       [](DiscussViewController& s) {
         // Marking the question as collected first makes the same call take the delete path and
         // its own title.
         s.proxy()->userAnswer()->question->isCollected = true;
         s.proxy()->handleCollectQuestion();
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    server.route("GET", kDetail, Reply::json(detail(Value::array())));
    // The 0.3 s delay keeps the request open long enough to read the waiting view's title before
    // the reply lands.
    Reply slow = Reply::json(envelope(7));
    slow.delaySeconds = 0.3;
    server.route("GET", row.path, slow);
    server.route("POST", row.path, slow);
    auto screen = open();
    // The count taken before acting lets the wait below notice this action's own request.
    const auto asked = server.requestsTo(row.path).size();
    row.act(*screen);
    // The waiting view is read right after the action, while its reply is still delayed.
    auto loading = KXLoadingViewManager::shareManager()->keyLoadingView();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->titleLabel()->text(), row.title);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(row.path).size() > asked; }));
    settle();
    // Once the reply is handled, no waiting view remains.
    EXPECT_FALSE(KXLoadingViewManager::shareManager()->keyLoadingView());
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

// The asker of an adopted answer can put it forward as a best answer from
// the special row, once: the question, the titled wait, the request, the
// award, and the button gone afterwards.
TEST_F(DiscussLogic, TheAskerRecommendsAnAdoptedAnswerFromTheSpecialRow) {
  answer->isAdopted = true;
  answer->isRecommended = false;
  server.route("GET", kDetail, Reply::json(detail(Value::array(), kUserId, 1)));
  // An award of 5 is expected to appear as "+5" in the success toast below.
  Reply slow = Reply::json(envelope(0, {{"awardJiFen", 5}}));
  slow.delaySeconds = 0.3;
  server.route("GET", "/mobile/garecommendation.json", slow);
  server.route("POST", "/mobile/garecommendation.json", slow);
  auto screen = open();
  const auto special = [&] {
    // The special row is the last row of the discussion array.
    const auto rows = static_cast<std::int64_t>(screen->proxy()->discussArr().size());
    return std::dynamic_pointer_cast<SpecialCell>(screen->adapter()->tableViewCellForRowAtIndexPath(
        *screen->proxy()->tableView, NSIndexPath::indexPathForRow(rows - 1, 0)));
  };
  auto cell = special();
  ASSERT_TRUE(cell);
  ASSERT_TRUE(cell->buttonRecommend);
  ASSERT_FALSE(cell->buttonRecommend->isHidden());
  cell->buttonRecommend->sendActionsForControlEvents(UIControlEventTouchUpInside);
  RunLoop::main().advance(1);
  auto alert = KXAlertViewManager::shareManager()->keyAlertView();
  ASSERT_TRUE(alert);
  EXPECT_NE(UIScreenProbe::findViewWithText("推荐答案", alert), nullptr);
  // Button index 1 confirms and starts the request; index 0 is what closeAlerts in the screen
  // tests uses to dismiss.
  alert->dismissWithButtonIndex(1);
  auto loading = KXLoadingViewManager::shareManager()->keyLoadingView();
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->titleLabel()->text(), "推荐优解中...");
  // The wait is on the model flag, because the reply arrives after its 0.3 s delay.
  ASSERT_TRUE(waitFor([&] { return answer->isRecommended; }));
  settle();
  const auto toasts = shownToastTexts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "推荐成功，经验值+5"), toasts.end());
  // The cell is fetched again so the check reads its state after the recommendation, not the
  // earlier instance.
  cell = special();
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->buttonRecommend->isHidden());
}

// Only the asker is offered the recommendation.
TEST_F(DiscussLogic, NobodyButTheAskerIsOfferedTheRecommendation) {
  answer->isAdopted = true;
  auto stranger = std::make_shared<User>();
  stranger->userId = "777";
  // A stranger views an adopted answer on my question; the viewer is restored to me at the end.
  UserCenter::myUserCenter()->setMyUserForTesting(stranger);
  server.route("GET", kDetail, Reply::json(detail(Value::array(), kUserId, 1)));
  auto screen = open();
  const auto rows = static_cast<std::int64_t>(screen->proxy()->discussArr().size());
  auto cell = std::dynamic_pointer_cast<SpecialCell>(screen->adapter()->tableViewCellForRowAtIndexPath(
      *screen->proxy()->tableView, NSIndexPath::indexPathForRow(rows - 1, 0)));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->buttonRecommend->isHidden());
  UserCenter::myUserCenter()->setMyUserForTesting(me);
}

TEST_F(DiscussLogic, DeletedQuestionKeepsTheTitleAndAddsNoComposer) {
  // A failing detail reply carrying a code and message.
  server.route("GET", kDetail, Reply::json(failure(-1001, "已删除")));
  auto screen = open();
  EXPECT_EQ(screen->titleLabel->text(), "回答详情");
  // No audio handler means no composer was added.
  EXPECT_EQ(screen->audioHandler(), nullptr);
  // The deleted-code text is searched for within the screen's own view.
  EXPECT_NE(UIScreenProbe::findViewWithText(DiscussVcProxy::kDeletedCodeText, screen->view()), nullptr);
  EXPECT_TRUE(rowsOf(*screen).empty());
}

}  // namespace
}  // namespace kelvo
