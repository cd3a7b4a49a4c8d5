#include <gtest/gtest.h>

#include "support/FixtureServer.h"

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

}  // namespace
}  // namespace kelvo::testing
