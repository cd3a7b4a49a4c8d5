// The interception rules: the bundle's scrambled list is read and kept; a
// missing or damaged list keeps none and says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/UMSAopLoader.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

TEST(UMSAopLoader, ReadsAndKeepsTheBundlesScrambledRules) {
  UMSAopLoader loader;
  auto loaded = loader.loadAopWithPath(Bundle::mainBundle()->pathForResource("UmsAopConfig", "plist"));
  ASSERT_TRUE(loaded.ok()) << loaded.error().description;
  EXPECT_EQ(loader.rules(), (std::vector<UMSAopLoader::Rule>{
                                {"HomePageViewController", "viewDidAppear:", "5000"},
                                {"MainContainerViewController", "viewDidAppear:", "2000"},
                            }));
}

TEST(UMSAopLoader, AMissingOrDamagedListKeepsNoRules) {
  const std::string damaged = Sandbox::root() + "/damaged.plist";
  ASSERT_TRUE(Files::writeAtomically(damaged, std::string("not a scrambled list")).ok());
  for (const std::string& path : {Sandbox::root() + "/missing.plist", damaged}) {
    SCOPED_TRACE(path);
    UMSAopLoader loader;
    auto loaded = loader.loadAopWithPath(path);
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loader.rules().empty());
  }
}

}  // namespace
}  // namespace kelvo
