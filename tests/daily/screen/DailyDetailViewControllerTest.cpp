// The native daily article against the fixture server, on the web engine,
// by events and the manual clock.
#include "daily/screen/DailyDetailViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "daily/screen/DailyCommentViewController.h"
#include "daily/screen/DailyRecommendViewController.h"
#include "daily/screen/DailyScreenFixture.h"
#include "daily/service/DailyService.h"
#include "daily/service/DailyServiceNetImpl.h"
#include "kit/view/KXProgressView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/UserShareObject.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::settleNetwork;

// Paths the server answers: the article's detail record, its praise and spit reactions, and the
// article page itself.
constexpr const char* kDetail = "/mobile/getDailyPaperDetailExtInfo.json";
constexpr const char* kPraise = "/mobile/dailyPaperDoZan.json";
constexpr const char* kSpit = "/mobile/dailyPaperDoTuCao.json";
constexpr const char* kArticle = "/article";

class DailyArticle : public testing::DailyScreenFixture {
 protected:
  // Every test gets the article page and successful praise and spit replies; tests that need
  // refusals reroute them.
  DailyArticle() {
    server.route("GET", kArticle, Reply::text(article("文章正文"), "text/html"));
    server.route("GET", kPraise, Reply::json(envelope(0)));
    server.route("GET", kSpit, Reply::json(envelope(0)));
  }
  // Releasing the screen here runs before the base fixture is destroyed.
  ~DailyArticle() override { screen.reset(); }

  static std::string article(const std::string& text) {
    // The 1600-pixel block gives the page room to scroll, so pull() has an end to go past.
    return "<html><body style=\"margin:0\"><div style=\"height:1600px\">" + text + "</div></body></html>";
  }
  // The detail record of article `id`, with `extra` laid over it.
  Value detail(std::int64_t id, std::int64_t pre, std::int64_t next, Value extra = Value::object()) {
    // By default the record has 10 praises, 4 spits and 7 comments, and linkUrl points at the
    // fixture article with the id in its query. A pre or next of -1 means no neighbour, as the
    // first-article test shows.
    Value record = {{"linkUrl", server.url(kArticle) + "?id=" + std::to_string(id)},
                    {"title", "标题" + std::to_string(id)},
                    {"imgUrl", "http://img/" + std::to_string(id) + ".png"},
                    {"zanNum", 10},
                    {"tucaoNum", 4},
                    {"pinglunNum", 7},
                    {"preId", pre},
                    {"nextId", next},
                    {"cateId", 6},
                    {"cateName", "趣味科学"},
                    {"canComment", true},
                    {"commentType", 0}};
    // Each key of extra overwrites the default of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it) record[it.key()] = it.value();
    return record;
  }
  void routeDetails(std::vector<Value> records) {
    std::vector<Reply> replies;
    for (const auto& r : records) replies.push_back(Reply::json(envelope(0, r)));
    // The replies answer successive detail requests in order.
    server.route("GET", kDetail, replies);
  }
  // Opens article `id` and waits for its page.
  void open(std::int64_t id, bool jumpBack = false) {
    screen = std::make_shared<DailyDetailViewController>(id);
    screen->setJumpBack(jumpBack);
    push(screen);
    ASSERT_TRUE(pageShown());
  }
  bool pageShown() {
    // The page counts as shown once the bottom bar is back at 0 and the share button is visible.
    return waitFor([&] { return screen->constraintBottomBar->constant() == 0 && !screen->buttonShare->isHidden(); });
  }
  static bool logged(const std::string& eventId) {
    for (const auto& event : KXUMSAgent::getInstance()->events()) {
      if (event.eventId == eventId && event.label == eventId) return true;
    }
    return false;
  }
  static std::string imageName(const std::shared_ptr<UIImageView>& view) {
    return view->image() ? view->image()->name() : "";
  }
  void tap(const std::shared_ptr<UIButton>& button) {
    // Sends the touch-up action directly, then lets half a second pass on the manual clock.
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle(0.5);
  }
  // A pull past the front page's top (or end) as the page reports it.
  void pull(bool top) {
    auto page = screen->webView();
    auto scroll = page->scrollView();
    // Drives the drag begin and end callbacks the scroll view would send, with the offset set in
    // between.
    page->scrollViewWillBeginDragging(*scroll);
    // end is the largest normal offset, the content height minus the view height; the pull goes
    // 100 points past it, or to -100 at the top.
    const CGFloat end = scroll->contentSize().height - page->frame().size.height;
    scroll->setContentOffset({0, top ? -100 : end + 100});
    page->scrollViewDidEndDragging(*scroll, true);
  }
  static NSURLRequest link(const std::string& url) {
    NSURLRequest request;
    request.URL = url;
    return request;
  }

