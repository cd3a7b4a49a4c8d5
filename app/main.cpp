// The client host: sets up the sandbox, starts the main run loop and, unless
// real hosts are configured, a loopback server with demo replies; then
// performs one request through the platform HTTP client and prints what came
// back.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"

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
    config->setSiteURL(demo->baseUrl());
    if (!options.uploadURL && !environmentNames("KELVO_UPLOAD_URL")) config->setUploadURL(demo->baseUrl());
    if (!options.statsURL && !environmentNames("KELVO_STATS_URL")) config->setStatsURL(demo->baseUrl());
  }

  std::cout << "sandbox: " << Sandbox::root() << "\n";
  std::cout << "site: " << config->siteURL() << "\n";

  auto manager = HttpRequestManager::create();
  const std::string url = config->siteURL() + "/mobile/ping.json";
  bool done = false;
  int rc = 1;
  auto transfer = manager->GET(url, {}, 15);
  transfer->setCompletion([&](const std::shared_ptr<HttpTransfer>& t) {
    std::cout << "GET " << url << " -> " << t->response().statusCode << "\n"
              << std::string(t->body().begin(), t->body().end()) << "\n";
    rc = 0;
    done = true;
  });
  transfer->setFailure([&](const std::shared_ptr<HttpTransfer>&, const Error& error) {
    std::cout << "GET " << url << " failed: " << error.description << " (" << error.code << ")\n";
    done = true;
  });
  RunLoop::main().runUntil([&] { return done; }, 20);
  return rc;
}
