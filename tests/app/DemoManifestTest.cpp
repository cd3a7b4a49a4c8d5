#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/net/URLContents.h"
#include "support/FixtureServer.h"
#include "FreePort.h"
#include "LoopbackExchange.h"
#include "HostDemo.h"

namespace kelvo::testing {
namespace {

// The host serves these replies by default: a broken manifest would leave it
// with nothing to show.
TEST(DemoManifest, LoadsIntoTheFixtureServer) {
  FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  auto loaded = server.loadManifest(KELVO_DEMO_MANIFEST);
  EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().description);
}

Value fetchJson(const std::string& url) {
  const auto reply = URLContents::sendSynchronousRequest(url, 10);
  EXPECT_EQ(reply.statusCode, 200) << url;
  return Value::parse(std::string(reply.data.begin(), reply.data.end()), nullptr, false);
}

// With --native-daily the page table is the demo's but for the daily
// article page, which is no longer served from the cache, and the practice
// page, which has no address.
TEST(DemoManifest, TheNativeDailyTableLeavesTheDailyPageUncachedAndThePracticePageWithoutAddress) {
  FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  ASSERT_TRUE(server.loadManifest(KELVO_DEMO_MANIFEST).ok());
  const Value cached = fetchJson(server.url("/mbweb/vjv.jsp?platform=ios"));
  ASSERT_TRUE(host::serveNativeDailyPages(server, KELVO_DEMO_MANIFEST).ok());
  const Value native = fetchJson(server.url("/mbweb/vjv.jsp?platform=ios"));
  Value expected = cached;
  bool hadPractice = false;
  for (auto& page : expected["result"]["value"]["pages"]) {
    if (page["key"] == "DAILY") {
      EXPECT_EQ(page["cache"], true);
      page["cache"] = false;
    }
    if (page["key"] == "IQ") {
      hadPractice = true;
      page["cache"] = false;
      page["url"] = "";
    }
  }
  EXPECT_TRUE(hadPractice);
  EXPECT_EQ(native, expected);
}

Value bundled(const std::string& name) {
  auto text = Files::readText(Bundle::mainBundle()->pathForResource(name, "json"));
  EXPECT_TRUE(text.ok()) << name;
  return Value::parse(text.ok() ? *text : std::string(), nullptr, false);
}

// The demo's page table is one version ahead of the bundle's, and its
// package list is the bundle's at the same list version but for one file at
// a new version served by the demo itself: a first run fetches just that
// file, and it passes its digest check.
TEST(DemoManifest, OffersExactlyOneBundledFileAtANewVersion) {
  FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  ASSERT_TRUE(server.loadManifest(KELVO_DEMO_MANIFEST).ok());

  const Value table = fetchJson(server.url("/mbweb/vjv.jsp?platform=ios"));
  const Value bundledTable = bundled("vjv");
  EXPECT_EQ(std::stoll(table["result"]["value"]["vjv"].get<std::string>()),
            std::stoll(bundledTable["result"]["value"]["vjv"].get<std::string>()) + 1);
  // The same pages, but that the demo has the study-knowledge page ("ZSD")
  // shown from the cache: the service's own address is off this machine.
  Value pages = bundledTable["result"]["value"]["pages"];
  for (auto& page : pages) {
    if (page["key"] == "ZSD") page["cache"] = true;
  }
  EXPECT_EQ(table["result"]["value"]["pages"], pages);

  const Value list = fetchJson(server.url("/mbweb/version.jsp?platform=ios"))["result"]["value"];
  const Value bundledList = bundled("WebCacheVersion")["result"]["value"];
  EXPECT_EQ(list["v"], bundledList["v"]);
  ASSERT_EQ(list["files"].size(), bundledList["files"].size());
  int changed = 0;
  for (std::size_t i = 0; i < list["files"].size(); ++i) {
    const Value& file = list["files"][i];
    const Value& original = bundledList["files"][i];
    if (file == original) continue;
    ++changed;
    SCOPED_TRACE(original["src"].get<std::string>());
    EXPECT_EQ(file["target"], original["src"]);
    EXPECT_NE(file["v"], original["v"]);
    const std::string source = file["src"].get<std::string>();
    EXPECT_EQ(source.rfind(server.baseUrl() + "/", 0), 0u) << source;
    const auto served = URLContents::sendSynchronousRequest(source, 10);
    ASSERT_EQ(served.statusCode, 200);
    EXPECT_EQ(Digest::md5Hex(served.data), file["md5"].get<std::string>());
    EXPECT_NE(file["md5"], original["md5"]);
  }
  EXPECT_EQ(changed, 1);
}

// The demo's photo search holds together: the polls name no message until
// the record's, whose id is the one the record reply gives; the answers
// hold two bank questions and a user's question, and the picture of the
// first is one of the demo folder's, which the demo service serves.
TEST(DemoManifest, APhotoSearchFindsItsRecordsMessageAndItsAnswersPicture) {
  FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  ASSERT_TRUE(server.loadManifest(KELVO_DEMO_MANIFEST).ok());

  const auto post = [&](const std::string& path) { return fetchJson(server.url(path)); };
  const std::string recordId =
      post("/mobile/addprecord.json")["result"]["value"]["photographRecordId"].get<std::string>();
  EXPECT_FALSE(recordId.empty());
  std::vector<std::string> named;
  for (int poll = 0; poll < 6; ++poll) {
    const Value msgs = post("/mobile/pmsgs.json")["result"]["value"]["msgs"];
    ASSERT_TRUE(msgs.is_array());
    named.push_back(msgs.empty() ? "" : msgs[0]["recordId"].get<std::string>());
  }
  EXPECT_EQ(named.front(), "");
  EXPECT_EQ(named.back(), recordId);

  const Value results = fetchJson(server.url("/mobile/psearch.json?recordId=" + recordId))["result"]["value"];
  ASSERT_EQ(results["result"].size(), 3u);
  EXPECT_EQ(results["result"][0]["type"], 0);
  EXPECT_EQ(results["result"][1]["type"], 0);
  EXPECT_EQ(results["result"][2]["type"], 1);
  // The first question's picture sits in its markup, as the server writes it.
  const std::string question = results["result"][0]["data"]["question"].get<std::string>();
  std::smatch source;
  ASSERT_TRUE(std::regex_search(question, source, std::regex(R"re(<img src="([^"]+)")re"))) << question;
  const std::string picture = source[1].str();
  const std::string demoPath = server.baseUrl() + "/demo/";
  ASSERT_EQ(picture.rfind(demoPath, 0), 0u) << picture;
  const std::string manifest = KELVO_DEMO_MANIFEST;
  const auto file = Files::read(manifest.substr(0, manifest.rfind('/') + 1) + picture.substr(demoPath.size()));
  ASSERT_TRUE(file.ok()) << picture;
  ASSERT_GT(file->size(), 8u);
  EXPECT_EQ(std::string(file->begin() + 1, file->begin() + 4), "PNG");
}

// Sends a plain request to 127.0.0.1:`port` as soon as a connection is
// taken there (trying again while none is) and answers the whole reply.
std::string firstReplyAt(int port, const std::string& path) {
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  // A generous limit: the server takes its port at once.
  for (int attempt = 0; attempt < 60000; ++attempt) {
    if (auto reply = host::exchangeAt(port, request)) return *reply;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return "never connected";
}

// The client's first requests go out the moment the demo's port is taken:
// the demo serves only once every route is there, so the first request
// after it starts is answered by its route, never as an unknown path.
TEST(DemoServer, TheFirstRequestIsAnsweredByItsRoute) {
  const int port = host::freePort();
  ASSERT_GT(port, 0);
  std::string reply;
  std::thread client([&] { reply = firstReplyAt(port, "/mobile/myinfo.json"); });
  auto started = host::startDemoServer(port, KELVO_DEMO_MANIFEST);
  client.join();
  ASSERT_TRUE(started.ok()) << started.error().description;
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
  EXPECT_EQ(reply.find("no route"), std::string::npos) << reply;
  EXPECT_NE(reply.find("resultCode"), std::string::npos) << reply;
}

// The leaderboards' users show their faces, the podium's as well as the
// rows': each picture a board names is a face (a drawn head, or the demo
// account's own), never the faceless silhouettes, served in the sizes the
// podium (_3) and the rows (_2) ask for.
TEST(DemoServer, EveryLeaderboardUserHasAFaceItServes) {
  auto started = host::startDemoServer(0, KELVO_DEMO_MANIFEST);
  ASSERT_TRUE(started.ok()) << started.error().description;
  auto& server = **started;
  std::size_t users = 0;
  // The boards' replies come in turn; each is asked for once.
  for (int board = 0; board < 5; ++board) {
    const Value reply = fetchJson(server.url("/mobile/qatop.json"));
    for (const auto& user : reply["result"]["value"]["userInfo"]) {
      ++users;
      const std::string picture = user.value("upicUrl", "");
      SCOPED_TRACE(user.value("uName", "") + " " + picture);
      const bool face = picture.starts_with(server.baseUrl() + "/demo/art/head-") ||
                        picture.starts_with(server.baseUrl() + "/demo/login/head");
      EXPECT_TRUE(face);
      for (const char* size : {"_3", "_2"}) {
        const std::string sized = picture.substr(0, picture.rfind('.')) + size + ".png";
        const auto served = URLContents::sendSynchronousRequest(sized, 10);
        ASSERT_EQ(served.statusCode, 200) << sized;
        ASSERT_GT(served.data.size(), 8u);
        EXPECT_EQ(std::string(served.data.begin() + 1, served.data.begin() + 4), "PNG");
      }
    }
  }
  EXPECT_GT(users, 3u);
}

}  // namespace
}  // namespace kelvo::testing
