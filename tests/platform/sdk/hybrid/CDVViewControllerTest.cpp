#include "platform/sdk/hybrid/CDVViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/hybrid/CDVCommandDelegate.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVPlugin.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "platform/uikit/UIWebView.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

constexpr double kFirstLoadSeconds = 30;

// Answers "echo" with its arguments, "many" with three kept results.
class EchoPlugin : public CDVPlugin {
 public:
  EchoPlugin() {
    addAction("echo", &EchoPlugin::echo);
    addAction("many", &EchoPlugin::many);
    addAction("throw", &EchoPlugin::fail);
    addAction("nowAndLater", &EchoPlugin::nowAndLater);
    addAction("onlyLater", &EchoPlugin::onlyLater);
  }
  void fail(const CDVInvokedUrlCommand&) { throw std::runtime_error("broken"); }
  void pluginInitialize() override { ++initialized; }
  void dispose() override { ++disposed; }
  void echo(const CDVInvokedUrlCommand& command) {
    ++echoed;
    const Value& first = command.argumentAtIndex(0);
    if (first.is_string()) heard.push_back(first.get<std::string>());
    std::shared_ptr<CDVPluginResult> result;
    if (first.is_string()) result = CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, first.get<std::string>());
    else if (first.is_boolean()) result = CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, first.get<bool>());
    else if (first.is_number_integer()) result = CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, first.get<std::int64_t>());
    else result = CDVPluginResult::resultWithStatusAsDictionary(CDVCommandStatus::OK, first);
    commandDelegate()->sendPluginResult(result, command.callbackId());
  }
  void many(const CDVInvokedUrlCommand& command) {
    for (int i = 0; i < 3; ++i) {
      auto result = CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, std::int64_t{i});
      result->setKeepCallbackAsBool(true);
      commandDelegate()->sendPluginResult(result, command.callbackId());
    }
  }
  // A kept result at once, the last one on a later turn.
  void nowAndLater(const CDVInvokedUrlCommand& command) {
    auto first = CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, std::string("now"));
    first->setKeepCallbackAsBool(true);
    commandDelegate()->sendPluginResult(first, command.callbackId());
    RunLoop::main().post([delegate = commandDelegate(), id = command.callbackId()] {
      delegate->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, std::string("later")), id);
    });
  }
  // Nothing at once; the one result on a later turn.
  void onlyLater(const CDVInvokedUrlCommand& command) {
    RunLoop::main().post([delegate = commandDelegate(), id = command.callbackId()] {
      delegate->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, std::string("later")), id);
    });
  }
  static inline int echoed = 0;
  // The text arguments "echo" heard, in order.
  static inline std::vector<std::string> heard;
  static inline int initialized = 0;
  static inline int disposed = 0;
};

class TestPage : public CDVViewController {
 public:
  int finished = 0;
  void webViewDidFinishLoad(UIWebView& webView) override {
    CDVViewController::webViewDidFinishLoad(webView);
    ++finished;
  }
};

struct HybridRuntimeTest : ::testing::Test {
  void SetUp() override {
    // Each test counts its own page's plug-ins.
    EchoPlugin::echoed = 0;
    EchoPlugin::initialized = 0;
    EchoPlugin::disposed = 0;
    // The table maps "Alert" and others to app classes; the test plug-in
    // stands in for one of them.
    CDVPlugin::registerPluginClass("KXCDVAlert", [] { return std::make_shared<EchoPlugin>(); });
    server.route("GET", "/page.html",
                 Reply::text("<html><body><script>var log = [];"
                             "document.addEventListener('resume', function () { log.push('resume'); });"
                             "</script></body></html>",
                             "text/html"));
    ASSERT_TRUE(server.start().ok());
    page = std::make_shared<TestPage>();
    page->setStartPage(server.url("/page.html"));
    page->view();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->finished == 1; }, kFirstLoadSeconds));
  }
  // Runs `call` (script text that ends in a KxBridge.exec) and waits for
  // `count` entries of window.log.
  std::string run(const std::string& call, int count) {
    page->webView()->stringByEvaluatingJavaScriptFromString(call);
    RunLoop::main().runUntil(
        [&] {
          return page->webView()->stringByEvaluatingJavaScriptFromString("log.length") == std::to_string(count);
        },
        kFirstLoadSeconds);
    return page->webView()->stringByEvaluatingJavaScriptFromString("JSON.stringify(log)");
  }

  FixtureServer server;
  std::shared_ptr<TestPage> page;
};

