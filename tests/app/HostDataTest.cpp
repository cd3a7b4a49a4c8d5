// The host finds its bundle and demo replies from where the executable is,
// in a build tree, a moved build tree and an installed tree alike.
#include "HostData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestSandbox.h"

namespace kelvo::host {
namespace {

namespace fs = std::filesystem;

// A fresh folder holding `files` (relative paths), each with a line of text.
fs::path tree(const std::string& name, const std::vector<std::string>& files) {
  const fs::path root = fs::path(testing::sandboxRoot()) / name;
  for (const auto& file : files) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << "x\n";
  }
  return root;
}

TEST(HostData, FindsTheBundleAndTheDemoRepliesBesideTheExecutable) {
  struct Row {
    const char* name;
    std::vector<std::string> files;
    const char* executable;
    const char* bundle;    // relative to the tree; "" when none is found
    const char* manifest;  // relative to the tree; "" when none is found
  };
  const Row rows[] = {
      {"build tree", {"app/kelvo", "bundle/Info.plist", "demo/manifest.json"}, "app/kelvo", "bundle",
       "demo/manifest.json"},
      {"installed tree",
       {"bin/kelvo", "share/kelvo/bundle/Info.plist", "share/kelvo/demo/manifest.json"},
       "bin/kelvo",
       "share/kelvo/bundle",
       "share/kelvo/demo/manifest.json"},
      // Against real servers no demo replies are needed.
      {"bundle without demo replies", {"bin/kelvo", "share/kelvo/bundle/Info.plist"}, "bin/kelvo",
       "share/kelvo/bundle", ""},
      {"a folder without Info.plist is no bundle", {"app/kelvo", "bundle/other.plist"}, "app/kelvo", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path root = tree(row.name, row.files);
    auto found = locateHostData((root / row.executable).string(), "");
    if (std::string(row.bundle).empty()) {
      ASSERT_FALSE(found.ok());
      EXPECT_NE(found.error().description.find("KELVO_BUNDLE"), std::string::npos) << found.error().description;
      continue;
    }
    ASSERT_TRUE(found.ok()) << found.error().description;
    EXPECT_EQ(fs::path(found->bundle), (root / row.bundle).lexically_normal());
    if (std::string(row.manifest).empty()) {
      EXPECT_EQ(found->demoManifest, "");
    } else {
      EXPECT_EQ(fs::path(found->demoManifest), (root / row.manifest).lexically_normal());
    }
  }
}

TEST(HostData, KelvoBundleNamesTheBundleAndItsSiblingDemoFolder) {
  const fs::path elsewhere = tree("elsewhere", {"bundle/Info.plist", "demo/manifest.json"});
  // The executable alone, far from its data.
  const fs::path lone = tree("lone", {"bin/kelvo"});
  auto found = locateHostData((lone / "bin/kelvo").string(), (elsewhere / "bundle").string());
  ASSERT_TRUE(found.ok()) << found.error().description;
  EXPECT_EQ(fs::path(found->bundle), elsewhere / "bundle");
  EXPECT_EQ(fs::path(found->demoManifest), elsewhere / "demo/manifest.json");
}

TEST(HostData, TheRunningExecutableIsKnown) {
  const std::string self = currentExecutable();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::path(self).is_absolute());
  EXPECT_TRUE(fs::exists(self));
}

}  // namespace
}  // namespace kelvo::host
