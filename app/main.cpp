// The client host: sets up the sandbox and, unless real hosts are
// configured, a loopback server with demo replies; then runs the application
// (launch, the main window, the script's steps) on the main run loop and
// prints what happens; on request it writes pictures of the screen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "HostChecks.h"
#include "HostData.h"
#include "HostDemo.h"
#include "HostLog.h"
#include "HostOffline.h"
#include "HostOptions.h"
#include "HostScreenshot.h"
#include "HostScript.h"
#include "HostScriptInput.h"
#include "HostStartup.h"
#include "platform/device/AddressBookStore.h"
#include "platform/device/CLLocationManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServerConfig.h"
#include "platform/sdk/QQApiInterface.h"
#include "platform/sdk/WBHttpRequest.h"
#include "platform/sdk/WXApi.h"
#include "platform/sdk/WeiboSDK.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"
#include "support/FixtureServer.h"

#include <unistd.h>

namespace {

bool environmentNames(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Writes why the host cannot run and returns false when a check fails.
bool passes(const kelvo::Result<void>& check) {
  if (check) return true;
  std::cerr << "kelvo: " << check.error().description << "\n";
  return false;
}

// A sandbox or bundle that cannot be used would only show as a string of
// failed reads and writes that the launch goes on through.
bool sandboxAndBundleUsable() {
  return passes(kelvo::host::checkSandbox(kelvo::Sandbox::root())) &&
         passes(kelvo::host::checkBundle(kelvo::Sandbox::bundleRoot()));
}

constexpr double kServerCheckSeconds = 5;

// The demo server's port: the flag, else KELVO_DEMO_PORT, else the default.
kelvo::Result<int> demoPort(const kelvo::host::HostOptions& options) {
  if (options.demoPort) return *options.demoPort;
  if (const char* text = std::getenv("KELVO_DEMO_PORT"); text && *text) return kelvo::host::parseDemoPort(text);
  return kelvo::host::kDefaultDemoPort;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvo;
  auto parsed = host::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed) {
    // One line that says what is wrong; the usage, a page long, would bury it.
    std::cerr << "kelvo: " << parsed.error().description << "\n";
    return 2;
  }
  const host::HostOptions& options = *parsed;
  if (options.stepWait) host::setStepWaitSeconds(*options.stepWait);
  if (options.help) {
    std::cout << host::hostUsage();
    return 0;
  }
  std::vector<host::ScriptStep> script;
  // "--script -": the steps are typed on standard input, run as they come.
  const bool stepByStep = options.script == "-";
  if (options.script && !stepByStep) {
    auto text = Files::readText(*options.script);
    if (!text) {
      std::cerr << "kelvo: cannot read the script " << *options.script << ": " << text.error().description << "\n";
      return 1;
    }
    auto steps = host::parseScript(*text);
    if (!steps) {
      std::cerr << "kelvo: script " << *options.script << ", " << steps.error().description << "\n";
      return 1;
    }
    script = std::move(*steps);
  }
  for (const auto& photo : options.photos) {
    if (!passes(host::checkPhoto(photo))) return 1;
  }
  host::usePhotos(options.photos);
  if (options.contacts) {
    auto loaded = AddressBookStore::sharedStore()->loadPeopleFromVCardFile(*options.contacts);
    if (!loaded.ok()) {
      std::cerr << "kelvo: cannot use the contacts " << *options.contacts << ": " << loaded.error().description
                << "\n";
      return 1;
    }
  }
  if (options.speech) {
    if (!passes(host::checkSpeech(*options.speech))) return 1;
    IFlySpeechRecognizer::setMicrophoneFile(*options.speech);
  }
  if (options.voice) {
    if (!passes(host::checkVoice(*options.voice))) return 1;
    host::useVoice(*options.voice);
  }
  if (options.location) LocationSetting::shared().setFix({options.location->first, options.location->second});
  if (options.sandbox) Sandbox::setRoot(*options.sandbox);
  const char* bundleOverride = std::getenv("KELVO_BUNDLE");
  auto data = host::locateHostData(host::currentExecutable(), bundleOverride ? bundleOverride : "");
  if (!data) {
    std::cerr << "kelvo: " << data.error().description << "\n";
    return 1;
  }
  Sandbox::setBundleRoot(data->bundle);
  auto config = ServerConfig::shared();
  if (options.siteURL) config->setSiteURL(options.siteURL);
  if (options.uploadURL) config->setUploadURL(options.uploadURL);
  if (options.statsURL) config->setStatsURL(options.statsURL);
  if (!sandboxAndBundleUsable()) return 1;
  if (!passes(host::sendClientLogTo(Sandbox::root() + "/Library/Caches/kelvo.log", options.verbose))) return 1;

  // The requests the demo has no reply for.
  std::mutex unknownMutex;
  std::vector<std::string> unknown;
  std::unique_ptr<host::DemoServer> demo;
  host::OfflineGuard offline;
  // The host's phone has the three social clients; scripts answer them.
  WXApi::setWXAppInstalled(true);
  QQApiInterface::setQQInstalled(true);
  WeiboSDK::setWeiboAppInstalled(true);

  if (!options.siteURL && !environmentNames("KELVO_SITE_URL")) {
    if (!passes(offline.start())) return 1;
    auto port = demoPort(options);
    if (!port) {
      std::cerr << "kelvo: " << port.error().description << "\n";
      return 2;
    }
    if (data->demoManifest.empty()) {
      std::cerr << "kelvo: no demo replies (demo/manifest.json) beside the executable or the bundle\n";
      return 1;
    }
    // The service's store lives in the sandbox: what was posted is there on
    // the next run; a fresh sandbox starts from the starting data.
    auto started = host::startDemoServer(
        *port, data->demoManifest,
        [&](const testing::RecordedRequest& request) {
          std::lock_guard lock(unknownMutex);
          unknown.push_back(request.method + " " + request.path);
        },
        demo::DemoService::storePathIn(Sandbox::root()));
    if (!started) {
      std::cerr << "kelvo: " << started.error().description << "\n";
      return 1;
    }
    demo = std::move(*started);
    offline.forward(host::kDemoHostName, demo->port());
    if (options.nativeDaily && !passes(host::serveNativeDailyPages(*demo, data->demoManifest))) return 1;
    if (options.newVersion) host::announceNewerVersion(*demo);
    config->setSiteURL(demo->baseUrl());
    if (!options.uploadURL && !environmentNames("KELVO_UPLOAD_URL")) config->setUploadURL(demo->baseUrl());
    if (!options.statsURL && !environmentNames("KELVO_STATS_URL")) config->setStatsURL(demo->baseUrl());
    // The demo server also plays the Weibo open interface.
    if (!environmentNames("KELVO_WEIBO_API_URL")) WBHttpRequest::setOpenAPIBaseURL(demo->baseUrl());
  }

  if (!passes(host::checkServer("site", config->siteURL(), kServerCheckSeconds)) ||
      !passes(host::checkServerURL("upload", config->uploadURL())) ||
      !passes(host::checkServerURL("statistics", config->statsURL()))) {
    return 1;
  }

  std::cout << "sandbox: " << Sandbox::root() << "\n";
  std::cout << "site: " << config->siteURL() << "\n";
  if (demo && !options.loggedOut && host::storeLoginRecordIfNone({host::kDemoAccount, host::kDemoPassword})) {
    std::cout << "stored the demo account's login record (" << host::kDemoAccount << ")\n";
  }

  int step = 0;
  bool pictured = true;
  const auto picture = [&](const std::string& path) {
    if (auto written = host::writeScreenshot(path); !written) {
      std::cerr << "kelvo: cannot write " << path << ": " << written.error().description << "\n";
      pictured = false;
    }
  };
  host::StepHandler afterStep;
  if (options.screenshots || (stepByStep && options.screenshot)) {
    afterStep = [&](const std::string& name) {
      if (!host::screenShowsAWindow()) return;
      if (options.screenshots) picture(host::screenshotPathForStep(*options.screenshots, ++step, name));
      // A person typing steps looks at the screen after each.
      if (stepByStep && options.screenshot && (name == "started" || name.rfind("step-", 0) == 0)) {
        picture(*options.screenshot);
      }
    };
  }
  host::setWebEnginePrewarm(true);
  std::optional<host::ScriptInput> typed;
  if (stepByStep) typed.emplace(STDIN_FILENO);
  const int code =
      stepByStep ? host::runApplicationStepByStep(std::cout, std::cerr, [&] { return typed->next(); }, afterStep,
                                                  options.loggedOut)
                 : host::runApplication(std::cout, std::cerr, script, afterStep, options.script.value_or(""),
                                        options.loggedOut);
  if (options.screenshot) picture(*options.screenshot);
  {
    std::lock_guard lock(unknownMutex);
    for (const auto& request : unknown) std::cerr << "kelvo: the demo has no reply for " << request << "\n";
  }
  if (const auto refused = offline.refusedHosts(); !refused.empty()) {
    std::cerr << "kelvo: refused the client's requests to hosts off this machine:";
    for (const auto& name : refused) std::cerr << " " << name;
    std::cerr << "\n";
  }
  // The process ends as a phone ends an application: without tearing the
  // screens down. Screens still shown call process-wide services as they
  // go, and among the static destructors after main those may already be
  // gone.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code == 0 && pictured ? 0 : 1);
}