constexpr const char* kCallbacks =
    "function ok(m) { log.push(['ok', m]); } function bad(m) { log.push(['error', m]); }";

TEST_F(HybridRuntimeTest, ResultsReachTheSuccessCallbackWithTheirMessage) {
  struct Row {
    const char* name;
    const char* argument;
    const char* expected;
  } rows[] = {
      {"text", "'hé\"llo'", R"([["ok","hé\"llo"]])"},
      {"plain text", "'QUJD+/=='", R"([["ok","QUJD+/=="]])"},
      {"text to escape", "'a\\\\b\\n\\u0001'", R"([["ok","a\\b\n\u0001"]])"},
      {"bool", "true", R"([["ok",true]])"},
      {"integer", "42", R"([["ok",42]])"},
      {"dictionary", "{a: [1, 'x']}", R"([["ok",{"a":[1,"x"]}]])"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    page->webView()->stringByEvaluatingJavaScriptFromString("log = []");
    EXPECT_EQ(run(std::string(kCallbacks) + "KxBridge.exec(ok, bad, 'Alert', 'echo', [" + row.argument + "])", 1),
              row.expected);
  }
  EXPECT_EQ(EchoPlugin::initialized, 1) << "one plug-in per page, made at first use";
}

TEST_F(HybridRuntimeTest, UnknownServiceOrActionAnswersAnError) {
  EXPECT_EQ(run(std::string(kCallbacks) + "KxBridge.exec(ok, bad, 'Nope', 'echo', []);"
                                          "KxBridge.exec(ok, bad, 'Alert', 'nope', [])",
                2),
            R"([["error","unknown service: Nope"],["error","unknown action: Alert.nope"]])");
}

TEST_F(HybridRuntimeTest, ActionThatThrowsAnswersAnErrorAndThePageGoesOn) {
  EXPECT_EQ(run(std::string(kCallbacks) + "KxBridge.exec(ok, bad, 'Alert', 'throw', []);"
                                          "KxBridge.exec(ok, bad, 'Alert', 'echo', ['after'])",
                2),
            R"([["error","native error in Alert.throw"],["ok","after"]])");
}

TEST_F(HybridRuntimeTest, KeptCallbackHearsEveryResult) {
  EXPECT_EQ(run(std::string(kCallbacks) + "KxBridge.exec(ok, bad, 'Alert', 'many', [])", 3),
            R"([["ok",0],["ok",1],["ok",2]])");
}

TEST_F(HybridRuntimeTest, ResultsSentAtOnceAndLaterArriveInOrder) {
  EXPECT_EQ(run(std::string(kCallbacks) + "KxBridge.exec(ok, bad, 'Alert', 'nowAndLater', [])", 2),
            R"([["ok","now"],["ok","later"]])");
}

// The engine may run a result's evaluation before it hands the page the
// call's answer that was sent first. The page's own evaluation of a kept
// result, made before the answer can be in, stands for that overtaking one:
// it must wait for the answer, and the results keep the order they were sent.
TEST_F(HybridRuntimeTest, AResultThatOvertakesItsCallsAnswerWaitsForIt) {
  struct Row {
    const char* action;
    int count;
    const char* expected;
  } rows[] = {
      {"nowAndLater", 3, R"([["ok","now"],["ok","overtaking"],["ok","later"]])"},
      {"onlyLater", 2, R"([["ok","overtaking"],["ok","later"]])"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.action);
    page->webView()->stringByEvaluatingJavaScriptFromString("log = []");
    EXPECT_EQ(run(std::string(kCallbacks) + "var id = KxBridge.exec(ok, bad, 'Alert', '" + row.action +
                      "', []); KxBridge.callback(id, 1, 'overtaking', true)",
                  row.count),
              row.expected);
  }
}

