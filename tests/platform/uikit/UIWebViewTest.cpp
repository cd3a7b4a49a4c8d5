#include "platform/uikit/UIWebView.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/WebEngineLoader.h"
#include "support/EngineMapped.h"
#include "support/FixtureServer.h"
#include "support/PixelTesting.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

constexpr double kFirstLoadSeconds = 30;

// "/slow" answers after 5 s.
void routeSlowPage(FixtureServer& server) {
  Reply reply = Reply::text("late", "text/html");
  reply.delaySeconds = 5;
  server.route("GET", "/slow", reply);
}

// `path` answers a script that sets window.ran, `seconds` late.
void routeHeldScript(FixtureServer& server, const std::string& path, double seconds) {
  Reply script = Reply::text("window.ran = (window.ran || 0) + 1;", "text/javascript");
  script.delaySeconds = seconds;
  server.route("GET", path, script);
}

// Records what the view tells its delegate, in order.
class Recorder : public UIWebViewDelegate {
 public:
  bool webView(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType type) override {
    events.push_back("should " + request.URL);
    types.push_back(type);
    requests.push_back(request);
    return refuse.empty() || request.URL.find(refuse) == std::string::npos;
  }
  void webViewDidStartLoad(UIWebView&) override { events.push_back("start"); }
  void webViewDidFinishLoad(UIWebView&) override {
    events.push_back("finish");
    ++finished;
  }
  void webView(UIWebView&, const Error& error) override {
    events.push_back("fail " + std::to_string(error.code));
    errors.push_back(error);
  }

  std::vector<std::string> events;
  std::vector<UIWebViewNavigationType> types;
  std::vector<NSURLRequest> requests;
  std::vector<Error> errors;
  int finished = 0;
  std::string refuse;
};

struct WebViewTest : ::testing::Test {
  void SetUp() override {
    view = UIWebView::create(CGRectMake(0, 0, 200, 300));
    recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    ASSERT_TRUE(view->hasEngine());
  }
  // Runs the loop until `count` loads finished (or failed).
  bool waitForLoads(int count) {
    return RunLoop::main().runUntil(
        [&] { return recorder->finished + static_cast<int>(recorder->errors.size()) >= count; }, kFirstLoadSeconds);
  }
  void showHtml(const std::string& html, const std::string& base = "http://127.0.0.1/") {
    const int before = recorder->finished;
    view->loadHTMLString(html, base);
    ASSERT_TRUE(waitForLoads(before + 1));
  }

  // The view in a key window of its size, showing a page `height` points
  // tall once its scroll view knows the height.
  void showTallPageInAWindow(int height, std::shared_ptr<UIWindow>& window) {
    window = UIWindow::create(CGRectMake(0, 0, 200, 300));
    window->addSubview(view);
    window->makeKeyAndVisible();
    showHtml("<body style='margin:0'><div style='width:100px;height:" + std::to_string(height) + "px'></div></body>");
    auto scroll = view->scrollView();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return scroll->contentSize().height >= height; }, kFirstLoadSeconds));
  }

  std::shared_ptr<UIWebView> view;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(WebViewTest, EvaluatesScriptsAsTheirTextValue) {
  showHtml("<html><body>x</body></html>");
  struct Row {
    const char* name;
    const char* script;
    const char* expected;
  } rows[] = {
      {"text", "'abc' + 'é'", "abc\xc3\xa9"},
      {"number", "6 * 7", "42"},
      {"fraction", "1 / 4", "0.25"},
      {"boolean", "1 < 2", "true"},
      {"object", "({a: 1})", "[object Object]"},
      {"array", "[1, 2]", "1,2"},
      {"undefined", "undefined", ""},
      {"null", "null", ""},
      {"throw", "throw new Error('no')", ""},
      {"syntax error", "1 +", ""},
      {"global declaration", "var kept = 5; kept", "5"},
      {"quotes and newlines", "'a\"b\\n' + \"c'\"", "a\"b\nc'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(row.script), row.expected);
  }
  // A declaration made by one evaluation is seen by the next: global scope.
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("typeof kept"), "number");
}

TEST_F(WebViewTest, AlertDoesNotHangEvaluationAndShowsAfterwards) {
  showHtml("<html><body></body></html>");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("alert('hello'); confirm('sure?') + ',' + prompt('name')"),
            "false,null");
}

