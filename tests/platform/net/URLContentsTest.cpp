#include "platform/net/URLContents.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLError.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {
namespace url_contents_test {

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(URLContents, ReadsTheWholeBodyWhateverTheStatus) {
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  const std::string big(300 * 1024, 'k');
  server.route("GET", "/big", testing::Reply::text(big, "application/octet-stream"));
  server.route("GET", "/missing", testing::Reply::text("no such page", "text/plain", 404));
  server.route("GET", "/empty", testing::Reply::text("", "text/plain"));

  auto data = URLContents::dataWithContentsOfURL(server.url("/big"));
  ASSERT_TRUE(data.ok()) << data.error().description;
  EXPECT_EQ(data->size(), big.size());
  EXPECT_EQ(text(*data), big);

  auto missing = URLContents::dataWithContentsOfURL(server.url("/missing"));
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(text(*missing), "no such page");

  auto empty = URLContents::dataWithContentsOfURL(server.url("/empty"));
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

TEST(URLContents, TransportFailuresAndOtherSchemesAreErrors) {
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  server.route("GET", "/closed", testing::Reply::closed());
  testing::Reply cut = testing::Reply::text(std::string(4096, 'c'), "text/plain");
  cut.cutBodyAfter = 100;
  server.route("GET", "/cut", cut);

  struct Row {
    const char* name;
    std::string url;
    long code;  // 0: any code of the URL-loading domain
  };
  const Row rows[] = {
      {"connection closed without a reply", server.url("/closed"), 0},
      {"body cut short", server.url("/cut"), 0},
      {"not a URL", "just words", URLError::kBadURL},
      {"another scheme", "ftp://127.0.0.1/file", URLError::kUnsupportedURL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto data = URLContents::dataWithContentsOfURL(row.url);
    ASSERT_FALSE(data.ok());
    EXPECT_EQ(data.error().domain, URLError::kDomain);
    if (row.code != 0) {
      EXPECT_EQ(data.error().code, row.code);
    }
  }
}

TEST(URLContents, TimesOutOnASlowServer) {
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  testing::Reply slow = testing::Reply::text("late", "text/plain");
  slow.delaySeconds = 30;
  server.route("GET", "/slow", slow);
  auto data = URLContents::dataWithContentsOfURL(server.url("/slow"), 0.3);
  ASSERT_FALSE(data.ok());
  EXPECT_EQ(data.error().code, URLError::kTimedOut);
  server.stop();
}

TEST(URLContents, ReadsFileUrlsWithEscapedPaths) {
  const std::string path = Sandbox::tmpPath() + "/a folder/中文.bin";
  ASSERT_TRUE(Files::writeAtomically(path, std::string("file bytes")).ok());
  auto data = URLContents::dataWithContentsOfURL("file://" + Sandbox::tmpPath() + "/a%20folder/%E4%B8%AD%E6%96%87.bin");
  ASSERT_TRUE(data.ok()) << data.error().description;
  EXPECT_EQ(text(*data), "file bytes");
  EXPECT_FALSE(URLContents::dataWithContentsOfURL("file://" + Sandbox::tmpPath() + "/absent").ok());
}


TEST(URLContents, SynchronousRequestGivesBodyStatusAndError) {
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  server.route("GET", "/a.js", testing::Reply::text("var a;", "application/javascript"));
  server.route("GET", "/missing", testing::Reply::text("no such file", "text/plain", 404));
  server.route("GET", "/closed", testing::Reply::closed());

  auto ok = URLContents::sendSynchronousRequest(server.url("/a.js?v=5"), 20);
  EXPECT_EQ(ok.statusCode, 200);
  EXPECT_EQ(text(ok.data), "var a;");
  EXPECT_FALSE(ok.error.has_value());
  ASSERT_TRUE(server.lastRequest().has_value());
  EXPECT_EQ(server.lastRequest()->method, "GET");

  auto missing = URLContents::sendSynchronousRequest(server.url("/missing"), 20);
  EXPECT_EQ(missing.statusCode, 404);
  EXPECT_EQ(text(missing.data), "no such file");
  EXPECT_FALSE(missing.error.has_value());

  auto closed = URLContents::sendSynchronousRequest(server.url("/closed"), 20);
  EXPECT_EQ(closed.statusCode, 0);
  ASSERT_TRUE(closed.error.has_value());
  EXPECT_EQ(closed.error->domain, URLError::kDomain);

  const std::size_t sent = server.requests().size();
  auto file = URLContents::sendSynchronousRequest("file://" + Sandbox::tmpPath() + "/x", 20);
  ASSERT_TRUE(file.error.has_value());
  EXPECT_EQ(file.error->code, URLError::kUnsupportedURL);
  EXPECT_EQ(server.requests().size(), sent);
}

TEST(URLContents, CarriesTheSharedCookiesAndKeepsTheOnesTheReplySets) {
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  testing::Reply first = testing::Reply::text("one", "image/png");
  first.setCookies = {"JSESSIONID=picture-1; Path=/"};
  server.route("GET", "/picture", first);
  CookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponseHeaders({"KELVO_SESSION=s1; Path=/"},
                                                                          server.url("/"));

  ASSERT_TRUE(URLContents::dataWithContentsOfURL(server.url("/picture")).ok());
  ASSERT_TRUE(URLContents::dataWithContentsOfURL(server.url("/picture")).ok());

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("Cookie").value_or(""), "KELVO_SESSION=s1");
  // The second read carries what the first reply set.
  const std::string second = requests[1].header("Cookie").value_or("");
  EXPECT_NE(second.find("KELVO_SESSION=s1"), std::string::npos);
  EXPECT_NE(second.find("JSESSIONID=picture-1"), std::string::npos);
}

}  // namespace url_contents_test
}  // namespace
}  // namespace kelvo