  std::shared_ptr<DailyDetailViewController> screen;
};

TEST_F(DailyArticle, TheFirstArticleSaysSoAndAPullDownDoesNothing) {
  // preId -1 means no earlier article, so the top hint says this is the first and a pull down
  // requests nothing.
  routeDetails({detail(5, -1, 6)});
  open(5);
  EXPECT_EQ(screen->webView()->topLabel()->text(), DailyDetailViewController::kFirstHint);
  EXPECT_EQ(screen->webView()->bottomLabel()->text(), DailyWebView::kPullUpHint);
  EXPECT_EQ(screen->labelPraiseNum->text(), "10");
  EXPECT_EQ(screen->labelSplitNum->text(), "4");
  EXPECT_EQ(screen->labelCommentNum->text(), "7");
  EXPECT_EQ(server.requestsTo(kDetail).at(0).queryParam("dailyPaperId"), "5");
  pull(true);
  settle();
  EXPECT_EQ(screen->dailyID(), 5);
  EXPECT_FALSE(screen->isSliding());
  EXPECT_EQ(server.requestsTo(kDetail).size(), 1u);
}

TEST_F(DailyArticle, NextThenBackLeavesTheFirstViewInFrontAndOnlyItReports) {
  // Three detail replies: opening 5, moving on to 6, and moving back to 5.
  routeDetails({detail(5, 4, 6), detail(6, 5, 7), detail(5, 4, 6)});
  open(5);
  const auto first = screen->webView();
  const auto second = screen->webViewOther();
  pull(false);
  settle();
  ASSERT_TRUE(pageShown());
  EXPECT_EQ(screen->dailyID(), 6);
  EXPECT_EQ(screen->webView(), second);
  EXPECT_TRUE(first->isHidden());
  // Only the front page keeps a drag delegate, so the hidden one cannot start a switch.
  EXPECT_EQ(first->dragDelegate(), nullptr);
  EXPECT_NE(second->dragDelegate(), nullptr);
  pull(true);
  settle();
  ASSERT_TRUE(pageShown());
  EXPECT_EQ(screen->dailyID(), 5);
  EXPECT_EQ(screen->webView(), first);
  EXPECT_FALSE(first->isHidden());
  EXPECT_TRUE(second->isHidden());
  EXPECT_EQ(second->dragDelegate(), nullptr);
  const auto asked = server.requestsTo(kDetail);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1].queryParam("dailyPaperId"), "6");
}

// How far a flick glides, and whether the page scrolls at all, are set on
// the page in front: after a switch that is the other view, and the one
// hidden behind keeps its own.
TEST_F(DailyArticle, ScrollSettingsReachOnlyTheFrontPage) {
  routeDetails({detail(5, 4, 6), detail(6, 5, 7)});
  open(5);
  const auto first = screen->webView();
  const auto second = screen->webViewOther();
  struct Row {
    const char* name;
    bool switched;  // pulled on to the next article first
    std::shared_ptr<DailyWebView> front, behind;
  };
  const Row rows[] = {
      {"the first article", false, first, second},
      {"the next article", true, second, first},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.switched) {
      pull(false);
      settle();
      ASSERT_TRUE(pageShown());
      ASSERT_EQ(screen->dailyID(), 6);
    }
    ASSERT_EQ(screen->webView(), row.front);
    // The page behind is first given the opposite settings, so any setting that leaked to it would
    // show.
    row.behind->scrollView()->setDecelerationRate(UIScrollViewDecelerationRateNormal);
    row.behind->scrollView()->setScrollEnabled(true);
    // These calls on the screen must reach only the page in front.
    screen->setDecelerationRate(UIScrollViewDecelerationRateFast);
    screen->setScrollEnabled(false);
    EXPECT_DOUBLE_EQ(row.front->scrollView()->decelerationRate(), UIScrollViewDecelerationRateFast);
    EXPECT_FALSE(row.front->scrollView()->isScrollEnabled());
    EXPECT_DOUBLE_EQ(row.behind->scrollView()->decelerationRate(), UIScrollViewDecelerationRateNormal);
    EXPECT_TRUE(row.behind->scrollView()->isScrollEnabled());
    // Scrolling is turned back on so the next row's pull can switch pages.
    screen->setScrollEnabled(true);
  }
}

