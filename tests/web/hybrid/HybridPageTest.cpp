// A hybrid page from the loopback fixture server in the client's page
// controller: the HTTP bridge through the client's pipeline, the trust rule,
// the alert, toast and data plug-ins, page events and the reload view.
#include "web/hybrid/KXHybridViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/KitRegistration.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "support/FixtureServer.h"
#include "web/hybrid/KXCDVDataBus.h"
#include "web/hybrid/WebRegistration.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::RecordedRequest;
using testing::Reply;

constexpr double kFirstLoadSeconds = 30;

// The page every test shows: callbacks that record into window.log.
constexpr const char* kPage =
    "<html><body><script>"
    "var log = [];"
    "function ok(m) { log.push(['ok', m]); }"
    "function bad(m) { log.push(['error', m === undefined ? null : m]); }"
    "document.addEventListener('resume', function () { log.push(['event', 'resume']); });"
    "document.addEventListener('pause', function () { log.push(['event', 'pause']); });"
    "</script></body></html>";

Bytes binaryOf(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xff);
  return bytes;
}

class HybridPage : public ::testing::Test {
 protected:
  void SetUp() override {
    registerKit();
    registerWeb();
    server.route("GET", "/page.html", Reply::text(kPage, "text/html"));
    server.route("*", "/text", Reply::text("{\"v\":\"文字\"}", "application/json"));
    server.route("GET", "/fail", Reply::text("no", "text/plain", 500));
    // Raw replies are pictures and sound: the client accepts those types.
    Reply binary = Reply::text("", "image/jpeg");
    const Bytes bytes = binaryOf(1 << 20);
    binary.body.assign(bytes.begin(), bytes.end());
    server.route("*", "/bin", binary);
    ASSERT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
  }
  void TearDown() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  void open(const std::string& url) {
    page = std::make_shared<KXHybridViewController>();
    page->setStartPage(url);
    page->view();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->running(); }, kFirstLoadSeconds));
  }
  std::string eval(const std::string& script) { return page->webView()->stringByEvaluatingJavaScriptFromString(script); }
  // Runs `script` and waits until the page logged `count` entries; the log.
  Value run(const std::string& script, std::size_t count) {
    eval(script);
    RunLoop::main().runUntil([&] { return eval("log.length") == std::to_string(count); }, kFirstLoadSeconds);
    auto parsed = Value::parse(eval("JSON.stringify(log)"));
    return parsed;
  }
  static std::string call(const std::string& service, const std::string& action, const std::string& args) {
    return "KxBridge.exec(ok, bad, '" + service + "', '" + action + "', " + args + ");";
  }

  FixtureServer server;
  std::shared_ptr<KXHybridViewController> page;
};

TEST_F(HybridPage, TextReplyCarriesTheClientIdentityAndSessionCookies) {
  HTTPCookie session;
  session.name = "KELVO_SESSION";
  session.value = "s-1";
  session.domain = "127.0.0.1";
  session.path = "/";
  CookieStorage::sharedHTTPCookieStorage()->setCookie(session);
  open(server.url("/page.html"));

  const Value log = run(call("HttpClient", "request", "['" + server.url("/text") + "', {q: '1'}]"), 1);
  EXPECT_EQ(log, Value::parse(R"([["ok","{\"v\":\"文字\"}"]])"));
  auto sent = server.requestsTo("/text");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].queryParam("q"), "1");
  EXPECT_TRUE(sent[0].header("User-Agent").has_value());
  EXPECT_EQ(sent[0].header("KX-UA"), sent[0].header("User-Agent"));
  EXPECT_EQ(sent[0].cookie("KELVO_SESSION"), "s-1");
  // The page's own user agent carries the same identity, every byte of it.
  EXPECT_NE(eval("navigator.userAgent").find(sent[0].header("User-Agent").value_or("?")), std::string::npos);
}

TEST_F(HybridPage, RawReplyArrivesAsBase64ByteForByte) {
  open(server.url("/page.html"));
  const Value log = run(call("HttpClient", "request", "['" + server.url("/bin") + "', null, {HttpResponseDataType: 32}]"), 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0][0], "ok");
  // Compared whole; a failure would print 1.4 MB.
  EXPECT_TRUE(log[0][1] == Digest::base64Encode(binaryOf(1 << 20)));
}

