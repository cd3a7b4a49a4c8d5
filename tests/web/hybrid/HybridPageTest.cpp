// A hybrid page from the loopback fixture server in the client's page
// controller, pushed on the main navigation: the HTTP bridge through the
// client's pipeline, the trust rule, the view switcher, the alert, toast and
// data plug-ins, page events and the reload view.
#include "web/hybrid/KXHybridViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "kit/KitRegistration.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXToast.h"
#include "kit/view/KXProgressView.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenArguments.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/CloseAlerts.h"
#include "support/FixtureServer.h"
#include "support/SettleMainQueue.h"
#include "support/SettleNetwork.h"
#include "web/hybrid/Base64Encoder.h"
#include "web/hybrid/CDVHttpClient.h"
#include "web/hybrid/KXCDVDataBus.h"
#include "web/hybrid/WebRegistration.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::RecordedRequest;
using testing::Reply;

// Upper bound in seconds for every wait on the main loop, from the first page load to each bridge
// round trip.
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

// Fills deterministic bytes: i*7 alone would repeat every 256 bytes, and adding i/251 shifts the
// pattern, so i=251 gives (1757+1)&0xff = 222.
Bytes binaryOf(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xff);
  return bytes;
}

// Empty subclasses are registered under these names so the view switcher can open them and the
// test can check the class of what opened.
class OpenedScreen : public BaseViewController {};
class OpenedNavigation : public BaseNavigationViewController {};

// Remembers what the page controller forwards of its web view's loads.
struct LoadRecorder : UIWebViewDelegate {
  void webViewDidStartLoad(UIWebView&) override { ++started; }
  // Keeps every failure code the controller forwards; the refused-port test expects exactly one.
  void webView(UIWebView&, const Error& error) override { failures.push_back(error.code); }
  int started = 0;
  std::vector<long> failures;
};