TEST_F(WebViewTest, DelegateHearsOneNavigationStartAndFinishWithTheBaseUrl) {
  showHtml("<p>hi</p>", "http://127.0.0.1:65531/base/");
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"should http://127.0.0.1:65531/base/", "start", "finish"}));
  EXPECT_EQ(view->request().URL, "http://127.0.0.1:65531/base/");
  EXPECT_FALSE(view->isLoading());
}

TEST_F(WebViewTest, RefusedNavigationKeepsThePageAndFailsNothing) {
  showHtml("<a id='go' href='http://127.0.0.1:65531/next'>next</a><script>var marker = 'first';</script>");
  recorder->refuse = "/next";
  recorder->events.clear();
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("String(document.getElementById('go'))"), "http://127.0.0.1:65531/next");
  view->stringByEvaluatingJavaScriptFromString("document.getElementById('go').click()");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !recorder->events.empty(); }, kFirstLoadSeconds));
  // The engine answers a later script after it has acted on the refusal: a
  // load it went on with has been told by then.
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("marker"), "first");
  RunLoop::main().drain();
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"should http://127.0.0.1:65531/next"}));
  EXPECT_EQ(recorder->types.back(), UIWebViewNavigationType::LinkClicked);
  EXPECT_FALSE(view->isLoading());
}

TEST_F(WebViewTest, GetCarriesHeadersUserAgentAndCookiesBothWays) {
  FixtureServer server;
  server.route("GET", "/page", [](const testing::RecordedRequest&) {
    Reply reply = Reply::text("<html><body>page</body></html>", "text/html; charset=utf-8");
    reply.setCookies.push_back("fromServer=s1; Path=/");
    return reply;
  });
  ASSERT_TRUE(server.start().ok());
  HTTPCookie stored;
  stored.name = "fromApp";
  stored.value = "a1";
  stored.domain = "127.0.0.1";
  stored.path = "/";
  CookieStorage::sharedHTTPCookieStorage()->setCookie(stored);

  view->setCustomUserAgent("KelvoTest/1.0 (agent)");
  NSURLRequest request = NSURLRequest::requestWithURL(server.url("/page"));
  request.setValue("ios_7.1_55", "KX-UA");
  view->loadRequest(request);
  ASSERT_TRUE(waitForLoads(1));
  ASSERT_TRUE(recorder->errors.empty());

  auto sent = server.requestsTo("/page");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("KX-UA"), "ios_7.1_55");
  EXPECT_EQ(sent[0].header("User-Agent"), "KelvoTest/1.0 (agent)");
  EXPECT_EQ(sent[0].cookie("fromApp"), "a1");
  // The page's own cookie reached the app's storage.
  bool found = false;
  for (const auto& c : CookieStorage::sharedHTTPCookieStorage()->cookiesForURL(server.url("/"))) {
    found |= c.name == "fromServer" && c.value == "s1";
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(view->request().valueForHTTPHeaderField("KX-UA"), "ios_7.1_55");
}

TEST_F(WebViewTest, PostBodyReachesTheServerByteForByteAndItsReplyShowsAtItsAddress) {
  FixtureServer server;
  server.route("POST", "/form", Reply::text("<html><body id='b'>posted</body></html>", "text/html"));
  ASSERT_TRUE(server.start().ok());
  NSURLRequest request = NSURLRequest::requestWithURL(server.url("/form"));
  request.HTTPMethod = "POST";
  const std::string body = std::string("a=1&b=\xff\x00\x01", 9);
  request.HTTPBody.assign(body.begin(), body.end());
  request.setValue("application/octet-stream", "Content-Type");
  request.setValue("ios_7.1_55", "KX-UA");
  view->loadRequest(request);
  ASSERT_TRUE(waitForLoads(1));
  ASSERT_TRUE(recorder->errors.empty()) << recorder->errors[0].description;

  auto sent = server.requestsTo("/form");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, body);
  EXPECT_EQ(sent[0].header("KX-UA"), "ios_7.1_55");
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"should " + server.url("/form"), "start", "finish"}));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.getElementById('b').textContent"), "posted");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("location.href"), server.url("/form"));
}

