#include "HostChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "support/FixtureServer.h"
#include "support/TestSandbox.h"

namespace kelvo::host {
namespace {

namespace fs = std::filesystem;

std::string scratch(const std::string& name) { return testing::sandboxRoot() + "/checks/" + name; }

TEST(HostChecks, AnUnusableSandboxIsNamedWithTheReason) {
  fs::create_directories(scratch(""));
  ASSERT_TRUE(Files::writeAtomically(scratch("a-file"), std::string("x")).ok());
  fs::create_symlink(scratch("loop-b"), scratch("loop-a"));
  fs::create_symlink(scratch("loop-a"), scratch("loop-b"));
  fs::create_directories(scratch("no-library"));
  ASSERT_TRUE(Files::writeAtomically(scratch("no-library/Library"), std::string("x")).ok());
  struct Row {
    const char* name;
    std::string root;
    bool usable;
  };
  const std::vector<Row> rows = {
      {"fresh folder", scratch("fresh"), true},
      {"a file", scratch("a-file"), false},
      {"a symlink loop", scratch("loop-a"), false},
      {"a file where Library belongs", scratch("no-library"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto checked = checkSandbox(row.root);
    EXPECT_EQ(checked.ok(), row.usable);
    if (checked.ok()) continue;
    EXPECT_EQ(checked.error().code, kSandboxUnusable);
    EXPECT_NE(checked.error().description.find(row.root), std::string::npos) << checked.error().description;
  }
}

TEST(HostChecks, ABundleWithoutAReadableInfoListIsRefused) {
  fs::create_directories(scratch("bad-bundle"));
  ASSERT_TRUE(Files::writeAtomically(scratch("bad-bundle/Info.plist"), std::string("<plist><dict>")).ok());
  struct Row {
    const char* name;
    std::string root;
    bool usable;
  };
  const std::vector<Row> rows = {
      {"the built bundle", Sandbox::bundleRoot(), true},
      {"missing", scratch("no-bundle"), false},
      {"damaged Info.plist", scratch("bad-bundle"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto checked = checkBundle(row.root);
    EXPECT_EQ(checked.ok(), row.usable);
    if (!checked.ok()) {
      EXPECT_EQ(checked.error().code, kBundleUnusable);
    }
  }
}

TEST(HostChecks, AServerThatCannotBeReachedIsNamedWithTheReason) {
  testing::FixtureServer live;
  ASSERT_TRUE(live.start().ok());
  std::string closedUrl;
  {
    testing::FixtureServer gone;
    ASSERT_TRUE(gone.start().ok());
    closedUrl = gone.baseUrl();
  }
  struct Row {
    const char* name;
    std::string url;
    long code;  // 0: reachable
  };
  const std::vector<Row> rows = {
      {"listening (any status will do)", live.url("/"), 0},
      {"nobody listening", closedUrl, kServerUnreachable},
      {"not a URL", "site.example", kServerURLInvalid},
      {"another scheme", "ftp://127.0.0.1/", kServerURLInvalid},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto checked = checkServer("site", row.url, 5);
    if (row.code == 0) {
      EXPECT_TRUE(checked.ok()) << checked.error().description;
      continue;
    }
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().code, row.code);
    EXPECT_NE(checked.error().description.find("site server"), std::string::npos);
    EXPECT_NE(checked.error().description.find(row.url), std::string::npos) << checked.error().description;
  }
}

}  // namespace
}  // namespace kelvo::host