// Each test builds the app's navigation around a home screen, serves the page, text, failure and
// binary routes, and points the site address at this server.
class HybridPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration has to come before any screen or plug-in is created.
    registerShellBase();
    registerKit();
    registerWeb();
    ScreenTable::define<OpenedScreen, BaseViewController>("OpenedScreen");
    ScreenTable::define<OpenedNavigation, BaseNavigationViewController>("OpenedNavigation");
    // The application's main navigation, showing a home screen.
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    main = std::make_shared<BaseNavigationViewController>();
    main->pushViewController(std::make_shared<BaseViewController>(), false);
    window->setRootViewController(main);
    window->makeKeyAndVisible();
    KXHybridViewController::Navigation navigation;
    // The page controller obtains the navigation it pushes onto through this hook, so pushes land
    // on this test's main controller.
    navigation.mainNavigationController = [this] { return std::static_pointer_cast<UINavigationController>(main); };
    KXHybridViewController::setNavigation(navigation);
    server.route("GET", "/page.html", Reply::text(kPage, "text/html"));
    // Answers any method, with JSON holding non-ASCII text, so the test can check that the text
    // survives the round trip.
    server.route("*", "/text", Reply::text("{\"v\":\"文字\"}", "application/json"));
    server.route("GET", "/fail", Reply::text("no", "text/plain", 500));
    // Raw replies are pictures and sound: the client accepts those types.
    Reply binary = Reply::text("", "image/jpeg");
    // One MiB of patterned bytes served as image/jpeg, a type the client accepts as a raw reply.
    const Bytes bytes = binaryOf(1 << 20);
    binary.body.assign(bytes.begin(), bytes.end());
    server.route("*", "/bin", binary);
    ASSERT_TRUE(server.start().ok());
    // The site address decides which page origin may use the bridge, as the other-origin test
    // shows.
    ServerConfig::shared()->setSiteURL(server.baseUrl());
  }
  // The alerts and toasts a page call left up go with the test, and their
  // fading and the screens' transitions end with it.
  void TearDown() override {
    KXToast::dismissAllToast();
    testing::closeOpenAlerts();
    // Waits long enough for a long toast to stay up and then fade out, plus some margin.
    testing::settleMainQueue(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
    // Clearing the hook and the site address keeps them from carrying over into later tests.
    KXHybridViewController::setNavigation({});
    ServerConfig::shared()->setSiteURL(std::nullopt);
  }

  // Loads the page, then pushes its controller: its first appearance comes
  // after a finished load.
  void open(const std::string& url) {
    page = std::make_shared<KXHybridViewController>();
    page->setStartPage(url);
    page->view();
    // running() turns true once the page has loaded; the controller is pushed only after that.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->running(); }, kFirstLoadSeconds));
    main->pushViewController(page, false);
  }
  // Covers the page with another screen and goes back to it.
  void coverAndShowAgain() {
    // Pushing and popping without animation makes the page send pause and then resume.
    main->pushViewController(std::make_shared<BaseViewController>(), false);
    main->popViewControllerAnimated(false);
  }
  std::string eval(const std::string& script) { return page->webView()->stringByEvaluatingJavaScriptFromString(script); }
  // Runs `script` and waits until the page logged `count` entries; the log.
  Value run(const std::string& script, std::size_t count) {
    // The wait's outcome is not checked here, so callers assert the log size themselves.
    eval(script);
    RunLoop::main().runUntil([&] { return eval("log.length") == std::to_string(count); }, kFirstLoadSeconds);
    auto parsed = Value::parse(eval("JSON.stringify(log)"));
    return parsed;
  }
  static std::string call(const std::string& service, const std::string& action, const std::string& args) {
    // Builds the bridge call, e.g. call("Alert", "toast", "['x']") gives KxBridge.exec(ok, bad,
    // 'Alert', 'toast', ['x']); args is inserted as raw JavaScript.
    return "KxBridge.exec(ok, bad, '" + service + "', '" + action + "', " + args + ");";
  }

  FixtureServer server;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseNavigationViewController> main;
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

  // The {q: '1'} dictionary becomes the query string of a GET.
  const Value log = run(call("HttpClient", "request", "['" + server.url("/text") + "', {q: '1'}]"), 1);
  EXPECT_EQ(log, Value::parse(R"([["ok","{\"v\":\"文字\"}"]])"));
  auto sent = server.requestsTo("/text");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].queryParam("q"), "1");
  EXPECT_TRUE(sent[0].header("User-Agent").has_value());
  // The KX-UA header repeats the User-Agent value exactly.
  EXPECT_EQ(sent[0].header("KX-UA"), sent[0].header("User-Agent"));
  EXPECT_EQ(sent[0].cookie("KELVO_SESSION"), "s-1");
  // The page's own user agent carries the same identity, every byte of it.
  EXPECT_NE(eval("navigator.userAgent").find(sent[0].header("User-Agent").value_or("?")), std::string::npos);
}

TEST_F(HybridPage, RawReplyArrivesAsBase64ByteForByte) {
  open(server.url("/page.html"));
  // HttpResponseDataType 32 asks for the raw reply, which the page receives base64-encoded.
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
  // The page log keeps growing across rows, so each row expects one more entry than the last.
  std::size_t count = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing the records makes requestsTo count only this row's request.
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
    // A text reply starts with {"v", and a base64 one does not; rfind(x, 0) tests the prefix.
    EXPECT_EQ(text.rfind("{\"v\"", 0) != 0, row.base64);
  }
}

