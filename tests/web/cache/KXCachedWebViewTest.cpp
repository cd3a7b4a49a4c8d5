#include "web/cache/KXCachedWebView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIWebViewDelegate.h"
#include "support/FixtureServer.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {
namespace {

class LoadCounter : public UIWebViewDelegate {
 public:
  void webViewDidFinishLoad(UIWebView&) override { ++finished; }
  void webView(UIWebView&, const Error&) override { ++failed; }
  int finished = 0;
  int failed = 0;
};

class CachedWebView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start().ok());
    auto config = std::make_shared<KXWebLocalCacheConfig>();
    config->setLocalCachePath(Sandbox::tmpPath() + "/wc");
    // The root set straight in the config center: the facade's start-up
    // sweep of the cache folder would run on its own queue while a test
    // writes its files there.
    KXWCConfigCenter::shareCenter()->setConfigSource(config);
    view = KXCachedWebView::create(CGRectMake(0, 0, 200, 300));
    view->setDelegate(counter);
    ASSERT_TRUE(view->hasEngine());
  }

  void record(const std::string& target) {
    KXWebLocalCacheSource source;
    source.setSourceURL(target);
    source.setVersion("1");
    source.setMd5("00");
    ASSERT_TRUE(KXWCDatabaseManager::shareManager()->updateOrInsertCacheData(source));
  }

  bool load(const NSURLRequest& request) {
    const int before = counter->finished + counter->failed;
    view->loadRequest(request);
    return RunLoop::main().runUntil([&] { return counter->finished + counter->failed > before; }, 30);
  }

  testing::FixtureServer server;
  std::shared_ptr<KXCachedWebView> view;
  std::shared_ptr<LoadCounter> counter = std::make_shared<LoadCounter>();
};

TEST_F(CachedWebView, CachedFileLoadsWithItsQueryAndFragment) {
  record("http://pages.example.test/p/list.html");
  ASSERT_TRUE(Files::writeAtomically(KXWCConfigCenter::shareCenter()->cachePath() + "/pages.example.test/p/list.html",
                                     std::string("<html><body>cached list</body></html>")));
  ASSERT_TRUE(load(NSURLRequest::requestWithURL("http://pages.example.test/p/list.html?page=2#top")));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("location.protocol"), "file:");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("location.search"), "?page=2");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("location.hash"), "#top");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "cached list");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CachedWebView, WithoutRecordTheRequestGoesOutWhole) {
  server.route("POST", "/live.html", testing::Reply::text("<html><body>live</body></html>", "text/html"));
  NSURLRequest request = NSURLRequest::requestWithURL(server.url("/live.html"));
  request.HTTPMethod = "POST";
  request.HTTPBody = Bytes{'q', '=', '1'};
  request.setValue("kelvo-test-agent", "KX-UA");
  ASSERT_TRUE(load(request));
  ASSERT_EQ(server.requests().size(), 1U);
  const auto sent = server.requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.body, "q=1");
  EXPECT_EQ(sent.header("KX-UA"), "kelvo-test-agent");
}

TEST_F(CachedWebView, RecordWithoutFileAndSchemelessAddressLoadFromTheNetwork) {
  server.route("GET", "/gone.html", testing::Reply::text("<html><body>gone</body></html>", "text/html"));
  server.route("GET", "/plain.html", testing::Reply::text("<html><body>plain</body></html>", "text/html"));
  record(server.url("/gone.html"));
  ASSERT_TRUE(load(NSURLRequest::requestWithURL(server.url("/gone.html"))));
  // No scheme: looked up and loaded as http.
  const std::string schemeless = server.url("/plain.html").substr(std::string("http://").size());
  ASSERT_TRUE(load(NSURLRequest::requestWithURL(schemeless)));
  ASSERT_EQ(server.requests().size(), 2U);
  EXPECT_EQ(server.requests()[0].path, "/gone.html");
  EXPECT_EQ(server.requests()[1].path, "/plain.html");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "plain");
}

// An "https" address is looked up by its own text: the record of its "http"
// form does not serve it, its own record does, from the same file.
TEST_F(CachedWebView, HttpsIsLookedUpByItsOwnTextAndSharesTheFile) {
  ASSERT_TRUE(Files::writeAtomically(KXWCConfigCenter::shareCenter()->cachePath() + "/127.0.0.1:1/s/x.html",
                                     std::string("<html><body>cached x</body></html>")));
  const std::string secure = "https://127.0.0.1:1/s/x.html";
  record("http://127.0.0.1:1/s/x.html");
  ASSERT_TRUE(load(NSURLRequest::requestWithURL(secure)));
  EXPECT_NE(view->stringByEvaluatingJavaScriptFromString("document.body ? document.body.textContent : ''"),
            "cached x");
  record(secure);
  ASSERT_TRUE(load(NSURLRequest::requestWithURL(secure)));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("location.protocol"), "file:");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "cached x");
}

}  // namespace
}  // namespace kelvo
