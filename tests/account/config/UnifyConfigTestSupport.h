// Shared by the unified settings' tests: the site host on a loopback fixture
// server, the settings file and bundle copy, a running build of any number,
// and replies of the settings request.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigService.h"
#include "account/manager/UserDefaultKeys.h"
#include "account/common/SiteOverLoopback.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/app/KXFileManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo::testing {

class UnifyConfigOverLoopback : public SiteOverLoopback {
 protected:
  static constexpr const char* kSettingsPath = "/m/s/setting.json";

  UnifyConfigOverLoopback() {
    UnifyConfig::registerClass();
    AppDataProvider::getInstance()->initAppDataWithPath(Bundle::mainBundle()->pathForResource("UmsAppConfig", "plist"));
  }
  ~UnifyConfigOverLoopback() override { AppDataProvider::getInstance()->setBundleForTesting(nullptr); }

  static std::string settingsFile() { return KXFileManager::documentsDirectoryPath() + "/UnifyConfig.json"; }
  static std::string bundleCopy() { return Bundle::mainBundle()->pathForResource("UnifyConfig", "json"); }
  static std::string readFile(const std::string& path) {
    // The settings from a reply are written behind its handler.
    Files::waitForLaterWrite(path);
    auto text = Files::readText(path);
    return text.ok() ? text.value() : std::string("<missing>");
  }
  static void writeFile(const std::string& path, const std::string& text) {
    ASSERT_TRUE(Files::writeAtomically(path, text).ok());
  }
  static std::shared_ptr<UserDefaults> defaults() { return UserDefaults::standardUserDefaults(); }

  // The running build becomes `build` (the bundle's own is 420).
  static void runBuild(int build) {
    const std::string root = Sandbox::tmpPath() + "/build-" + std::to_string(build);
    ASSERT_TRUE(Files::writeAtomically(
                    root + "/Info.plist",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>CFBundleVersion</key><string>" +
                        std::to_string(build) +
                        "</string><key>CFBundleShortVersionString</key><string>4.2.1</string></dict></plist>\n")
                    .ok());
    AppDataProvider::getInstance()->setBundleForTesting(std::make_shared<Bundle>(root));
  }

  // A settings reply of `code` whose value holds `sections`.
  static Reply settings(long long code, Value sections) { return Reply::json(envelope(code, std::move(sections))); }
  static Value numerical(int bindPhone) { return {{"numericalConfig", {{"bindPhone", bindPhone}}}}; }
};

}  // namespace kelvo::testing