// Server, network and argument failures each reach the page's failure callback with a message the
// test compares exactly.
TEST_F(HybridPage, FailuresAndBadArgumentsReachTheFailureCallback) {
  open(server.url("/page.html"));
  // A refusal is read from resultCode.detail in the body of an error reply.
  server.route("GET", "/refused", Reply::text(R"({"resultCode":{"code":-5,"detail":"库存不足"}})", "application/json", 500));
  server.route("GET", "/wordless", Reply::text(R"({"resultCode":{"code":-5}})", "application/json", 500));
  server.route("GET", "/empty", Reply::text("", "text/plain", 502));
  // An octet-stream reply is a type the client refuses, even when its body reads as a success.
  server.route("GET", "/odd-type", Reply::text(R"({"resultCode":{"code":0}})", "application/octet-stream"));
  server.route("GET", "/odd-type-success",
               Reply::text(R"({"resultCode":{"code":0,"detail":"成功"}})", "application/octet-stream"));
  server.route("GET", "/odd-type-nested",
               Reply::text(R"({"result":{"resultCode":{"code":0,"detail":"ok"}}})", "application/octet-stream"));
  // Nothing listens on port 1: the connection is refused at once.
  const std::string unreachable = "http://127.0.0.1:1/text";
  struct Row {
    const char* name;
    std::string args;
    Value message;
  } rows[] = {
      // The page learns why, in the words the rest of the client uses for
      // that kind of failure (an empty rejection reads "null" on the page).
      {"server error page", "['" + server.url("/fail") + "']", "服务器开小差了，请稍后再试~"},
      {"server error page, raw reply", "['" + server.url("/fail") + "', null, {HttpResponseDataType: 32}]",
       "服务器开小差了，请稍后再试~"},
      {"no connection", "['" + unreachable + "']", "网络调皮了，请检查网络设置~"},
      {"no connection, raw reply", "['" + unreachable + "', null, {HttpResponseDataType: 32}]",
       "网络调皮了，请检查网络设置~"},
      {"error status without a body", "['" + server.url("/empty") + "']", "网络调皮了，请检查网络设置~"},
      {"the server's own refusal", "['" + server.url("/refused") + "']", "库存不足"},
      {"the server's refusal without words", "['" + server.url("/wordless") + "']", "服务器开小差了，请稍后再试~"},
      {"a reply of a type the client refuses", "['" + server.url("/odd-type") + "']", "服务器开小差了，请稍后再试~"},
      // A success's own words are never the reason a request failed.
      {"a refused type whose body is a success with words", "['" + server.url("/odd-type-success") + "']",
       "服务器开小差了，请稍后再试~"},
      {"a refused type whose nested success has words", "['" + server.url("/odd-type-nested") + "']",
       "服务器开小差了，请稍后再试~"},
      {"empty target", "['']", "request target URL is empty"},
      {"target not text", "[42]", "request target URL is not text"},
      {"options not a dictionary", "['" + server.url("/text") + "', null, 'x']", "request options are not a dictionary"},
  };
  // Same running count as in the options test, one log entry per row.
  std::size_t count = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Value log = run(call("HttpClient", "request", row.args), ++count);
    ASSERT_EQ(log.size(), count);
    EXPECT_EQ(log.back(), Value::array({"error", row.message}));
  }
  // None of the rows sends to this server's /text; the unreachable rows use port 1 instead.
  EXPECT_TRUE(server.requestsTo("/text").empty()) << "a refused request sends nothing";
}

TEST_F(HybridPage, TwoRawRequestsAnswerUnderTheirOwnIds) {
  open(server.url("/page.html"));
  server.route("GET", "/small", Reply::text("abc", "text/plain"));
  // Both calls leave in one script with different success callbacks, so either answer may come
  // first.
  const Value log = run("KxBridge.exec(function (m) { log.push(['big', m.length]); }, bad, 'HttpClient', 'request', ['" +
                            server.url("/bin") + "', null, {HttpResponseDataType: 32}]);"
                            "KxBridge.exec(function (m) { log.push(['small', m]); }, bad, 'HttpClient', 'request', ['" +
                            server.url("/small") + "', null, {HttpResponseDataType: 32}]);",
                        2);
  ASSERT_EQ(log.size(), 2u);
  // Each entry is matched by its tag, so the order does not matter; the big answer is compared by
  // length, 4*ceil(1048576/3) = 1398104 characters.
  for (const auto& entry : log) {
    if (entry[0] == "small") EXPECT_EQ(entry[1], "YWJj");
    else EXPECT_EQ(entry[1], Digest::base64Encode(binaryOf(1 << 20)).size());
  }
}