TEST_F(WebViewTest, GoesBackOverTwoPages) {
  FixtureServer server;
  for (const char* path : {"/one", "/two", "/three"}) {
    server.route("GET", path, Reply::text(std::string("<title>") + path + "</title>", "text/html"));
  }
  ASSERT_TRUE(server.start().ok());
  int loads = 0;
  for (const char* path : {"/one", "/two", "/three"}) {
    view->loadRequest(NSURLRequest::requestWithURL(server.url(path)));
    ASSERT_TRUE(waitForLoads(++loads));
  }
  for (const char* expected : {"/two", "/one"}) {
    ASSERT_TRUE(view->canGoBack());
    view->goBack();
    ASSERT_TRUE(waitForLoads(++loads));
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), expected);
    EXPECT_EQ(recorder->types.back(), UIWebViewNavigationType::BackForward);
  }
  EXPECT_FALSE(view->canGoBack());
}

TEST_F(WebViewTest, LoadFailuresCarryUrlErrorCodes) {
  FixtureServer closed;
  ASSERT_TRUE(closed.start().ok());
  const std::string refusedUrl = closed.url("/nothing");
  closed.stop();
  FixtureServer slow;
  routeSlowPage(slow);
  ASSERT_TRUE(slow.start().ok());

  struct Row {
    const char* name;
    std::string url;
    double timeout;
    long code;
  } rows[] = {
      {"refused port", refusedUrl, 60, -1004},
      {"missing file", "file:///nonexistent/kelvo/page.html", 60, -1100},
      {"time-out", slow.url("/slow"), 0.5, -1001},
  };
  int done = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    view->loadRequest(NSURLRequest::requestWithURL(row.url, NSURLRequestCachePolicy::UseProtocolCachePolicy,
                                                   row.timeout));
    ASSERT_TRUE(waitForLoads(++done));
    ASSERT_EQ(recorder->errors.size(), static_cast<std::size_t>(done));
    EXPECT_EQ(recorder->errors.back().domain, "NSURLErrorDomain");
    EXPECT_EQ(recorder->errors.back().code, row.code);
  }
}

TEST_F(WebViewTest, StoppingALoadFailsItAsCancelled) {
  FixtureServer slow;
  routeSlowPage(slow);
  ASSERT_TRUE(slow.start().ok());
  view->loadRequest(NSURLRequest::requestWithURL(slow.url("/slow")));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return view->isLoading() && !recorder->events.empty() &&
                                                    recorder->events.back() == "start"; },
                                       kFirstLoadSeconds));
  view->stopLoading();
  ASSERT_TRUE(waitForLoads(1));
  ASSERT_EQ(recorder->errors.size(), 1u);
  EXPECT_EQ(recorder->errors[0].code, -999);
}

// Two pages of one engine process ask for the same script while the first
// page's request is still under way, and the first page is then replaced
// (as a page is when it is loaded again or closed): the second page still
// gets the script and runs it, rather than waiting on a load that went with
// the first page.
TEST_F(WebViewTest, AScriptTwoPagesAskForRunsInTheSecondWhenTheFirstIsReplaced) {
  FixtureServer server;
  routeHeldScript(server, "/shared.js", 2);
  ASSERT_TRUE(server.start().ok());
  const std::string base = server.url("/");
  const std::string page = "<html><head><script src='/shared.js'></script></head><body>page</body></html>";
  const auto asked = [&] {
    std::size_t n = 0;
    for (const auto& request : server.requests()) n += request.target == "/shared.js";
    return n;
  };

  view->loadHTMLString(page, base);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return asked() >= 1; }, kFirstLoadSeconds));
  auto second = UIWebView::create(CGRectMake(0, 0, 200, 300));
  second->loadHTMLString(page, base);
  // Time for the second page's parser to reach the script while the first
  // page's request waits on the server (a second page slower than that asks
  // for it after the first is replaced, and the fault cannot show).
  RunLoop::main().runFor(0.5);
  view->loadHTMLString("<html><body>replaced</body></html>", base);

  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return second->stringByEvaluatingJavaScriptFromString("String(window.ran)") == "1"; }, kFirstLoadSeconds))
      << "the second page never ran the script; asked " << asked() << " times";
}