TEST_F(HybridPage, OptionsBecomeRequestBits) {
  open(server.url("/page.html"));
  struct Row {
    const char* name;
    const char* options;
    const char* path;
    const char* method;
    bool base64;
  } rows[] = {
      {"POST with a raw reply", "{HttpRequestType: 1, HttpResponseDataType: 32}", "/bin", "POST", true},
      {"policy without lifetime is ignored", "{HttpCachePolicy: 2}", "/text", "GET", false},
      {"lifetime without policy is ignored", "{HttpExpiredSecond: 60}", "/text", "GET", false},
      {"no options", "undefined", "/text", "GET", false},
  };
  std::size_t count = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    const Value log =
        run(call("HttpClient", "request", "['" + server.url(row.path) + "', {k: 'v'}, " + row.options + "]"), ++count);
    ASSERT_EQ(log.size(), count);
    EXPECT_EQ(log.back()[0], "ok");
    auto sent = server.requestsTo(row.path);
    // Without a cache every request reaches the server.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, row.method);
    const std::string text = log.back()[1].get<std::string>();
    EXPECT_EQ(text.rfind("{\"v\"", 0) != 0, row.base64);
  }
}

TEST_F(HybridPage, FailuresAndBadArgumentsReachTheFailureCallback) {
  open(server.url("/page.html"));
  struct Row {
    const char* name;
    std::string args;
    Value message;
  } rows[] = {
      {"server error", "['" + server.url("/fail") + "']", Value()},
      {"empty target", "['']", "request target URL is empty"},
      {"target not text", "[42]", "request target URL is not text"},
      {"options not a dictionary", "['" + server.url("/text") + "', null, 'x']", "request options are not a dictionary"},
  };
  std::size_t count = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Value log = run(call("HttpClient", "request", row.args), ++count);
    ASSERT_EQ(log.size(), count);
    EXPECT_EQ(log.back(), Value::array({"error", row.message}));
  }
  EXPECT_TRUE(server.requestsTo("/text").empty()) << "a refused request sends nothing";
}

TEST_F(HybridPage, TwoRawRequestsAnswerUnderTheirOwnIds) {
  open(server.url("/page.html"));
  server.route("GET", "/small", Reply::text("abc", "text/plain"));
  const Value log = run("KxBridge.exec(function (m) { log.push(['big', m.length]); }, bad, 'HttpClient', 'request', ['" +
                            server.url("/bin") + "', null, {HttpResponseDataType: 32}]);"
                            "KxBridge.exec(function (m) { log.push(['small', m]); }, bad, 'HttpClient', 'request', ['" +
                            server.url("/small") + "', null, {HttpResponseDataType: 32}]);",
                        2);
  ASSERT_EQ(log.size(), 2u);
  for (const auto& entry : log) {
    if (entry[0] == "small") EXPECT_EQ(entry[1], "YWJj");
    else EXPECT_EQ(entry[1], Digest::base64Encode(binaryOf(1 << 20)).size());
  }
}

TEST_F(HybridPage, PageOfAnotherOriginGetsErrorsAndSendsNothing) {
  FixtureServer other;
  other.route("GET", "/page.html", Reply::text(kPage, "text/html"));
  ASSERT_TRUE(other.start().ok());
  open(other.url("/page.html"));
  const Value log = run(call("HttpClient", "request", "['" + server.url("/text") + "']") +
                            call("DataTransfer", "pull", "['dataTransfer_target_IsLogin']"),
                        2);
  ASSERT_EQ(log.size(), 2u);
  for (const auto& entry : log) EXPECT_EQ(entry[0], "error");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HybridPage, DataTransferSendsToTheBusAndPullsNativeValues) {
  open(server.url("/page.html"));
  Value heard;
  int token = 0;
  KXCDVDataBus::shareDataBus()->addObserver(&token, kDataTransferTargetDailyGoBack,
                                            [&](const Notification& n) { heard = n.userInfo(); });
  const Value log = run(call("DataTransfer", "transfer", "['dataTransfer_target_dailyGoBack', {isPageEnd: true}]") +
                            call("DataTransfer", "push", "['', {}]") +
                            call("DataTransfer", "pull", "['dataTransfer_target_IsLogin']") +
                            call("DataTransfer", "pull", "['dataTransfer_target_shopBanner_imageUrl']") +
                            call("DataTransfer", "pull", "['somewhere_else']") + call("Alert", "echo", "[]"),
                        4);
  KXCDVDataBus::shareDataBus()->removeObserver(&token);
  EXPECT_EQ(heard, Value::parse(R"({"isPageEnd":true})"));
  EXPECT_EQ(log, Value::parse(R"([["error","数据的目标名为空"],["ok",false],["ok","[]"],)"
                              R"(["error","unknown action: Alert.echo"]])"));
}