TEST_F(DailyArticle, JumpBackTakesTheNeighboursFromTheCategoryList) {
  // Not in the manager's list: no neighbours whatever the reply says.
  routeDetails({detail(5, 4, 6)});
  open(5, true);
  EXPECT_EQ(screen->preDailyID(), -1);
  EXPECT_EQ(screen->nextDailyID(), -1);
  // With no next article, the bottom label shows the last-article hint instead of the pull-up
  // hint.
  EXPECT_EQ(screen->webView()->bottomLabel()->text(), DailyDetailViewController::kLastHint);
}

TEST_F(DailyArticle, ARefusedPraiseShowsAsGivenAndSaysSo) {
  logIn();
  // With commentType 1 the screen opens with the praise already shown as given, so tapping praise
  // only toasts and sends nothing.
  routeDetails({detail(5, -1, -1, {{"commentType", 1}, {"canComment", false}})});
  open(5);
  EXPECT_EQ(imageName(screen->imageViewPraiseState), DailyDetailViewController::kPraiseGivenImage);
  EXPECT_EQ(screen->labelPraiseNum->textColor(), UIColor::colorWithRed(0xE7 / 255.0, 0x6B / 255.0, 0x2E / 255.0, 1));
  EXPECT_EQ(screen->labelSplitNum->textColor(), UIColor::colorWithWhite(184.0 / 255, 1));
  tap(screen->buttonPraise);
  EXPECT_EQ(toastsSaying(DailyDetailViewController::kPraisedAlready), 1u);
  EXPECT_TRUE(server.requestsTo(kPraise).empty());
  EXPECT_EQ(screen->labelPraiseNum->text(), "10");
}

TEST_F(DailyArticle, PraiseThenSpitMovesBothCountsAndASecondSpitIsRefused) {
  logIn();
  routeDetails({detail(5, -1, -1)});
  open(5);
  // Praise raises 10 to 11. The spit then undoes it, back to 10, and raises spits from 4 to 5, so
  // praise becomes available again.
  tap(screen->buttonPraise);
  EXPECT_EQ(screen->labelPraiseNum->text(), "11");
  EXPECT_EQ(screen->labelSplitNum->text(), "4");
  EXPECT_EQ(imageName(screen->imageViewPraiseState), DailyDetailViewController::kPraiseGivenImage);
  EXPECT_TRUE(logged("3202"));
  tap(screen->buttonSpit);
  EXPECT_EQ(screen->labelPraiseNum->text(), "10");
  EXPECT_EQ(screen->labelSplitNum->text(), "5");
  EXPECT_TRUE(screen->isPraiseEnable());
  EXPECT_EQ(imageName(screen->imageViewSpitState), DailyDetailViewController::kSpitGivenImage);
  EXPECT_EQ(imageName(screen->imageViewPraiseState), DailyDetailViewController::kPraiseNormalImage);
  EXPECT_EQ(screen->labelSplitNum->textColor(), UIColor::colorWithRed(0x97 / 255.0, 0xC6 / 255.0, 0xE1 / 255.0, 1));
  EXPECT_TRUE(logged("3203"));
  // A second spit only toasts; the count stays 5.
  tap(screen->buttonSpit);
  EXPECT_EQ(toastsSaying(DailyDetailViewController::kSpatAlready), 1u);
  EXPECT_EQ(screen->labelSplitNum->text(), "5");
  // Waits for both reaction requests, then checks that the refused second spit never reached the
  // server.
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kSpit).size() == 1 && server.requestsTo(kPraise).size() == 1; }));
  settle();
  EXPECT_EQ(server.requestsTo(kSpit).size(), 1u);
  // The state picture grew and came back; both buttons take touches again.
  EXPECT_TRUE(screen->buttonPraise->isUserInteractionEnabled());
  EXPECT_TRUE(screen->buttonSpit->isUserInteractionEnabled());
}

