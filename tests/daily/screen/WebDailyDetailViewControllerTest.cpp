// The cached daily article: the bundle's daily page installed in the local
// web cache as a first launch installs it, shown on the web engine against
// the fixture server, talking with its screen over the data bus.
#include "daily/screen/WebDailyDetailViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/KXUMSAgent.h"
#include "daily/screen/DailyCommentViewController.h"
#include "daily/screen/DailyHomeViewController.h"
#include "daily/screen/DailyRecommendViewController.h"
#include "daily/screen/DailyScreenFixture.h"
#include "daily/view/DailyCachedWebView.h"
#include "daily/view/DailyCachedWebViewController.h"
#include "kit/view/KXAnimatedLoadingView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "kit/view/KXProgressView.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/UserShareObject.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/hybrid/KXCDVDataBus.h"
#include "web/hybrid/WebRegistration.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

using testing::Reply;

constexpr const char* kArticleData = "/mbweb/daily/article.json";

class CachedArticle : public testing::DailyScreenFixture {
 protected:
  CachedArticle() {
    registerWeb();
    installBundledPages();
    routeArticle({"第一段", "第二段"});
  }
  ~CachedArticle() override {
    if (screen) navigation->popToRootViewControllerAnimated(false);
    settle();
    screen.reset();
    // The pages' load time-outs run out with nothing left to stop.
    RunLoop::main().advance(61);
    RunLoop::main().drain();
  }

  // As a first launch does, with the site answering the bundle's own page
  // table and package list (nothing newer).
  void installBundledPages() {
    for (const auto& [path, name] : {std::pair{"/mbweb/vjv.jsp", "vjv"}, std::pair{"/mbweb/version.jsp", "WebCacheVersion"}}) {
      auto text = Files::readText(Bundle::mainBundle()->pathForResource(name, "json"));
      ASSERT_TRUE(text.ok());
      server.route("GET", path, Reply::text(*text, "application/json"));
    }
    auto facade = KXWebLocalCacheManager::shareManager();
    auto table = MyWebCacheManager::shareManager();
    facade->setDataSource(table);
    facade->setDelegate(table);
    auto config = std::make_shared<KXWebLocalCacheConfig>();
    config->setFirstLoad(true);
    facade->loadConfig(config);
    bool ready = false;
    facade->verifyIsLoadFinished([&] { ready = true; });
    ASSERT_TRUE(waitFor([&] { return ready; }));
  }
  void routeArticle(Value parts, Value extra = Value::object()) {
    Value value = {{"title", "读书的乐趣"},
                   {"url", "http://s/daily/5"},
                   {"imgUrl", "http://img/5.png"},
                   {"parts", std::move(parts)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) value[it.key()] = it.value();
    server.route("*", kArticleData, Reply::json(envelope(0, value)));
  }
  // Opens article 5 and waits until the page has sent its share data.
  void open(bool jumpBack = false) {
    screen = std::make_shared<WebDailyDetailViewController>(5);
    screen->setJumpBack(jumpBack);
    push(screen);
    ASSERT_TRUE(waitFor([&] { return !screen->buttonShare->isHidden(); })) << content();
  }
  std::string eval(const std::string& script) {
    return screen->webView()->stringByEvaluatingJavaScriptFromString(script);
  }
  std::string content() { return eval("document.body ? document.body.innerText : ''"); }
  bool pageShows(const std::string& text) {
    return waitFor([&] { return content().find(text) != std::string::npos; });
  }
  void tap(const std::shared_ptr<UIButton>& button) {
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle(0.5);
  }
  static bool logged(const std::string& eventId) {
    for (const auto& event : KXUMSAgent::getInstance()->events()) {
      if (event.eventId == eventId) return true;
    }
    return false;
  }
  static void send(const Value& data, const char* target = kDataTransferTargetDailyShare) {
    KXCDVDataBus::shareDataBus()->sendData(data, target);
  }
  bool follows(const std::string& url) {
    NSURLRequest request;
    request.URL = url;
    return screen->webView(*screen->webView(), request, UIWebViewNavigationType::LinkClicked);
  }

  std::shared_ptr<WebDailyDetailViewController> screen;
};

TEST_F(CachedArticle, ThePageShowsTheArticleOfItsIdAndSendsItsShareData) {
  open();
  EXPECT_TRUE(pageShows("第一段"));
  const auto asked = server.requestsTo(kArticleData);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].queryParam("dailyId").value_or(asked[0].formField("dailyId").value_or("")), "5");
  EXPECT_NE(screen->webView()->request().URL.find("?id=5"), std::string::npos);
  EXPECT_EQ(screen->dailyID(), 5);
  EXPECT_EQ(screen->dailyTitle(), "读书的乐趣");
  EXPECT_EQ(screen->dailyURL(), "http://s/daily/5");
  EXPECT_EQ(screen->dailyImageUrl(), "http://img/5.png");
  EXPECT_TRUE(screen->webViewController->loadingView()->isHidden());
  EXPECT_TRUE(screen->loadingAss->isHidden());
  // The page's own answer to the client's question.
  screen->setDailyID(0);
  screen->getShareDataFromJS();
  EXPECT_EQ(screen->dailyID(), 5);
  const UserShareObject share = screen->sharePayload(0);
  EXPECT_EQ(share.shareSource, 1);
  EXPECT_EQ(share.shareCategory, 1);
  EXPECT_EQ(share.shareKey, "5");
  EXPECT_EQ(share.shareUrl, "http://s/daily/5?s=1_0_1&k=5");
  EXPECT_EQ(share.imageUrl, "http://img/5.png");
}