TEST_F(HybridPage, AlertAnswersTheTappedButtonAndOneArgumentToastHasItsText) {
  open(server.url("/page.html"));
  eval(call("Alert", "alert", "['内容', '取消', '确定']"));
  ASSERT_TRUE(RunLoop::main().runUntil([] { return KXAlertViewManager::shareManager()->keyAlertView() != nullptr; },
                                       kFirstLoadSeconds));
  auto alert = KXAlertViewManager::shareManager()->keyAlertView();
  alert->dismissWithButtonIndex(1);
  EXPECT_EQ(run("", 1), Value::parse(R"([["ok",1]])"));

  eval(call("Alert", "toast", "['只有内容']"));
  std::string shown;
  RunLoop::main().runUntil(
      [&] {
        for (const auto& window : UIApplication::sharedApplication()->windows()) {
          if (window->windowLevel() != UIWindowLevelStatusBar || window->subviews().empty()) continue;
          const auto& toast = window->subviews().front();
          if (toast->subviews().empty()) continue;
          if (auto label = std::dynamic_pointer_cast<UILabel>(toast->subviews().front())) shown = label->text();
        }
        return !shown.empty();
      },
      kFirstLoadSeconds);
  EXPECT_EQ(shown, "只有内容");
}

TEST_F(HybridPage, PictureOfThePageOpensTheViewer) {
  open(server.url("/page.html"));
  eval(call("Widget", "showImageDetail", "['" + server.url("/bin") + "']"));
  EXPECT_TRUE(RunLoop::main().runUntil([] { return ImagePreView::alreadyShow(); }, kFirstLoadSeconds));
}

TEST_F(HybridPage, ButtonlessAlertClosesOnTheBackground) {
  open(server.url("/page.html"));
  eval(call("Alert", "alert", "['只有内容']"));
  ASSERT_TRUE(RunLoop::main().runUntil([] { return KXAlertViewManager::shareManager()->keyAlertView() != nullptr; },
                                       kFirstLoadSeconds));
  EXPECT_TRUE(KXAlertViewManager::shareManager()->keyAlertView()->isUserDismissEnabled());
}

TEST_F(HybridPage, ResumeAndPauseOnlyAfterALoadAndNotAtFirstAppearance) {
  open(server.url("/page.html"));
  page->viewDidAppear(false);  // the first appearance
  page->viewDidDisappear(false);
  page->viewDidAppear(false);
  EXPECT_EQ(run("", 2), Value::parse(R"([["event","pause"],["event","resume"]])"));
}

TEST_F(HybridPage, FailedLoadShowsTheReloadViewAndATapReloads) {
  FixtureServer flaky;
  flaky.route("GET", "/page.html", std::vector<Reply>{Reply::closed(), Reply::text(kPage, "text/html")});
  ASSERT_TRUE(flaky.start().ok());
  page = std::make_shared<KXHybridViewController>();
  page->setStartPage(flaky.url("/page.html"));
  page->view();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !page->reloadView()->isHidden(); }, kFirstLoadSeconds));
  std::vector<std::string> texts;
  for (const auto& sub : page->reloadView()->subviews()) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) texts.push_back(label->text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{KXHybridViewController::kReloadTitle, KXHybridViewController::kReloadHint}));
  EXPECT_FALSE(page->running());

  ASSERT_TRUE(UIEventSimulator::tapView(page->reloadView()));
  EXPECT_TRUE(page->reloadView()->isHidden());
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return page->running(); }, kFirstLoadSeconds));
}

}  // namespace
}  // namespace kelvo
