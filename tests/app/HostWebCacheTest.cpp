// A first run of the application against the demo server: the bundled
// pages are installed from the initial package, and the one page the demo
// has at a new version is downloaded when a cached page opens, which then
// shows the new content.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <optional>
#include <string>

#include "HostDemo.h"
#include "HostStartup.h"
#include "ServedHosts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIWebViewDelegate.h"
#include "support/FixtureServer.h"
#include "web/cache/KXCachedWebView.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheManager.h"

namespace kelvo::host {
namespace {

constexpr const char* kStorePage = "http://pages.kelvo.example/mbweb/store/index.html";

struct LoadCounter : UIWebViewDelegate {
  void webViewDidFinishLoad(UIWebView&) override { ++ended; }
  void webView(UIWebView&, const Error&) override { ++ended; }
  int ended = 0;
};

std::string textOf(const std::string& path) {
  auto text = Files::readText(path);
  return text.ok() ? *text : std::string("(unreadable)");
}

// Waits for the cache as a cached page's screen does when it opens.
bool waitForCache() {
  bool ready = false;
  KXWebLocalCacheManager::shareManager()->verifyIsLoadFinished([&] { ready = true; });
  return RunLoop::main().runUntil([&] { return ready; }, 60);
}

TEST(HostWebCache, AFirstRunFetchesTheOneChangedPageAndShowsIt) {
  auto started = startDemoServer(0, KELVO_DEMO_MANIFEST);
  ASSERT_TRUE(started.ok()) << started.error().description;
  testing::FixtureServer& server = **started;
  std::optional<ServedHosts> hosts(server.baseUrl());
  storeLoginRecordIfNone({kDemoAccount, kDemoPassword});

  std::size_t records = 0;
  std::string cachedFile, banner, location;
  std::ostringstream out, err;
  runApplication(out, err, {}, [&](const std::string& step) {
    if (step != "started") return;
    // The first wait may end with the initial package; the second then
    // runs the update check.
    ASSERT_TRUE(waitForCache());
    ASSERT_TRUE(waitForCache());
    records = KXWCDatabaseManager::shareManager()->queryAllCacheData().size();
    cachedFile = textOf(KXWCConfigCenter::shareCenter()->cachePath() + "/pages.kelvo.example/mbweb/store/index.html");
    auto view = KXCachedWebView::create(CGRectMake(0, 0, 320, 480));
    auto counter = std::make_shared<LoadCounter>();
    view->setDelegate(counter);
    view->loadRequest(NSURLRequest::requestWithURL(std::string(kStorePage) + "?type=1"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return counter->ended > 0; }, 30));
    location = view->stringByEvaluatingJavaScriptFromString("location.protocol + location.search");
    banner = view->stringByEvaluatingJavaScriptFromString("document.querySelector('header').textContent");
  });
  hosts.reset();

  auto bundled = Files::readText(Bundle::mainBundle()->pathForResource("WebCacheVersion", "json"));
  ASSERT_TRUE(bundled.ok());
  EXPECT_EQ(records, Value::parse(*bundled)["result"]["value"]["files"].size());
  // Exactly the changed file was fetched, at its new version, and nothing else.
  const auto fetched = server.requestsTo("/mbweb/demo/store/index.html");
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0].queryParam("v"), "2");
  for (const auto& request : server.requests()) {
    if (request.path.starts_with("/mbweb/demo/")) {
      EXPECT_EQ(request.path, "/mbweb/demo/store/index.html");
    }
  }
  EXPECT_EQ(cachedFile, textOf(std::string(KELVO_DEMO_FOLDER) + "/webcache/store/index.html"));
  EXPECT_EQ(location, "file:?type=1");
  EXPECT_EQ(banner, "本周新品上架");
}

}  // namespace
}  // namespace kelvo::host