// The web process ends while a page shown from a string still waits for a
// script: the owner hears the load failed, and the page is not loaded again
// behind its back once the engine has stopped loading it.
TEST_F(WebViewTest, AStringPageWhoseProcessEndsFailsOnceAndIsNotLoadedAgain) {
  FixtureServer server;
  routeHeldScript(server, "/held.js", 20);
  ASSERT_TRUE(server.start().ok());
  view->loadHTMLString("<html><head><script src='/held.js'></script></head><body>page</body></html>",
                       server.url("/"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requests().empty(); }, kFirstLoadSeconds));

  // The engine's web process is this process's child of that name.
  std::vector<int> webProcesses;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos || line.find("(WebKitWebProces") == std::string::npos) continue;
    int parent = 0;
    char state = 0;
    std::istringstream(line.substr(close + 2)) >> state >> parent;
    if (parent == ::getpid()) webProcesses.push_back(std::stoi(pid));
  }
  ASSERT_EQ(webProcesses.size(), 1u);
  ASSERT_EQ(::kill(webProcesses[0], SIGKILL), 0);

  ASSERT_TRUE(waitForLoads(1));
  ASSERT_EQ(recorder->errors.size(), 1u);
  EXPECT_EQ(recorder->errors[0].code, -1005);
  const auto events = recorder->events.size();
  // Past the watch on a committed string's reading.
  RunLoop::main().runFor(7);
  EXPECT_EQ(recorder->events.size(), events) << recorder->events.back();
  EXPECT_EQ(recorder->errors.size(), 1u);
}

TEST_F(WebViewTest, BridgeMessagesArriveInOrderAndTheirAnswersComeBack) {
  std::vector<std::string> messages;
  std::string top;
  // Every third message is answered; the relay hands what it gets back to
  // the page in an event.
  view->setScriptMessageHandler(
      "testBridge",
      "window.addEventListener('message', function (e) {"
      "  if (e.source !== window || typeof e.data !== 'string') return;"
      "  window.webkit.messageHandlers.testBridge.postMessage(e.data).then(function (a) {"
      "    window.dispatchEvent(new CustomEvent('answered', {detail: typeof a === 'string' ? a : '-'}));"
      "  });"
      "});",
      [&](const std::string& message, const std::string& topUrl) {
        messages.push_back(message);
        top = topUrl;
        return messages.size() % 3 == 1 ? "a" + message : std::string();
      });
  showHtml("<script>var answers = []; addEventListener('answered', function (e) { answers.push(e.detail); });"
           "for (var i = 0; i < 200; i++) window.postMessage('m' + i, '*');</script>");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return messages.size() >= 200; }, kFirstLoadSeconds));
  ASSERT_EQ(messages.size(), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(messages[static_cast<std::size_t>(i)], "m" + std::to_string(i));
  EXPECT_EQ(top, "http://127.0.0.1/");
  std::string answers;
  for (int i = 0; i < 200; ++i) answers += (i % 3 == 0 ? "am" + std::to_string(i) : std::string("-")) + " ";
  answers.pop_back();
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return view->stringByEvaluatingJavaScriptFromString("answers.length") == "200"; }, kFirstLoadSeconds))
      << view->stringByEvaluatingJavaScriptFromString("answers.join(' ')");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("answers.join(' ')"), answers)
      << "answers in order; an unanswered message resolves to undefined";
  // The handler lives in a world of its own: the page cannot reach it.
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(
                "typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.testBridge)"),
            "undefined");
}

// The loop sleeps on the engine's own descriptors between its rounds: once
// a page has loaded and its messages are answered, the loop sleeps rather
// than turning, and a later message still wakes it.
TEST_F(WebViewTest, AnIdlePageLetsTheLoopSleepAndAMessageStillWakesIt) {
  std::vector<std::string> messages;
  view->setScriptMessageHandler("testBridge",
                                "window.addEventListener('message', function (e) {"
                                "  if (e.source === window && typeof e.data === 'string')"
                                "    window.webkit.messageHandlers.testBridge.postMessage(e.data);"
                                "});",
                                [&](const std::string& message, const std::string&) {
                                  messages.push_back(message);
                                  return std::string();
                                });
  showHtml("<script>window.postMessage('first', '*');</script>");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !messages.empty(); }, kFirstLoadSeconds));
  // Whatever the load left to settle (layout, the scroll report) settles.
  RunLoop::main().runFor(0.5);

  int turns = 0;
  const auto counter = RunLoop::main().addExternalSource({[&] { ++turns; }, -1, nullptr, nullptr});
  RunLoop::main().runFor(0.5);
  RunLoop::main().removeExternalSource(counter);
  // An engine timer may wake the loop now and then; a loop that never
  // sleeps turns thousands of times in this half second.
  EXPECT_LE(turns, 100);

  view->evaluateWithoutResult("window.postMessage('second', '*')");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return messages.size() >= 2; }, kFirstLoadSeconds));
  EXPECT_EQ(messages, (std::vector<std::string>{"first", "second"}));
}

