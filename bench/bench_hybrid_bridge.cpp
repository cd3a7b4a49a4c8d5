// The page bridge's cost: a bridge round trip (page call -> plug-in -> page
// callback) next to a bare script evaluation round trip (target: within 3
// times it), and the Base64
// encoder on a 4 MB reply next to one direct encoding. Runs the web engine
// (a private X server when there is no display).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/foundation/Digest.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/hybrid/CDVCommandDelegate.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVPlugin.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "platform/sdk/hybrid/CDVViewController.h"
#include "platform/uikit/UIWebView.h"
#include "web/hybrid/Base64Encoder.h"
#include "web/hybrid/Base64EncoderDelegate.h"

namespace kelvo {
namespace {

// "echo" answers at once with OK; "done" counts the page's callbacks.
class PingPlugin : public CDVPlugin {
 public:
  PingPlugin() {
    addAction("echo", &PingPlugin::ping);
    addAction("done", &PingPlugin::done);
  }
  void ping(const CDVInvokedUrlCommand& command) {
    commandDelegate()->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, std::string("pong")),
                                        command.callbackId());
  }
  void done(const CDVInvokedUrlCommand&) { ++answered; }
  static inline int answered = 0;
};

class Page : public CDVViewController {
 public:
  bool loaded = false;
  void webViewDidFinishLoad(UIWebView& webView) override {
    CDVViewController::webViewDidFinishLoad(webView);
    loaded = true;
  }
};

std::shared_ptr<Page> openPage() {
  static std::shared_ptr<Page> page = [] {
    CDVPlugin::registerPluginClass("KXCDVAlert", [] { return std::make_shared<PingPlugin>(); });
    auto p = std::make_shared<Page>();
    p->view();
    p->webView()->loadHTMLString("<html><body><script>var answered = 0;</script></body></html>", "http://127.0.0.1/");
    RunLoop::main().runUntil([&] { return p->loaded; }, 60);
    return p;
  }();
  return page;
}

// A page call, its answer in the page's callback, and the callback's own
// call back to native (so that native sees the answer arrive): one and a
// half round trips.
void BM_BridgeRoundTrip(benchmark::State& state) {
  auto page = openPage();
  auto web = page->webView();
  for (auto _ : state) {
    const int expected = PingPlugin::answered + 1;
    web->evaluateWithoutResult(
        "KxBridge.exec(function () { KxBridge.exec(null, null, 'Alert', 'done', []); }, null, 'Alert', 'echo', [])");
    RunLoop::main().runUntil([&] { return PingPlugin::answered >= expected; }, 10);
  }
}
BENCHMARK(BM_BridgeRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_EvaluationRoundTrip(benchmark::State& state) {
  auto page = openPage();
  auto web = page->webView();
  for (auto _ : state) benchmark::DoNotOptimize(web->stringByEvaluatingJavaScriptFromString("answered"));
}
BENCHMARK(BM_EvaluationRoundTrip)->Unit(benchmark::kMicrosecond);

struct Done : Base64EncoderDelegate {
  void didEncodeFinish(std::string text, const std::string&) override { size = text.size(); }
  std::size_t size = 0;
};

// Shared as a page's raw reply is: the job reads it where it lies.
const std::shared_ptr<const Bytes>& reply() {
  static const std::shared_ptr<const Bytes> bytes = [] {
    auto b = std::make_shared<Bytes>(4 << 20);
    for (std::size_t i = 0; i < b->size(); ++i) (*b)[i] = static_cast<std::uint8_t>(i * 131);
    return b;
  }();
  return bytes;
}

void BM_Base64EncoderJob(benchmark::State& state) {
  auto done = std::make_shared<Done>();
  Base64Encoder encoder;
  encoder.setDelegate(done);
  for (auto _ : state) {
    done->size = 0;
    encoder.appendJob(reply(), "k");
    RunLoop::main().runUntil([&] { return done->size != 0; }, 10);
  }
}
BENCHMARK(BM_Base64EncoderJob)->Unit(benchmark::kMillisecond);

void BM_Base64Direct(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Digest::base64Encode(*reply()));
}
BENCHMARK(BM_Base64Direct)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
