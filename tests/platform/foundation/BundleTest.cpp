#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

const char* const kInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key><string>org.example.sample</string>
  <key>CFBundleShortVersionString</key><string>1.2.3</string>
  <key>CFBundleVersion</key><integer>123</integer>
  <key>Hosts</key><array><string>a</string></array>
</dict>
</plist>
)";

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = Sandbox::tmpPath() + "/Sample.app";
    put("Info.plist", kInfo);
    put("a.json", "{}");
    put("noext", "");
    put("archive.tar.gz", "");
    put("web/page.html", "<p>");
  }
  void put(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(Files::writeAtomically(root_ + "/" + relative, text).ok());
  }
  std::string root_;
};

TEST_F(BundleTest, PathForResourceFindsFilesWithOrWithoutTheirType) {
  struct Row {
    const char* name;
    const char* type;
    const char* found;  // relative to the bundle; empty when absent
  };
  const Row rows[] = {
      {"a", "json", "a.json"},
      {"a", ".json", "a.json"},
      {"a.json", "", "a.json"},
      {"a.json", "json", "a.json"},  // the name already carries the type
      {"a", "", ""},
      {"a", "png", ""},
      {"noext", "", "noext"},
      {"archive", "tar.gz", "archive.tar.gz"},
      {"web/page", "html", "web/page.html"},
      {"web", "", "web"},
      {"missing", "txt", ""},
      {"", "json", ""},
  };
  Bundle bundle(root_);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " / " + row.type);
    const std::string expected = *row.found ? root_ + "/" + row.found : "";
    EXPECT_EQ(bundle.pathForResource(row.name, row.type), expected);
  }
}

TEST_F(BundleTest, InfoDictionaryIsReadOnceAndItsShorthandsWantStrings) {
  Bundle bundle(root_);
  EXPECT_EQ(bundle.bundleIdentifier(), "org.example.sample");
  EXPECT_EQ(bundle.shortVersionString(), "1.2.3");
  EXPECT_EQ(bundle.bundleVersion(), "");  // an integer here, not a string
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), 123);
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("Hosts"), Value::array({"a"}));
  EXPECT_TRUE(bundle.objectForInfoDictionaryKey("Missing").is_null());

  put("Info.plist", "<plist><dict/></plist>");
  EXPECT_EQ(bundle.bundleIdentifier(), "org.example.sample");
}

TEST_F(BundleTest, ADamagedOrMissingInfoPlistGivesAnEmptyDictionary) {
  put("Info.plist", std::string(kInfo).substr(0, 120));
  ::testing::internal::CaptureStderr();
  Bundle damaged(root_);
  EXPECT_EQ(damaged.infoDictionary(), Value::object());
  EXPECT_EQ(damaged.bundleIdentifier(), "");
  Bundle empty(Sandbox::tmpPath() + "/Nothing.app");
  EXPECT_EQ(empty.infoDictionary(), Value::object());
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find(root_ + "/Info.plist"), std::string::npos) << report;
}

TEST(Bundle, MainBundleIsTheBuiltBundleFolder) {
  auto main = Bundle::mainBundle();
  EXPECT_EQ(main, Bundle::mainBundle());
  EXPECT_EQ(main->bundlePath(), Sandbox::bundleRoot());
  EXPECT_EQ(main->bundleIdentifier(), "com.morrant.kelvo");
  EXPECT_EQ(main->pathForResource("Info", "plist"), Sandbox::bundleRoot() + "/Info.plist");
}

}  // namespace
}  // namespace kelvo