TEST_F(WebViewTest, ScrollViewFollowsThePageAndScrollsIt) {
  showHtml("<body style='margin:0'><div style='width:100px;height:2000px'></div></body>");
  auto scroll = view->scrollView();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return scroll->contentSize().height >= 2000; }, kFirstLoadSeconds));
  scroll->setContentOffset({0, 150});
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return view->stringByEvaluatingJavaScriptFromString("window.scrollY") == "150"; }, kFirstLoadSeconds));
  view->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, 400)");
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return scroll->contentOffset().y == 400; }, kFirstLoadSeconds));
}

// What the web view's scroll view tells its delegate of a finger's drag.
class DragRecorder : public UIScrollViewDelegate {
 public:
  void scrollViewWillBeginDragging(UIScrollView&) override { events.push_back("begin"); }
  void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override {
    events.push_back(std::string("end ") + (decelerate ? "decelerating" : "resting"));
    endOffset = scroll.contentOffset().y;
  }
  void scrollViewWillEndDragging(UIScrollView&, CGPoint velocity, CGPoint&) override { releaseSpeed = velocity.y; }
  void scrollViewWillBeginDecelerating(UIScrollView&) override { events.push_back("decelerate"); }
  void scrollViewDidEndDecelerating(UIScrollView&) override { events.push_back("rest"); }
  std::vector<std::string> events;
  CGFloat endOffset = 0;
  CGFloat releaseSpeed = 0;  // points per millisecond
};

TEST_F(WebViewTest, AFingerDragsThePagePastItsTopAndItSpringsBack) {
  std::shared_ptr<UIWindow> window;
  ASSERT_NO_FATAL_FAILURE(showTallPageInAWindow(2000, window));
  auto scroll = view->scrollView();
  auto drags = std::make_shared<DragRecorder>();
  scroll->setDelegate(drags);

  // Inside the page: the page follows the finger and rests where the
  // finger stopped.
  UIEventSimulator::stroke(window, {100, 250}, {100, 150});
  EXPECT_EQ(drags->events, (std::vector<std::string>{"begin", "end resting"}));
  EXPECT_GT(scroll->contentOffset().y, 50);
  scroll->setContentOffset({0, 0});
  // The page reports its scroll position as it goes: the reports of the drag
  // above come back before the next finger goes down, or one would move the
  // view from under it.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        return view->stringByEvaluatingJavaScriptFromString("String(window.scrollY)") == "0" &&
               scroll->contentOffset().y == 0;
      },
      kFirstLoadSeconds));

  // Past the top: half the finger's distance, then back to the top.
  drags->events.clear();
  UIEventSimulator::drag(window, {100, 50}, {100, 250});
  EXPECT_EQ(drags->events, (std::vector<std::string>{"begin", "end decelerating", "decelerate"}));
  EXPECT_LT(drags->endOffset, -60);
  EXPECT_GE(drags->endOffset, -110);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return scroll->contentOffset().y == 0 && !scroll->isDecelerating(); }, 5));

  // Scrolling off: a moving finger does nothing.
  drags->events.clear();
  scroll->setScrollEnabled(false);
  UIEventSimulator::drag(window, {100, 250}, {100, 50});
  EXPECT_TRUE(drags->events.empty());
  EXPECT_EQ(scroll->contentOffset().y, 0);
  view->removeFromSuperview();
  window->setHidden(true);
  UIEventSimulator::resetForTesting();
}