TEST_F(HybridPage, PageOfAnotherOriginGetsErrorsAndSendsNothing) {
  // A second server listens on another port, so its page has another origin.
  FixtureServer other;
  other.route("GET", "/page.html", Reply::text(kPage, "text/html"));
  ASSERT_TRUE(other.start().ok());
  open(other.url("/page.html"));
  const Value log = run(call("HttpClient", "request", "['" + server.url("/text") + "']") +
                            call("DataTransfer", "pull", "['dataTransfer_target_IsLogin']"),
                        2);
  ASSERT_EQ(log.size(), 2u);
  for (const auto& entry : log) EXPECT_EQ(entry[0], "error");
  // The page's calls send nothing to the site's server.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HybridPage, DataTransferSendsToTheBusAndPullsNativeValues) {
  open(server.url("/page.html"));
  Value heard;
  int token = 0;
  // The observer is keyed by &token and removed again after the calls.
  KXCDVDataBus::shareDataBus()->addObserver(&token, kDataTransferTargetDailyGoBack,
                                            [&](const Notification& n) { heard = n.userInfo(); });
  // Six calls give four log entries: the transfer and the pull of an unknown name answer nothing,
  // while the empty push, the two known pulls and the unknown action each answer once.
  const Value log = run(call("DataTransfer", "transfer", "['dataTransfer_target_dailyGoBack', {isPageEnd: true}]") +
                            call("DataTransfer", "push", "['', {}]") +
                            call("DataTransfer", "pull", "['dataTransfer_target_IsLogin']") +
                            call("DataTransfer", "pull", "['dataTransfer_target_shopBanner_imageUrl']") +
                            call("DataTransfer", "pull", "['somewhere_else']") + call("Alert", "echo", "[]"),
                        4);
  KXCDVDataBus::shareDataBus()->removeObserver(&token);
  // The bus observer received the dictionary that went with the transfer.
  EXPECT_EQ(heard, Value::parse(R"({"isPageEnd":true})"));
  EXPECT_EQ(log, Value::parse(R"([["error","数据的目标名为空"],["ok",false],["ok","[]"],)"
                              R"(["error","unknown action: Alert.echo"]])"));
}

TEST_F(HybridPage, RealTimeSearchDataIsRecordedOnlyWhole) {
  open(server.url("/page.html"));
  auto agent = KXUMSAgent::getInstance();
  // The agent is shared across tests, so only the records added after these counts are compared.
  const std::size_t searches = agent->realTimeSearches().size();
  const std::size_t events = agent->realTimeEvents().size();
  // Incomplete records first: each is dropped, and the whole one after them
  // is the only one kept.
  eval(call("UMSAgent", "onRealTimeData", "[{kw: '勾股定理', pos: 2}]") +
       call("UMSAgent", "onRealTimeData", "['勾股定理']") +
       call("UMSAgent", "onRealTimeData", "[{kw: '勾股定理', pos: '3', evid: '1404'}]") +
       call("UMSAgent", "onRealTimeData", "[{kw: '三角形', pos: 7, evid: '1405'}]"));
  // Two records are expected, from the third and fourth calls.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return agent->realTimeSearches().size() >= searches + 2; },
                                       kFirstLoadSeconds));
  const std::vector<KXUMSAgent::SearchRecord> recorded(agent->realTimeSearches().begin() + static_cast<std::ptrdiff_t>(searches),
                                                       agent->realTimeSearches().end());
  // A position given as the text '3' is kept as the number 3.
  EXPECT_EQ(recorded, (std::vector<KXUMSAgent::SearchRecord>{{"勾股定理", 3}, {"三角形", 7}}));
  const std::vector<KXUMSAgent::EventRecord> sent(agent->realTimeEvents().begin() + static_cast<std::ptrdiff_t>(events),
                                                  agent->realTimeEvents().end());
  // Each kept record also sends one event carrying the evid from its call.
  EXPECT_EQ(sent, (std::vector<KXUMSAgent::EventRecord>{{"1404", "1404", 1}, {"1405", "1405", 1}}));
  // Nothing goes back to the page.
  EXPECT_EQ(eval("log.length"), "0");
}