// The bar shows a reaction before its request ends; a refusal takes it
// back, the other reaction it had undone included, and says why in the
// server's words, once; a reaction that goes through says nothing.
TEST_F(DailyArticle, ARefusedReactionIsTakenBackAndSaysWhy) {
  constexpr const char* kPraiseRefused = "今天点赞次数已用完";
  constexpr const char* kSpitRefused = "吐槽太频繁，请稍后再试";
  struct Row {
    const char* name;
    bool praiseFails;
    bool spitFails;
    bool spitSecond;  // spit after the praise
    const char* praise;
    const char* spit;
    bool praiseGiven;
    bool spitGiven;
    std::vector<std::string> toasts;
  };
  // Second row: the spit takes praise from 11 to 10 and spits to 5, and its refusal restores 11
  // and 4 with praise given again. Third row: the praise refusal lands before the spit, so praise
  // is back to 10 and only the spit's 5 remains.
  const Row rows[] = {
      {"a refused praise", true, false, false, "10", "4", false, false, {kPraiseRefused}},
      {"a refused spit after a praise", false, true, true, "11", "4", true, false, {kSpitRefused}},
      {"a refused praise before a spit", true, false, true, "10", "5", false, true, {kPraiseRefused}},
      {"both refused", true, true, true, "10", "4", false, false, {kPraiseRefused, kSpitRefused}},
  };
  // A refusal is a nonzero code with the reason in resultCode.detail; a success is code 0.
  const auto reply = [](bool fails, const char* why) {
    Value body = envelope(fails ? 5 : 0);
    if (fails) body["result"]["resultCode"]["detail"] = why;
    return Reply::json(body);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    logIn();
    server.route("GET", kPraise, reply(row.praiseFails, kPraiseRefused));
    server.route("GET", kSpit, reply(row.spitFails, kSpitRefused));
    routeDetails({detail(5, -1, -1)});
    open(5);
    // Cleared after opening, so only toasts caused by the reactions are compared.
    toastsShown.clear();
    const std::size_t praises = server.requestsTo(kPraise).size();
    tap(screen->buttonPraise);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kPraise).size() == praises + 1; }));
    // Each reaction's reply is settled before the next tap, so the rows see the replies applied in
    // tap order.
    ASSERT_TRUE(settleNetwork());
    settle();
    if (row.spitSecond) {
      const std::size_t spits = server.requestsTo(kSpit).size();
      tap(screen->buttonSpit);
      ASSERT_TRUE(waitFor([&] { return server.requestsTo(kSpit).size() == spits + 1; }));
      ASSERT_TRUE(settleNetwork());
      settle();
    }
    EXPECT_EQ(screen->labelPraiseNum->text(), row.praise);
    EXPECT_EQ(screen->labelSplitNum->text(), row.spit);
    EXPECT_EQ(screen->isPraiseEnable(), !row.praiseGiven);
    EXPECT_EQ(screen->isSpitEnable(), !row.spitGiven);
    EXPECT_EQ(imageName(screen->imageViewPraiseState), row.praiseGiven ? DailyDetailViewController::kPraiseGivenImage
                                                                        : DailyDetailViewController::kPraiseNormalImage);
    EXPECT_EQ(toastsShown, row.toasts);
    // Each row pops and drops its screen, letting 3 seconds pass before the next row opens a new
    // one.
    navigation->popToRootViewControllerAnimated(false);
    settle(3);
    screen.reset();
  }
}

TEST_F(DailyArticle, SignedOutReactionsAndCommentsOpenTheLoginFlow) {
  routeDetails({detail(5, -1, -1)});
  open(5);
  // Signed out, each of the three buttons presents the login flow; dismissing it leaves the counts
  // as they were.
  for (auto button : {screen->buttonPraise, screen->buttonSpit, screen->buttonComment}) {
    tap(button);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController()));
    screen->dismissViewControllerAnimated(false);
    settle();
  }
  EXPECT_EQ(screen->labelPraiseNum->text(), "10");
  EXPECT_EQ(screen->labelSplitNum->text(), "4");
  EXPECT_TRUE(server.requestsTo(kPraise).empty());
  EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(DailyArticle, AnotherArticleGoingAwayLeavesThisOnesPraiseSlot) {
  logIn();
  routeDetails({detail(5, -1, -1)});
  open(5);
  tap(screen->buttonPraise);
  auto service = DailyService::getInstance();
  // A praise registers this screen as the service's praise delegate.
  ASSERT_EQ(service->makeDailyPraiseDelegate(), std::static_pointer_cast<MakeDailyPraiseDelegate>(screen));
  {
    // Creating and dropping another detail screen must not clear the slot this screen holds.
    auto other = std::make_shared<DailyDetailViewController>(9);
  }
  EXPECT_EQ(service->makeDailyPraiseDelegate(), std::static_pointer_cast<MakeDailyPraiseDelegate>(screen));
  navigation->popToRootViewControllerAnimated(false);
  settle();
  // Once the screen is truly released the slot is empty, so the service does not keep the screen
  // alive.
  std::weak_ptr<DailyDetailViewController> gone = screen;
  screen.reset();
  ASSERT_TRUE(gone.expired());
  EXPECT_EQ(service->makeDailyPraiseDelegate(), nullptr);
}

