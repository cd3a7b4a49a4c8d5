// The host's loopback proxy: every other host refused, the demo's own name
// sent on to whichever port the demo serves on now.
#include "HostOffline.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "LoopbackExchange.h"

#include "support/FixtureServer.h"
#include "support/Reply.h"

namespace kelvo::host {
namespace {

// Sends `request` to the proxy the process is pointed at and returns all
// it answers, up to the closed connection.
std::string throughProxy(const std::string& request) {
  const std::string proxy = std::getenv("http_proxy");
  const int port = std::stoi(proxy.substr(proxy.rfind(':') + 1));
  return exchangeAt(port, request).value_or("");
}

std::string get(const std::string& url) {
  const auto hostStart = url.find("://") + 3;
  const std::string host = url.substr(hostStart, url.find('/', hostStart) - hostStart);
  // Kept alive, as the client's connections to the proxy are.
  return throughProxy("GET " + url + " HTTP/1.1\r\nHost: " + host + "\r\nProxy-Connection: keep-alive\r\n\r\n");
}

testing::FixtureServer& serving(testing::FixtureServer& server, const std::string& body) {
  server.route("GET", "/demo/operating/advert.png", testing::Reply::text(body, "image/png"));
  EXPECT_TRUE(server.start().ok());
  return server;
}

TEST(OfflineGuard, TheDemosNameReachesTheDemoOnWhicheverPortItServesNow) {
  OfflineGuard offline;
  ASSERT_TRUE(offline.start().ok());
  const std::string stored = "http://kelvo-demo.test/demo/operating/advert.png";

  {
    testing::FixtureServer first;
    offline.forward("kelvo-demo.test", serving(first, "first run").port());
    const std::string reply = get(stored);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
    EXPECT_TRUE(reply.ends_with("first run")) << reply;
  }
  // A later run on another port: the address stored by the first still
  // answers, from the server now running.
  testing::FixtureServer second;
  offline.forward("kelvo-demo.test", serving(second, "second run").port());
  const std::string reply = get(stored);
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
  EXPECT_TRUE(reply.ends_with("second run")) << reply;
  EXPECT_TRUE(get("http://kelvo-demo.test:80/demo/operating/advert.png").ends_with("second run"));
  EXPECT_TRUE(offline.refusedHosts().empty());
}

TEST(OfflineGuard, OtherHostsAndTunnelsToTheDemosNameAreRefusedAndNamed) {
  OfflineGuard offline;
  ASSERT_TRUE(offline.start().ok());
  testing::FixtureServer demo;
  offline.forward("kelvo-demo.test", serving(demo, "advert").port());

  EXPECT_TRUE(get("http://kelvo-demo.test.example.com/demo/operating/advert.png").starts_with("HTTP/1.1 403"));
  EXPECT_TRUE(throughProxy("CONNECT kelvo-demo.test:443 HTTP/1.1\r\nHost: kelvo-demo.test:443\r\n\r\n")
                  .starts_with("HTTP/1.1 403"));
  EXPECT_EQ(offline.refusedHosts(),
            (std::vector<std::string>{"kelvo-demo.test.example.com", "kelvo-demo.test:443"}));
}

TEST(OfflineGuard, TheDemosNameWithNoDemoRunningIsABadGatewayNotAHang) {
  OfflineGuard offline;
  ASSERT_TRUE(offline.start().ok());
  int port = 0;
  {
    testing::FixtureServer gone;
    port = serving(gone, "gone").port();
  }
  offline.forward("kelvo-demo.test", port);
  EXPECT_TRUE(get("http://kelvo-demo.test/demo/operating/advert.png").starts_with("HTTP/1.1 502"));
}

}  // namespace
}  // namespace kelvo::host