TEST_F(HybridPage, AlertAnswersTheTappedButtonAndOneArgumentToastHasItsText) {
  open(server.url("/page.html"));
  struct Row {
    const char* name;
    const char* args;
    std::size_t buttons;
    std::size_t tapped;
  } rows[] = {
      {"right of two buttons", "['内容', '取消', '确定']", 2, 1},
      {"left of two buttons", "['内容', '取消', '确定']", 2, 0},
      {"single button", "['内容', '好']", 1, 0},
  };
  std::size_t count = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    eval(call("Alert", "alert", row.args));
    // Waits until the alert is up before tapping one of its buttons.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [] { return KXAlertViewManager::shareManager()->keyAlertView() != nullptr; }, kFirstLoadSeconds));
    auto alert = KXAlertViewManager::shareManager()->keyAlertView();
    ASSERT_EQ(alert->buttonsAry().size(), row.buttons);
    ASSERT_TRUE(UIEventSimulator::tapView(std::static_pointer_cast<UIView>(alert->buttonsAry()[row.tapped])));
    // An empty script, so run only waits for the log to reach count.
    const Value log = run("", ++count);
    ASSERT_EQ(log.size(), count);
    // The answer is the index of the tapped button: 0 for the left one, 1 for the right one.
    EXPECT_EQ(log.back(), Value::array({"ok", static_cast<std::int64_t>(row.tapped)}));
    // Each alert must be closed before the next row, or the wait above could find the previous
    // alert.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [] { return KXAlertViewManager::shareManager()->keyAlertView() == nullptr; }, kFirstLoadSeconds));
  }

  eval(call("Alert", "toast", "['只有内容']"));
  std::string shown;
  RunLoop::main().runUntil(
      [&] {
        // Toasts sit in a status-bar-level window; the toast's first subview is expected to be its
        // label.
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

// Switch types by the page controller's operations are covered beside it;
// here the page's call: the screen it opens, or the error text it gets.
TEST_F(HybridPage, ViewSwitcherOpensTheNamedScreenOrAnswersWhy) {
  open(server.url("/page.html"));
  // What a row expects to open: nothing, a pushed screen, or a presented navigation controller.
  enum class Opens { Nothing, Pushed, Presented };
  struct Row {
    const char* name;
    const char* args;
    Opens opens;
    Value input;  // the opened screen's input arguments, else the error text
  } rows[] = {
      {"push with arguments", "['OpenedScreen', 0, {key_web_url: 'u'}]", Opens::Pushed,
       Value::parse(R"({"key_web_url":"u"})")},
      {"type that is no number pushes", "['OpenedScreen', '2', {a: 1}]", Opens::Pushed, Value::parse(R"({"a":1})")},
      {"arguments that are no dictionary", "['OpenedScreen', 0, 'x']", Opens::Pushed, Value()},
      {"present in navigation", "['OpenedNavigation', 2, {b: 2}]", Opens::Presented, Value::parse(R"({"b":2})")},
      {"no name", "['', 0]", Opens::Nothing, "切换的目标名为空"},
      {"name that is no text", "[5, 0]", Opens::Nothing, "切换的目标名为空"},
      {"unknown name", "['NoSuchScreen', 0]", Opens::Nothing, "切换的目标不存在"},
      {"screen of the wrong kind", "['OpenedNavigation', 0]", Opens::Nothing, "切换的目标不存在"},
      {"type outside 0 to 6", "['OpenedScreen', 7]", Opens::Nothing, "切换的目标不存在"},
      {"type past any integer", "['OpenedScreen', 1e300]", Opens::Nothing, "切换的方式无效"},
      {"type below any integer", "['OpenedScreen', -1e19]", Opens::Nothing, "切换的方式无效"},
  };
  // Rows that open a screen add three entries (pause, result, resume), and rows that fail add one.
  std::size_t count = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    eval(call("ViewSwitcher", "switchView", row.args));
    // A failing row answers with its error text and leaves the page on top with nothing presented.
    if (row.opens == Opens::Nothing) {
      const Value log = run("", ++count);
      ASSERT_EQ(log.size(), count);
      EXPECT_EQ(log.back(), Value::array({"error", row.input}));
      EXPECT_EQ(main->topViewController(), page);
      EXPECT_EQ(page->presentedViewController(), nullptr);
      continue;
    }
    // Waits until either a push or a presentation has happened.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return main->topViewController() != page || page->presentedViewController() != nullptr; },
        kFirstLoadSeconds));
    std::shared_ptr<UIViewController> opened;
    if (row.opens == Opens::Pushed) {
      opened = main->topViewController();
      EXPECT_TRUE(std::dynamic_pointer_cast<OpenedScreen>(opened));
    } else {
      opened = page->presentedViewController();
      EXPECT_TRUE(std::dynamic_pointer_cast<OpenedNavigation>(opened));
    }
    ASSERT_TRUE(opened);
    // The opened screen takes its arguments through ScreenArguments; a reference dynamic_cast
    // throws if it does not implement it.
    auto& arguments = dynamic_cast<ScreenArguments&>(*opened);
    EXPECT_EQ(arguments.inputArguments(), row.input);
    // Nothing is answered while the screen is open; closing it hands its
    // output to the page: covered ("pause"), result, shown ("resume").
    EXPECT_EQ(eval("log.length"), std::to_string(count));
    const Value output = Value::object({{"row", row.name}});
    arguments.setOutputArguments(output);
    if (row.opens == Opens::Pushed) main->popViewControllerAnimated(false);
    else page->dismissViewControllerAnimated(false, nullptr);
    // Closing the screen adds pause, the ok carrying its output, and resume, in that order.
    count += 3;
    const Value log = run("", count);
    ASSERT_EQ(log.size(), count);
    EXPECT_EQ(log[count - 3], Value::parse(R"(["event","pause"])"));
    EXPECT_EQ(log[count - 2], Value::array({"ok", output}));
    EXPECT_EQ(log[count - 1], Value::parse(R"(["event","resume"])"));
  }
  // The result went once: a later appearance brings only the page events.
  coverAndShowAgain();
  // Only pause and resume this time; the output is not sent a second time.
  count += 2;
  const Value log = run("", count);
  ASSERT_EQ(log.size(), count);
  EXPECT_EQ(log.back(), Value::parse(R"(["event","resume"])"));

  // "back" closes the page's screen and answers nothing.
  eval(call("ViewSwitcher", "back", "[]"));
  // "back" removes the page from the top of the main navigation.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return main->topViewController() != page; }, kFirstLoadSeconds));
}