TEST_F(DailyArticle, APageFailureIsLoggedAndTheReloadAsksOnlyForThePage) {
  // /broken closes the connection, so the article page fails while the detail record succeeds.
  server.route("GET", "/broken", Reply::closed());
  Value broken = detail(5, -1, -1, {{"linkUrl", server.url("/broken")}});
  routeDetails({broken});
  screen = std::make_shared<DailyDetailViewController>(5);
  push(screen);
  ASSERT_TRUE(waitFor([&] { return !screen->reloadView->isHidden(); }));
  EXPECT_TRUE(screen->webView()->isHidden());
  EXPECT_TRUE(screen->buttonShare->isHidden());
  EXPECT_TRUE(logged("9026"));
  // The detail still counts as loaded even though its page failed.
  EXPECT_TRUE(screen->finishLoadingData());
  // handleReload gets the reload view's first gesture recognizer, as a tap would deliver it. Since
  // the detail is loaded, only the page is asked again: one detail request and two page requests.
  screen->handleReload(*screen->reloadView->gestureRecognizers().front());
  EXPECT_FALSE(screen->webView()->isHidden());
  ASSERT_TRUE(waitFor([&] { return !screen->reloadView->isHidden(); }));
  EXPECT_EQ(server.requestsTo(kDetail).size(), 1u);
  EXPECT_EQ(server.requestsTo("/broken").size(), 2u);
}

TEST_F(DailyArticle, AFailedDetailReloadsTheDetail) {
  // The first detail fails with code 500 in its envelope, so nothing counts as loaded and no
  // neighbour is known; the reload asks for the detail again and succeeds.
  server.route("GET", kDetail,
               std::vector<Reply>{Reply::json(envelope(500)), Reply::json(envelope(0, detail(5, -1, -1)))});
  screen = std::make_shared<DailyDetailViewController>(5);
  push(screen);
  ASSERT_TRUE(waitFor([&] { return !screen->reloadView->isHidden(); }));
  EXPECT_FALSE(screen->finishLoadingData());
  EXPECT_EQ(screen->nextDailyID(), -1);
  screen->handleReload(*screen->reloadView->gestureRecognizers().front());
  ASSERT_TRUE(pageShown());
  EXPECT_EQ(server.requestsTo(kDetail).size(), 2u);
}

TEST_F(DailyArticle, OnlyItsOwnCommentNotificationMovesTheCount) {
  routeDetails({detail(5, -1, -1)});
  open(5);
  auto post = [](std::int64_t id, std::int64_t increase) {
    NotificationCenter::defaultCenter()->post(
        DailyCommentNumberIncreasedNotification, nullptr,
        Value{{DailyCommentDailyIDUserInfoKey, id}, {DailyCommentIncreaseNumberUserInfoKey, increase}});
  };
  // Article 9's notification is ignored; article 5's adds 2 to 7.
  post(9, 3);
  EXPECT_EQ(screen->labelCommentNum->text(), "7");
  post(5, 2);
  EXPECT_EQ(screen->labelCommentNum->text(), "9");
}