TEST_F(CachedArticle, ASecondAppearanceListensAgainWithoutLoadingAgain) {
  open();
  push(std::make_shared<BaseViewController>());
  // Covered: the page's messages do not reach it.
  send({{"dailyId", 0}});
  EXPECT_FALSE(screen->buttonShare->isHidden());
  navigation->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(server.requestsTo(kArticleData).size(), 1u);
  send({{"dailyId", 0}, {"url", "u"}, {"title", "t"}, {"imgUrl", "i"}});
  EXPECT_TRUE(screen->buttonShare->isHidden());
  send({{"dailyId", 8}, {"url", "u"}, {"title", "t"}, {"imgUrl", ""}});
  EXPECT_TRUE(screen->buttonShare->isHidden());
  // An id no integer holds is none.
  send({{"dailyId", 1e300}, {"url", "u"}, {"title", "t"}, {"imgUrl", "i"}});
  EXPECT_TRUE(screen->buttonShare->isHidden());
  EXPECT_EQ(screen->dailyID(), 0);
  send({{"dailyId", 8}, {"url", "u"}, {"title", "t"}, {"imgUrl", "i"}});
  EXPECT_FALSE(screen->buttonShare->isHidden());
}

TEST_F(CachedArticle, ThePageHoldsOneBackTapAtATime) {
  open();
  ASSERT_TRUE(pageShows("第一段"));
  eval("document.querySelector('button.action').click()");
  ASSERT_TRUE(pageShows("第二段"));
  ASSERT_TRUE(waitFor([&] { return !screen->shouldBack(); }));
  tap(screen->buttonBack);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_TRUE(pageShows("第一段"));
  tap(screen->buttonBack);
  EXPECT_NE(navigation->topViewController(), screen);
  // A back-mode message without its key lets the button leave again.
  Notification empty;
  empty.name = kDataTransferTargetDailyGoBack;
  screen->handleDailyGoBackData(empty);
  EXPECT_TRUE(screen->shouldBack());
}

TEST_F(CachedArticle, CommentsFollowTheArticleThePageNamed) {
  logIn();
  open();
  send({{"dailyId", 77}, {"url", "u"}, {"title", "t"}, {"imgUrl", "i"}});
  tap(screen->buttonComment);
  auto comments = std::dynamic_pointer_cast<DailyCommentViewController>(navigation->topViewController());
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->dailyID(), 77);
  EXPECT_TRUE(logged("3204"));
}