TEST_F(HybridPage, PictureOfThePageOpensTheViewer) {
  open(server.url("/page.html"));
  eval(call("Widget", "showImageDetail", "['" + server.url("/bin") + "']"));
  // Opening the picture URL puts the image viewer on screen.
  EXPECT_TRUE(RunLoop::main().runUntil([] { return ImagePreView::alreadyShow(); }, kFirstLoadSeconds));
}

TEST_F(HybridPage, ButtonlessAlertClosesOnATapBesideItWithoutAnswer) {
  open(server.url("/page.html"));
  eval(call("Alert", "alert", "['只有内容']"));
  ASSERT_TRUE(RunLoop::main().runUntil([] { return KXAlertViewManager::shareManager()->keyAlertView() != nullptr; },
                                       kFirstLoadSeconds));
  auto alert = KXAlertViewManager::shareManager()->keyAlertView();
  EXPECT_TRUE(alert->buttonsAry().empty());
  // The dimmed background, away from the panel in the middle.
  UIEventSimulator::tapAtPoint(alert, CGPointMake(4, 4));
  // A tap on the dimmed background closes the alert.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return !alert->isVisible(); }, kFirstLoadSeconds));
  // Closing the alert this way answers nothing to the page.
  EXPECT_EQ(eval("log.length"), "0");
}

TEST_F(HybridPage, ResumeAndPauseOnlyAfterALoadAndNotAtFirstAppearance) {
  open(server.url("/page.html"));  // loaded, then shown the first time
  coverAndShowAgain();
  // Only the covering produces events; the first appearance after the load adds none.
  EXPECT_EQ(run("", 2), Value::parse(R"([["event","pause"],["event","resume"]])"));
}

TEST_F(HybridPage, RefusedPortShowsTheReloadViewAndATapReloads) {
  // Starting and then stopping a server leaves a port with nothing listening on it.
  FixtureServer gone;
  ASSERT_TRUE(gone.start().ok());
  const int port = gone.port();
  const std::string url = gone.url("/page.html");
  gone.stop();
  auto recorder = std::make_shared<LoadRecorder>();
  page = std::make_shared<KXHybridViewController>();
  page->setDelegate(recorder);
  page->setStartPage(url);
  main->pushViewController(page, false);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !page->reloadView()->isHidden(); }, kFirstLoadSeconds));
  std::vector<std::string> texts;
  for (const auto& sub : page->reloadView()->subviews()) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) texts.push_back(label->text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{KXHybridViewController::kReloadTitle, KXHybridViewController::kReloadHint}));
  // Exactly one failure is forwarded to the delegate.
  EXPECT_EQ(recorder->failures, std::vector<long>{-1004});
  EXPECT_FALSE(page->running());

  FixtureServer back;
  back.route("GET", "/page.html", Reply::text(kPage, "text/html"));
  // A new server on the same port, so the reload fetches the same address.
  ASSERT_TRUE(back.start(port).ok());
  ASSERT_TRUE(UIEventSimulator::tapView(page->reloadView()));
  // The tap hides the reload view at once, before the new load has finished.
  EXPECT_TRUE(page->reloadView()->isHidden());
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return page->running(); }, kFirstLoadSeconds));
  EXPECT_EQ(back.requestsTo("/page.html").size(), 1u);
}

