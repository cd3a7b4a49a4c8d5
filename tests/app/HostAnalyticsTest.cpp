// The host's launch uploads on a fresh sandbox, as a person starting the
// client twice sees them: the statistics route of a loopback server that
// answers as the demo does receives the first series, then the daily one;
// the home page's appearance rule logs its event on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "support/FixtureServer.h"
#include "support/TestSandbox.h"

namespace kelvo::host {
namespace {

class HostAnalytics : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.loadManifest(KELVO_DEMO_MANIFEST).ok());
    ASSERT_TRUE(server.start().ok());
  }

  // Runs the host once on the test's sandbox, logged out; returns what it
  // printed. A fresh installation opens on the feature page, over the home
  // page: the person taps past it, as on the phone.
  std::string runHost(bool fresh) {
    const std::string out = testing::sandboxRoot() + "/host.out";
    const std::string script = testing::sandboxRoot() + "/past-the-feature-page.script";
    EXPECT_TRUE(Files::writeAtomically(script, std::string("tap-image image_feature_420_0\n")).ok());
    const std::string command = std::string(KELVO_HOST_EXECUTABLE) + " --sandbox " + testing::sandboxRoot() +
                                "/host --site-url " + server.baseUrl() + " --upload-url " + server.baseUrl() +
                                " --stats-url " + server.baseUrl() + " --logged-out" +
                                (fresh ? " --script " + script : std::string()) + " > " + out + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    auto printed = Files::readText(out);
    return printed.ok() ? *printed : std::string();
  }

  // The kind ("dt") of each statistics payload received since the last call.
  std::vector<std::string> newPayloadKinds() {
    std::vector<std::string> kinds;
    const auto requests = server.requestsTo("/mobile.json");
    for (std::size_t i = seen_; i < requests.size(); ++i) {
      auto payload = JsonText::parse(requests[i].formField("data").value_or(""));
      kinds.push_back(payload ? payload->value("dt", "?") : "not JSON");
      if (payload && payload->contains("ev")) {
        for (const auto& event : (*payload)["ev"]) events.push_back(event.value("evid", ""));
      }
    }
    seen_ = requests.size();
    return kinds;
  }

  testing::FixtureServer server;
  std::vector<std::string> events;

 private:
  std::size_t seen_ = 0;
};

TEST_F(HostAnalytics, AFreshSandboxSendsTheFirstSeriesThenTheDailyOne) {
  const std::string first = runHost(true);
  EXPECT_NE(first.find("analytics: the first series was sent"), std::string::npos) << first;
  EXPECT_EQ(newPayloadKinds(), (std::vector<std::string>{"first", "daily", "data"}));

  const std::string second = runHost(false);
  EXPECT_NE(second.find("analytics: the daily series was sent"), std::string::npos) << second;
  const auto kinds = newPayloadKinds();
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds[0], "daily");
  EXPECT_EQ(kinds[1], "data");
  // The home page appeared in the first run: its rule's event went out with
  // one of the normal payloads.
  EXPECT_NE(std::find(events.begin(), events.end(), "5000"), events.end()) << ::testing::PrintToString(events);
  EXPECT_NE(std::find(events.begin(), events.end(), "1001"), events.end());
}

}  // namespace
}  // namespace kelvo::host