TEST_F(WebViewTest, AFlickOnThePageGlidesAtTheScrollViewsDecelerationRate) {
  std::shared_ptr<UIWindow> window;
  ASSERT_NO_FATAL_FAILURE(showTallPageInAWindow(4000, window));
  auto scroll = view->scrollView();
  auto drags = std::make_shared<DragRecorder>();
  scroll->setDelegate(drags);
  // Released at v points a millisecond, the glide keeps `rate` of the speed
  // each millisecond and so carries on v * rate / (1 - rate) points.
  struct Row {
    const char* name;
    std::optional<CGFloat> rate;
    double carry;  // per point a millisecond of release speed
  };
  const Row rows[] = {
      {"a page glides short by default", std::nullopt, 99},
      {"the rate its screen sets", UIScrollViewDecelerationRateNormal, 499},
      {"between the two", 0.995, 199},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.rate) scroll->setDecelerationRate(*row.rate);
    scroll->setContentOffset({0, 0});
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return view->stringByEvaluatingJavaScriptFromString("String(window.scrollY)") == "0"; },
        kFirstLoadSeconds));
    drags->events.clear();
    UIEventSimulator::swipe(window, {100, 250}, {100, 150});
    EXPECT_EQ(drags->events, (std::vector<std::string>{"begin", "end decelerating", "decelerate"}));
    ASSERT_GT(drags->releaseSpeed, 0);
    EXPECT_TRUE(scroll->isDecelerating());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !scroll->isDecelerating(); }, 10));
    EXPECT_EQ(drags->events.back(), "rest");
    EXPECT_NEAR(scroll->contentOffset().y - drags->endOffset, drags->releaseSpeed * row.carry, 1.0);
    // The page went along.
    const std::string near = "String(Math.abs(window.scrollY - " + std::to_string(scroll->contentOffset().y) + ") <= 1)";
    EXPECT_TRUE(RunLoop::main().runUntil(
        [&] { return view->stringByEvaluatingJavaScriptFromString(near) == "true"; }, kFirstLoadSeconds));
  }
  view->removeFromSuperview();
  window->setHidden(true);
  UIEventSimulator::resetForTesting();
}

TEST_F(WebViewTest, DrawsThePageInsideItsFrame) {
  auto root = UIView::create(CGRectMake(0, 0, 300, 400));
  root->setBackgroundColor(UIColor::whiteColor());
  view->setFrame(CGRectMake(50, 60, 200, 300));
  root->addSubview(view);
  showHtml("<html><body style='margin:0;background:#ff0000'></body></html>");
  const auto snapshot = [&] {
    UIGraphicsBeginImageContextWithOptions(root->bounds().size, false, 1);
    root->layer()->renderInContext(UIGraphicsGetCurrentContext());
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
  };
  const CGPixel red{255, 0, 0, 255};
  const CGPixel white{255, 255, 255, 255};
  // The engine paints a few frames after the load: the page's corners
  // turn red inside the frame.
  std::shared_ptr<UIImage> image;
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        image = snapshot();
        return image && testing::pixelNear(image->CGImage()->pixelAt(60, 70), red, 8) &&
               testing::pixelNear(image->CGImage()->pixelAt(240, 350), red, 8);
      },
      kFirstLoadSeconds));
  const CGImageRef pixels = image->CGImage();
  EXPECT_TRUE(testing::pixelNear(pixels->pixelAt(40, 50), white, 8));
  EXPECT_TRUE(testing::pixelNear(pixels->pixelAt(260, 370), white, 8));
  if (const char* out = std::getenv("KELVO_WEBVIEW_SNAPSHOT")) {
    auto png = UIImagePNGRepresentation(image);
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                               static_cast<std::streamsize>(png.size()));
  }
}

