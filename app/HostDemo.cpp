#include "HostDemo.h"

#include <cstdlib>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "support/RecordedRequest.h"
#include "support/Reply.h"

namespace kelvo::host {
namespace {

// Short, as a server closes idle connections; stopping the server waits
// for idle ones to close.
constexpr int kDemoIdleSeconds = 2;
constexpr int kDemoBacklog = 64;
// The largest body the demo takes: a photo or a voice the client posts is
// a few megabytes; anything longer is refused unread (413) rather than
// held, and kept among the recorded requests, for the whole run.
constexpr std::size_t kDemoLargestBody = 32u << 20;
constexpr const char* kPageTablePath = "/mbweb/vjv.jsp";

}  // namespace

DemoServer::~DemoServer() { stop(); }

Result<std::unique_ptr<DemoServer>> startDemoServer(int port, const std::string& manifest,
                                                    UnknownRequestHandler onUnknown, const std::string& storePath) {
  auto demo = std::make_unique<DemoServer>();
  // A launch sends a burst of requests at once; each client keeps its
  // connection for the next.
  demo->keepConnectionsAlive(kDemoIdleSeconds, kDemoBacklog);
  demo->limitBodies(kDemoLargestBody);
  // The port is taken first, for the addresses the replies name, but
  // served only once every route is there: a request the client sends at
  // once waits rather than meeting "no route".
  if (auto bound = demo->bind(port); !bound) {
    return makeError(bound.error().domain, bound.error().code,
                     "cannot start the demo server: " + bound.error().description +
                         "; choose another with --demo-port");
  }
  if (auto loaded = demo->loadManifest(manifest); !loaded) {
    return makeError(loaded.error().domain, loaded.error().code,
                     "cannot load the demo replies: " + loaded.error().description);
  }
  // The service's routes replace the fixed replies of the same paths.
  const auto slash = manifest.rfind('/');
  const std::string dataDir = (slash == std::string::npos ? std::string(".") : manifest.substr(0, slash)) + "/starting-data";
  auto service = demo::DemoService::start(*demo, storePath, dataDir);
  if (!service) return makeError(service.error().domain, service.error().code, "cannot open the demo service: " + service.error().description);
  demo->service_ = std::move(*service);
  // Every path the replies leave out: the shortest prefix, so every route of
  // a reply wins over it.
  demo->routePrefix(testing::FixtureServer::kAnyMethod, "/", [onUnknown](const testing::RecordedRequest& request) {
    if (onUnknown) onUnknown(request);
    return testing::Reply::json(Value{{"error", "no route"}, {"method", request.method}, {"path", request.path}}, 404);
  });
  // The site's front page: the host's reachability check asks for it.
  demo->route("GET", "/", testing::Reply::text("Kelvo demo"));
  // The settings reply is the bundle's own copy of the settings.
  const std::string settingsPath = Bundle::mainBundle()->pathForResource("UnifyConfig", "json");
  if (auto text = Files::readText(settingsPath); text) {
    if (auto settings = JsonText::parse(*text); settings.ok()) {
      // With one full-screen advert of its own (to the ranking), which a
      // second launch on one sandbox shows once its picture is fetched.
      Value& adverts = (*settings)["result"]["value"]["fullScreenAdConfig"]["fullScreenAds"];
      adverts = Value::array();
      adverts.push_back({{"imgUrl", std::string(demo::DemoContext::kBaseUrlMark) + "/demo/operating/advert.png"},
                         {"startTime", "2020-01-01"},
                         {"endTime", "2099-12-31"},
                         {"durationPerTime", 5000},
                         {"showTimesPerUser", 100},
                         {"showTimesPerDay", 10},
                         {"destinationKey", 3}});
      // The service's banners (the question list's carousel, a board's
      // banner row) and its running activity (the discover page's row).
      Value& banners = (*settings)["result"]["value"]["bannerConfig"]["bannerConfigs"];
      banners = Value::array();
      for (auto banner : demo->service_->store().list("banner")) {
        banner.erase("id");
        banners.push_back(std::move(banner));
      }
      (*settings)["result"]["value"]["activityConfig"] = {{"activityId", 3},
                                                          {"activityUrl", "${baseUrl}/demo/activity/spring.html"},
                                                          {"activityTitle", "春季答题挑战赛"},
                                                          {"activityName", "春季答题挑战赛"},
                                                          {"activityExisted", true},
                                                          {"loginRequired", false}};
      demo::DemoContext named = demo->service_->context();
      named.baseUrl = std::string("http://") + kDemoHostName;
      demo->route(testing::FixtureServer::kAnyMethod, "/m/s/setting.json", named.json(*settings));
    }
  }
  // The server's clock is this machine's.
  demo->route(testing::FixtureServer::kAnyMethod, "/mobile/serviceTime.json", [](const testing::RecordedRequest&) {
    const auto millis = static_cast<long long>(currentDate() * 1000);
    return testing::Reply::json(Value{{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                                  {"value", {{"currentTimeMillis", millis}, {"date", "today"}}}}}});
  });
  if (auto started = demo->start(); !started) {
    return makeError(started.error().domain, started.error().code,
                     "cannot start the demo server: " + started.error().description);
  }
  return demo;
}

Result<void> serveNativeDailyPages(testing::FixtureServer& demo, const std::string& manifest) {
  auto text = Files::readText(manifest);
  if (!text) return makeError("KelvoHost", 1, "cannot read the demo replies: " + text.error().description);
  auto parsed = JsonText::parse(*text);
  if (!parsed.ok() || !parsed->contains("routes")) return makeError("KelvoHost", 1, "the demo replies are not JSON");
  for (const auto& route : (*parsed)["routes"]) {
    if (route.value("path", "") != kPageTablePath || !route.contains("body")) continue;
    Value table = route["body"];
    auto& pages = table["result"]["value"]["pages"];
    if (!pages.is_array()) break;
    for (auto& page : pages) {
      if (page.value("key", "") == "DAILY") page["cache"] = false;
      // A practice page without an address: the practice opens natively.
      if (page.value("key", "") == "IQ") {
        page["cache"] = false;
        page["url"] = "";
      }
    }
    demo.route("GET", kPageTablePath, testing::Reply::json(table));
    return {};
  }
  return makeError("KelvoHost", 1, "the demo replies have no page table");
}

void announceNewerVersion(testing::FixtureServer& demo) {
  const long long build = std::atoll(Bundle::mainBundle()->bundleVersion().c_str());
  const long long newer = build + 1;
  const std::string name = std::to_string(newer / 100) + "." + std::to_string(newer / 10 % 10) + "." +
                           std::to_string(newer % 10);
  demo.route(testing::FixtureServer::kAnyMethod, "/m/v/version.json",
             testing::Reply::json(Value{{"result",
                                         {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                          {"value",
                                           {{"releaseVersionName", name},
                                            {"releaseVersionCode", newer},
                                            {"features", Value::array({"拍照搜题更快更准", "社区支持发图片", "修复了一些问题"})},
                                            {"downloadURL", "https://apps.example.invalid/kelvo"},
                                            {"isForceUpdate", false},
                                            {"isTarget", true},
                                            {"checkRound", 1},
                                            {"checkTimes", 1}}}}}}));
}

}  // namespace kelvo::host