TEST_F(CachedArticle, ALoginItAskedForTellsThePage) {
  open();
  tap(screen->buttonComment);
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController());
  ASSERT_TRUE(login);
  // Closed without a user: the page hears nothing.
  screen->loginNavigationControllerWillDismiss(*login);
  settle();
  EXPECT_EQ(server.requestsTo(kArticleData).size(), 1u);
  screen->dismissViewControllerAnimated(false);
  settle();
  logIn();  // forgets the requests so far
  screen->loginNavigationControllerWillDismiss(*login);
  // The page's loginSuccessCallback() loads the article again.
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kArticleData).size() == 1; }));
}

TEST_F(CachedArticle, DailyLinksShareGoBackOrOpenTheLinksCategory) {
  open();
  EXPECT_TRUE(follows("http://x/next.html"));
  // The share command shares, as on the native screen.
  EXPECT_FALSE(follows("kx://cmd=goDailyShare"));
  EXPECT_TRUE(logged("3201"));
  EXPECT_EQ(navigation->topViewController(), screen);
  if (navigation->presentedViewController()) {
    navigation->dismissViewControllerAnimated(false);
    settle();
  }
  // Without jump-back: the category the link carries.
  EXPECT_FALSE(follows("kx://cmd=goDailyPaper#_#cateId=42"));
  settle();
  auto list = std::dynamic_pointer_cast<DailyRecommendViewController>(navigation->topViewController());
  ASSERT_TRUE(list);
  // The page names no category: the list's title is the name it was
  // opened with, none.
  EXPECT_EQ(list->lableTitle->text(), "");
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/dprecmm.json").empty(); }));
  EXPECT_EQ(server.requestsTo("/mobile/dprecmm.json").at(0).queryParam("cateId"), "42");
  navigation->popToRootViewControllerAnimated(false);
  settle();

  // With jump-back: back to the list it came from.
  open(true);
  const auto depth = navigation->viewControllers().size();
  EXPECT_FALSE(follows("kx://cmd=goDailyPaper#_#cateId=42"));
  settle();
  EXPECT_EQ(navigation->viewControllers().size(), depth - 1);
}

TEST_F(CachedArticle, DailyCommandsFromAnotherSitesPageDoNothing) {
  testing::FixtureServer other;
  other.route("GET", "/away.html", Reply::text("<html><body>别处</body></html>", "text/html"));
  ASSERT_TRUE(other.start().ok());
  const std::string away = other.url("/away.html");
  for (const bool jumpBack : {false, true}) {
    SCOPED_TRACE(jumpBack ? "jump-back" : "pushing");
    open(jumpBack);
    // A link of the article leads out; the page it shows asks for commands.
    ASSERT_TRUE(follows(away));
    expectDailyCommandsRefused(*screen->webView(), away, screen, [&](const std::string& url) { return follows(url); });
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
  EXPECT_FALSE(logged("3201"));
  EXPECT_TRUE(server.requestsTo("/mobile/dprecmm.json").empty());
}

TEST_F(CachedArticle, AFailedLoadIsLoggedAndTheReloadLoadsTheSameRequest) {
  open();
  const std::string article = screen->webView()->request().URL;
  screen->webViewController->webView(*screen->webView(), Error{"NSURLErrorDomain", -999, "cancelled"});
  EXPECT_FALSE(logged("9026"));
  screen->webViewController->webView(*screen->webView(), Error{"NSURLErrorDomain", -1004, "refused"});
  EXPECT_TRUE(logged("9026"));
  const auto& reload = screen->webViewController->reloadView();
  ASSERT_FALSE(reload->isHidden());
  ASSERT_TRUE(UIEventSimulator::tapView(reload));
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kArticleData).size() == 2; }));
  EXPECT_EQ(screen->webView()->request().URL, article);
}

}  // namespace
}  // namespace kelvo