// A process that never shows a web view maps no engine. Looked at in a
// process of its own (a fresh start of this program that runs only the
// block): the tests before it in this one have shown pages. The child names
// what it found mapped.
TEST(WebEngineLoading, ProcessWithoutWebViewsMapsNoEngine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto plain = UIView::create(CGRectMake(0, 0, 10, 10));
        std::ifstream maps("/proc/self/maps");
        std::string line;
        int found = 0;
        while (std::getline(maps, line)) {
          if (line.find("webkit") != std::string::npos || line.find("libgtk") != std::string::npos) {
            std::fprintf(stderr, "mapped: %s\n", line.c_str());
            ++found;
          }
        }
        testing::removeSandbox();
        std::_Exit(found == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A fresh view loads a small page: 0 when it shows it, else what went wrong.
int showsAPage(UIWebView& view) {
  auto recorder = std::make_shared<Recorder>();
  view.setDelegate(recorder);
  view.loadHTMLString("<p id='x'>warm</p>", "http://127.0.0.1/");
  if (!RunLoop::main().runUntil([&] { return recorder->finished + static_cast<int>(recorder->errors.size()) > 0; },
                                kFirstLoadSeconds)) {
    return 10;
  }
  if (!recorder->errors.empty()) return 11;
  return view.stringByEvaluatingJavaScriptFromString("document.getElementById('x').textContent") == "warm" ? 0 : 12;
}

// The engine is warm: started, and no longer counted as work the loop has
// coming.
bool warm() {
  return WebEngineLoader::shared().loadedEngine() &&
         RunLoop::main().idleAhead() == std::numeric_limits<double>::infinity();
}

// The warm-up waits while the application is busy, and never counts as work
// the loop has coming, so a wait for an idle loop does not wait on it; once
// let, it brings the engine up. In a process of its own, where no page has
// started the engine yet.
TEST(WebEngineLoading, AWarmUpWaitsWhileTheApplicationIsBusyThenStartsTheEngine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto& loader = WebEngineLoader::shared();
        bool busy = true;
        loader.startPrewarm([&] { return busy; });
        bool ran = false;
        RunLoop::main().post([&] { ran = true; });
        RunLoop::main().runFor(4 * WebEngineLoader::kPrewarmCheckSeconds);
        const bool waited = ran && !testing::webEngineMapped() && !loader.loadedEngine();
        const bool notPending = RunLoop::main().idleAhead() == std::numeric_limits<double>::infinity();
        busy = false;
        const bool started = RunLoop::main().runUntil(warm, kFirstLoadSeconds);
        testing::removeSandbox();
        std::_Exit(!waited ? 1 : !notPending ? 2 : !started ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A page opened at any point of the warm-up loads and shows, and the rest of
// the warm-up leaves it be.
TEST(WebEngineLoading, APageOpenedAtAnyPointOfTheWarmUpLoads) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    const char* name;
    // Steps taken before the page is made: until this holds (null: none).
    bool (*stepsUntil)();
    // The process has no display: the first step starts a private X server.
    bool noDisplay = false;
  } rows[] = {
      {"before the warm-up", nullptr},
      {"while the module is being mapped", [] { return true; }},
      {"while a private X server starts", [] { return true; }, true},
      {"once the engine is made", [] { return WebEngineLoader::shared().loadedEngine() != nullptr; }},
      {"while the web process starts", [] { return false; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EXIT(
        {
          auto& loader = WebEngineLoader::shared();
          if (row.noDisplay) ::unsetenv("DISPLAY");
          if (row.stepsUntil) {
            // Each step returns at once; the one that maps the module only
            // begins it. "Until false": every step, the last starting the web
            // process.
            while (!loader.prewarmStep() && !row.stepsUntil()) {
            }
          }
          auto view = UIWebView::create(CGRectMake(0, 0, 200, 300));
          const int shown = showsAPage(*view);
          loader.startPrewarm();
          const bool finished = RunLoop::main().runUntil([&] { return !loader.prewarming(); }, kFirstLoadSeconds);
          const bool stillShows =
              view->stringByEvaluatingJavaScriptFromString("document.getElementById('x').textContent") == "warm";
          loader.stopPrewarm();
          testing::removeSandbox();
          std::_Exit(shown ? shown : !finished ? 1 : !stillShows ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// The engine ends once no page holds it, and a later page starts a fresh
// one; a page still there keeps it.
TEST(WebEngineLoading, ShutdownEndsAnEngineNoPageHolds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto& loader = WebEngineLoader::shared();
        loader.startPrewarm();
        const bool started = RunLoop::main().runUntil(warm, kFirstLoadSeconds);
        const bool ended = loader.shutdown() && !loader.loadedEngine();
        auto view = UIWebView::create(CGRectMake(0, 0, 200, 300));
        const int shown = showsAPage(*view);
        const bool kept = !loader.shutdown() && loader.loadedEngine() && showsAPage(*view) == 0;
        view.reset();
        const bool endedAfterPage = loader.shutdown() && !loader.loadedEngine();
        testing::removeSandbox();
        std::_Exit(!started ? 1 : !ended ? 2 : shown ? shown : !kept ? 3 : !endedAfterPage ? 4 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kelvo
