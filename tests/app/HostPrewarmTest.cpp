// A run of the application that warms the web engine up: only once the
// launch is on screen, and ended with the run; a run that is not asked to
// maps no engine. The application runs once per process, so each test has a
// process of its own.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HostDemo.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "ServedHosts.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/WebEngineLoader.h"
#include "support/EngineMapped.h"
#include "support/FixtureServer.h"

namespace kelvo::host {
namespace {

struct Seen {
  // The launch steps (and "started") at which the engine was mapped.
  std::vector<std::string> mappedAt;
  bool firstScreenDrawn = false;
  // After the script's step: the engine was started and the warm-up over.
  bool warmedUp = false;
  // After the run.
  bool engineLeft = false;
  bool mappedAfter = false;
};

Seen runWithPrewarm(bool prewarm) {
  Seen seen;
  auto started = startDemoServer(0, KELVO_DEMO_MANIFEST);
  EXPECT_TRUE(started.ok()) << started.error().description;
  if (!started.ok()) return seen;
  std::optional<ServedHosts> hosts((*started)->baseUrl());
  storeLoginRecordIfNone({kDemoAccount, kDemoPassword});
  setWebEnginePrewarm(prewarm);
  auto& loader = WebEngineLoader::shared();
  std::ostringstream out, err;
  const auto script = parseScript("wait 0.1\n");
  EXPECT_TRUE(script.ok());
  runApplication(out, err, *script, [&](const std::string& step) {
    if (!step.starts_with("step-")) {
      if (testing::webEngineMapped()) seen.mappedAt.push_back(step);
      // The host draws its first picture of the screen here.
      if (step == "started") seen.firstScreenDrawn = UIScreen::mainScreen()->snapshotImage() != nullptr;
      return;
    }
    // Without a warm-up, a few of its turns are given to a wrong one.
    seen.warmedUp = RunLoop::main().runUntil([&] { return loader.loadedEngine() && !loader.prewarming(); },
                                             prewarm ? 60 : 4 * WebEngineLoader::kPrewarmCheckSeconds);
  });
  hosts.reset();
  seen.engineLeft = loader.loadedEngine() != nullptr;
  seen.mappedAfter = testing::webEngineMapped();
  return seen;
}

TEST(HostPrewarm, TheEngineWarmsUpOnlyOnceTheFirstScreenIsDrawnAndEndsWithTheRun) {
  const Seen seen = runWithPrewarm(true);
  EXPECT_TRUE(seen.firstScreenDrawn);
  EXPECT_EQ(seen.mappedAt, std::vector<std::string>{});
  EXPECT_TRUE(seen.warmedUp);
  EXPECT_FALSE(seen.engineLeft);
}

TEST(HostPrewarm, ARunNotAskedToWarmUpMapsNoEngine) {
  const Seen seen = runWithPrewarm(false);
  EXPECT_EQ(seen.mappedAt, std::vector<std::string>{});
  EXPECT_FALSE(seen.warmedUp);
  EXPECT_FALSE(seen.mappedAfter);
}

}  // namespace
}  // namespace kelvo::host