// A call made without callbacks (the page marks it with a fifth false) is
// still handled, but nothing in the page would take its results: it gets no
// answer to carry back and parse.
TEST_F(HybridRuntimeTest, OnlyACallWithCallbacksIsAnswered) {
  struct Row {
    const char* name;
    const char* message;
    const char* answer;
    int echoes;
  } rows[] = {
      {"with callbacks", R"(["Alert_1","Alert","echo",["a"]])", R"([["Alert_1",1,"a",false]])", 1},
      {"fifth true", R"(["Alert_2","Alert","echo",["b"],true])", R"([["Alert_2",1,"b",false]])", 1},
      {"sending nothing", R"(["Alert_3","Alert","onlyLater",[]])", R"([["Alert_3"]])", 0},
      {"without callbacks", R"(["Alert_4","Alert","echo",["c"],false])", "", 1},
      {"without callbacks, an error", R"(["Alert_5","Nope","echo",[],false])", "", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int before = EchoPlugin::echoed;
    EXPECT_EQ(page->handleBridgeMessage(row.message, server.url("/page.html")), row.answer);
    EXPECT_EQ(EchoPlugin::echoed, before + row.echoes);
  }
  // From the page, such calls go one way and the others wait for their
  // answers, yet the plug-in hears them all in the order made; whatever it
  // sent for one without callbacks goes nowhere, and the page goes on.
  EchoPlugin::heard.clear();
  EXPECT_EQ(run(std::string(kCallbacks) + "KxBridge.exec(null, null, 'Alert', 'echo', ['1']);"
                                          "KxBridge.exec(ok, bad, 'Alert', 'echo', ['2']);"
                                          "KxBridge.exec(null, null, 'Alert', 'echo', ['3']);"
                                          "KxBridge.exec(null, null, 'Alert', 'echo', ['4']);"
                                          "KxBridge.exec(ok, bad, 'Alert', 'echo', ['5'])",
                2),
            R"([["ok","2"],["ok","5"]])");
  EXPECT_EQ(EchoPlugin::heard, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(HybridRuntimeTest, ACallbackThatThrowsKeepsNoneOfTheOthersFromTheirResults) {
  EXPECT_EQ(run("KxBridge.exec(function (m) { log.push(m); if (m === 0) throw new Error('page fault'); }, null,"
                "'Alert', 'many', [])",
                3),
            "[0,1,2]");
}

TEST_F(HybridRuntimeTest, DocumentEventsReachThePage) {
  page->fireDocumentEvent("resume");
  EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("log.join()"), "resume");
}

TEST_F(HybridRuntimeTest, OnlyTheTopDocumentsBridgeReachesThePlugins) {
  // Shaped like calls, but neither a message the page posts to itself nor a
  // call event in a child frame's own window is one; the bridge's call made
  // on a later task is answered, and is the only one the plug-in heard.
  const int before = EchoPlugin::echoed;
  const std::string forged = R"(JSON.stringify(["Alert_forged", "Alert", "echo", ["forged"]]))";
  page->webView()->stringByEvaluatingJavaScriptFromString(
      "window.postMessage({kxBridgeCall: " + forged + "}, '*');"
      "var frame = document.createElement('iframe'); document.body.appendChild(frame);"
      "frame.contentWindow.dispatchEvent(new frame.contentWindow.CustomEvent('kxbridgecall', {detail: " + forged +
      "}));"
      "frame.contentWindow.dispatchEvent(new frame.contentWindow.CustomEvent('kxbridgeoneway', {detail: " + forged +
      "}));");
  EXPECT_EQ(run(std::string(kCallbacks) + "setTimeout(function () { KxBridge.exec(ok, bad, 'Alert', 'echo', ['real']); })",
                1),
            R"([["ok","real"]])");
  EXPECT_EQ(EchoPlugin::echoed, before + 1);
}

TEST_F(HybridRuntimeTest, PluginsAreDisposedWithTheirPage) {
  run(std::string(kCallbacks) + "KxBridge.exec(ok, bad, 'Alert', 'echo', ['x'])", 1);
  const int before = EchoPlugin::disposed;
  page.reset();
  EXPECT_EQ(EchoPlugin::disposed, before + 1);
}

}  // namespace
}  // namespace kelvo