TEST_F(DailyArticle, LinksLoadShareOrLeaveForTheCategory) {
  // The second record answers the second open, in the jump-back half.
  routeDetails({detail(5, -1, -1), detail(5, -1, -1)});
  open(5);
  // An ordinary link loads. The share command is handled by the screen and logged as 3201 instead
  // of being loaded.
  EXPECT_TRUE(screen->webView(*screen->webView(), link("http://x/next.html"), UIWebViewNavigationType::LinkClicked));
  EXPECT_FALSE(screen->webView(*screen->webView(), link("kx://cmd=goDailyShare"), UIWebViewNavigationType::LinkClicked));
  EXPECT_TRUE(logged("3201"));
  // Any screen the share presented is dismissed before the category link is tried.
  if (navigation->presentedViewController()) {
    navigation->dismissViewControllerAnimated(false);
    settle();
  }
  // Without jump-back: the article's own category, not the link's.
  EXPECT_FALSE(
      screen->webView(*screen->webView(), link("kx://cmd=goDailyPaper#_#cateId=42"), UIWebViewNavigationType::LinkClicked));
  settle();
  auto list = std::dynamic_pointer_cast<DailyRecommendViewController>(navigation->topViewController());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->lableTitle->text(), "趣味科学");
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/dprecmm.json").empty(); }));
  // The list is asked for the article's category 6, not the 42 in the link.
  EXPECT_EQ(server.requestsTo("/mobile/dprecmm.json").at(0).queryParam("cateId"), "6");
  navigation->popToRootViewControllerAnimated(false);
  settle();

  // With jump-back: back to the list it came from.
  open(5, true);
  // With jump-back, the category link pops this screen instead of pushing a list, so the stack
  // shrinks by one.
  const auto depth = navigation->viewControllers().size();
  EXPECT_FALSE(
      screen->webView(*screen->webView(), link("kx://cmd=goDailyPaper#_#cateId=42"), UIWebViewNavigationType::LinkClicked));
  settle();
  EXPECT_EQ(navigation->viewControllers().size(), depth - 1);
}

TEST_F(DailyArticle, DailyCommandsFromAnotherSitesPageDoNothing) {
  // A separate server, so its page's address differs from the article's.
  testing::FixtureServer other;
  other.route("GET", "/away.html", Reply::text(article("别处"), "text/html"));
  ASSERT_TRUE(other.start().ok());
  const std::string away = other.url("/away.html");
  for (const bool jumpBack : {false, true}) {
    SCOPED_TRACE(jumpBack ? "jump-back" : "pushing");
    routeDetails({detail(5, -1, -1)});
    open(5, jumpBack);
    // A link of the article leads out; the page it shows asks for commands.
    ASSERT_TRUE(screen->webView(*screen->webView(), link(away), UIWebViewNavigationType::LinkClicked));
    // The helper offers daily commands as if sent from the away page, through the screen's link
    // decision.
    expectDailyCommandsRefused(*screen->webView(), away, screen, [&](const std::string& url) {
      return screen->webView(*screen->webView(), link(url), UIWebViewNavigationType::LinkClicked);
    });
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
  // In neither mode was a share logged or a category list requested.
  EXPECT_FALSE(logged("3201"));
  EXPECT_TRUE(server.requestsTo("/mobile/dprecmm.json").empty());
}

TEST_F(DailyArticle, SharePayloadsFollowTheTarget) {
  struct Row {
    const char* name;
    const char* linkUrl;
    int type;
    std::string title;
    std::string text;
    std::string url;
  } rows[] = {
      {"WeChat chat", "http://s/d?id=5", 0, "标题5", "分享自#Kelvo日报#", "http://s/d?id=5&s=1_0_1&k=5"},
      {"timeline", "http://s/d", 4, "标题5(分享自#Kelvo日报#)", "标题5(分享自#Kelvo日报#)", "http://s/d?s=1_4_1&k=5"},
      {"QQ", "http://s/d", 3, "Kelvo日报", "标题5", "http://s/d?s=1_3_1&k=5"},
      {"Weibo", "http://s/d", 1, "Kelvo日报",
       "忍不住分享了这篇文章《标题5》，估计你也会hold不住的~~请戳http://s/d?s=1_1_1&k=5 （分享自#Kelvo日报#）",
       "http://s/d?s=1_1_1&k=5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    routeDetails({detail(5, -1, -1, {{"linkUrl", row.linkUrl}})});
    screen = std::make_shared<DailyDetailViewController>(5);
    push(screen);
    // The payload needs only the detail record, so the test waits for that and not for the page.
    ASSERT_TRUE(waitFor([&] { return screen->finishLoadingData(); }));
    const UserShareObject share = screen->sharePayload(row.type);
    // Source, category and key are the same for every type; the key is the article id.
    EXPECT_EQ(share.shareSource, 1);
    EXPECT_EQ(share.shareCategory, 1);
    EXPECT_EQ(share.shareKey, "5");
    EXPECT_EQ(share.shareTitle, row.title);
    EXPECT_EQ(share.shareText, row.text);
    EXPECT_EQ(share.shareUrl, row.url);
    // The image is the detail's imgUrl.
    EXPECT_EQ(share.imageUrl, "http://img/5.png");
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

}  // namespace
}  // namespace kelvo