TEST_F(HybridPage, CancelledLoadShowsNothing) {
  Reply late = Reply::text(kPage, "text/html");
  // The three-second delay keeps the load open long enough for stopLoading to cancel it.
  late.delaySeconds = 3;
  server.route("GET", "/late.html", late);
  auto recorder = std::make_shared<LoadRecorder>();
  page = std::make_shared<KXHybridViewController>();
  page->setDelegate(recorder);
  page->setStartPage(server.url("/late.html"));
  main->pushViewController(page, false);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return recorder->started == 1; }, kFirstLoadSeconds));
  ASSERT_TRUE(page->loadingView()->isLoading());
  // Stopping shows no reload view and forwards no failure to the delegate.
  page->webView()->stopLoading();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !page->webView()->isLoading(); }, kFirstLoadSeconds));
  EXPECT_TRUE(page->reloadView()->isHidden());
  EXPECT_TRUE(page->loadingView()->isLoading()) << "the bar keeps its state";
  EXPECT_TRUE(recorder->failures.empty());
}

TEST_F(HybridPage, PageClosedWhileEncodingGetsNothing) {
  open(server.url("/page.html"));
  // Weak references to the plug-in and its encoder show whether either outlives the page.
  auto plugin = std::dynamic_pointer_cast<CDVHttpClient>(page->getCommandInstance("HttpClient"));
  ASSERT_TRUE(plugin);
  std::weak_ptr<Base64Encoder> encoder = plugin->base64Encoder();
  std::weak_ptr<CDVPlugin> weakPlugin = plugin;
  // After this reset, only the page holds the plug-in.
  plugin.reset();
  eval(call("HttpClient", "request", "['" + server.url("/bin") + "', null, {HttpResponseDataType: 32}]"));
  // The reply is in and queued for encoding.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        auto e = encoder.lock();
        return e && e->isRunning();
      },
      kFirstLoadSeconds));
  // Popping and dropping the page releases both the plug-in and the encoder.
  main->popViewControllerAnimated(false);
  page.reset();
  EXPECT_TRUE(weakPlugin.expired());
  EXPECT_TRUE(encoder.expired());
  // Time for a worker that went on to finish; it must deliver nothing.
  RunLoop::main().runFor(0.5);
}

TEST_F(HybridPage, AnswerForAPageThatWentNeverReachesTheNextPage) {
  Reply late = Reply::text("late", "text/plain");
  // The one-second delay makes the answer arrive after the next page has loaded.
  late.delaySeconds = 1;
  server.route("GET", "/late", late);
  open(server.url("/page.html"));
  eval(call("HttpClient", "request", "['" + server.url("/late") + "']"));
  // The old page's request has reached the server before the navigation starts.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requestsTo("/late").empty(); }, kFirstLoadSeconds));
  // The next page in the same controller makes the same first call, one
  // that is never answered (no arguments).
  eval("location.href = '" + server.url("/page.html?next") + "'");
  // ?next in location.search together with a complete readyState marks the next page as loaded.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return eval("location.search + document.readyState") == "?nextcomplete"; }, kFirstLoadSeconds));
  eval(call("HttpClient", "request", "[]"));
  ASSERT_TRUE(testing::settleNetwork(kFirstLoadSeconds));
  // The late reply reaches nothing on the new page, and its argumentless call got no answer
  // either.
  EXPECT_EQ(eval("JSON.stringify(log)"), "[]");
}

}  // namespace
}  // namespace kelvo
