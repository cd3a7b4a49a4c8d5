// The client host: sets up the sandbox and, unless real hosts are
// configured, a loopback server with demo replies; then runs the client's
// start-up steps on the main run loop and prints who is logged in and what the
// settings say; on request it writes pictures of the screen.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "HostScreenshot.h"
#include "HostStartup.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"
#include "support/RecordedRequest.h"
#include "support/Reply.h"

namespace {

bool environmentNames(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvo;
  auto parsed = host::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed) {
    std::cerr << "kelvo: " << parsed.error().description << "\n" << host::hostUsage();
    return 2;
  }
  const host::HostOptions& options = *parsed;
  if (options.help) {
    std::cout << host::hostUsage();
    return 0;
  }
  if (options.sandbox) Sandbox::setRoot(*options.sandbox);
  auto config = ServerConfig::shared();
  if (options.siteURL) config->setSiteURL(options.siteURL);
  if (options.uploadURL) config->setUploadURL(options.uploadURL);
  if (options.statsURL) config->setStatsURL(options.statsURL);

  std::unique_ptr<testing::FixtureServer> demo;
  if (!options.siteURL && !environmentNames("KELVO_SITE_URL")) {
    demo = std::make_unique<testing::FixtureServer>();
    if (auto started = demo->start(); !started) {
      std::cerr << "kelvo: cannot start the demo server: " << started.error().description << "\n";
      return 1;
    }
    if (auto loaded = demo->loadManifest(KELVO_DEMO_MANIFEST); !loaded) {
      std::cerr << "kelvo: cannot load the demo replies: " << loaded.error().description << "\n";
      return 1;
    }
    // The settings reply is the bundle's own copy of the settings.
    const std::string settingsPath = Bundle::mainBundle()->pathForResource("UnifyConfig", "json");
    if (auto text = Files::readText(settingsPath); text) {
      demo->route(testing::FixtureServer::kAnyMethod, "/m/s/setting.json",
                  testing::Reply::json(Value::parse(*text, nullptr, false)));
    }
    // The server's clock is this machine's.
    demo->route(testing::FixtureServer::kAnyMethod, "/mobile/serviceTime.json", [](const testing::RecordedRequest&) {
      const auto millis = static_cast<long long>(currentDate() * 1000);
      return testing::Reply::json(
          Value{{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                            {"value", {{"currentTimeMillis", millis}, {"date", "today"}}}}}});
    });
    config->setSiteURL(demo->baseUrl());
    if (!options.uploadURL && !environmentNames("KELVO_UPLOAD_URL")) config->setUploadURL(demo->baseUrl());
    if (!options.statsURL && !environmentNames("KELVO_STATS_URL")) config->setStatsURL(demo->baseUrl());
  }

  std::cout << "sandbox: " << Sandbox::root() << "\n";
  std::cout << "site: " << config->siteURL() << "\n";

  int step = 0;
  bool pictured = true;
  const auto picture = [&](const std::string& path) {
    if (auto written = host::writeScreenshot(path); !written) {
      std::cerr << "kelvo: cannot write " << path << ": " << written.error().description << "\n";
      pictured = false;
    }
  };
  host::StepHandler afterStep;
  if (options.screenshots) {
    afterStep = [&](const std::string& name) { picture(host::screenshotPathForStep(*options.screenshots, ++step, name)); };
  }
  const bool loggedIn = host::runStartup(std::cout, {"90012345678", "demo"}, 15, afterStep);
  if (options.screenshot) picture(*options.screenshot);
  return loggedIn && pictured ? 0 : 1;
}
